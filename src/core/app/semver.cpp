// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/app/semver.h"

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Reads the leading run of digits and dots after trimming, e.g. " 1.4.2-beta" gives {1, 4, 2},
// "v1.2" stops at once and gives {0, 0, 0}, and "1..3" gives {1, 0, 3} because the empty piece
// fails toInt.
std::array<int, 3> versionTriple(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    while (end < trimmed.size()) {
        const char16_t c = trimmed.at(end).unicode();
        if (!((c >= u'0' && c <= u'9') || c == u'.'))
            break;
        ++end;
    }
    const QStringList pieces = trimmed.left(end).split(u'.');
    std::array<int, 3> triple{0, 0, 0};
    for (qsizetype i = 0; i < 3 && i < pieces.size(); ++i) {
        bool ok = false;
        const int n = pieces.at(i).toInt(&ok);
        triple[std::size_t(i)] = ok ? n : 0;
    }
    return triple;
}

// Strings count as they are; an object gives the first of version, tag and name that is present
// and not null, and a non-string value there stops the search, so {"version": 3, "tag": "1.0"}
// contributes nothing. Other elements are skipped.
std::optional<QString> greatestInList(const Json &list)
{
    QStringList candidates;
    for (const Json &e : list) {
        if (e.is_string()) {
            candidates.append(toQ(e.get_ref<const std::string &>()));
        } else if (e.is_object()) {
            for (const char *key : {"version", "tag", "name"}) {
                const Json &v = jsonMember(e, key);
                if (!v.is_null()) {
                    if (v.is_string())
                        candidates.append(toQ(v.get_ref<const std::string &>()));
                    break;
                }
            }
        }
    }
    // A list with no usable candidate gives nothing, through greatestVersion's empty-list case.
    return greatestVersion(candidates);
}

} // namespace

int compareSemverLike(const QString &a, const QString &b)
{
    const auto x = versionTriple(a);
    const auto y = versionTriple(b);
    for (std::size_t i = 0; i < 3; ++i) {
        if (x[i] != y[i])
            return x[i] < y[i] ? -1 : 1;
    }
    return 0;
}

std::optional<QString> greatestVersion(const QStringList &versions)
{
    if (versions.isEmpty())
        return std::nullopt;
    QStringList sorted = versions;
    // stable_sort keeps equal versions in input order, so back() is the last of the greatest
    // equals, e.g. ["2.0", "1.9", "2.0.0"] gives "2.0.0".
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString &l, const QString &r) { return compareSemverLike(l, r) < 0; });
    return sorted.back();
}

std::optional<QString> latestVersionInFeed(const Json &feed)
{
    if (feed.is_object()) {
        // The first key present ends the search: a non-blank text is returned, but a blank text or
        // a non-string value breaks out to the releases list instead of trying the next key.
        for (const char *key : {"latestVersion", "currentVersion", "version"}) {
            const Json &v = jsonMember(feed, key);
            if (v.is_null())
                continue;
            if (v.is_string()) {
                const QString text = toQ(v.get_ref<const std::string &>()).trimmed();
                if (!text.isEmpty())
                    return text;
            }
            break;
        }
        const Json &releases = jsonMember(feed, "releases");
        // Without a releases array, an object gives nothing, even when it named a blank version.
        if (releases.is_array())
            return greatestInList(releases);
        return std::nullopt;
    }
    // Any other JSON value, such as a number, a text or null, gives nothing.
    if (feed.is_array())
        return greatestInList(feed);
    return std::nullopt;
}

} // namespace lumedra
