// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/app/semver.h"

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

TEST(Semver, CompareSemverLike)
{
    // Each case holds two version strings and the expected sign of comparing a with b.
    struct Case {
        QString a, b;
        int sign;
    };
    // Parts compare as numbers, so 10 > 9 and 1.2 < 1.10. Missing or empty parts count as 0, so
    // 2.0 equals 2.0.0 and 1..2 equals 1.0.2. A suffix such as -beta, a fourth part and
    // surrounding spaces do not change the result, and an empty string equals 0.
    const Case cases[] = {
        {u"1.2.10"_s, u"1.2.9"_s, 1},
        {u"2.0"_s, u"2.0.0"_s, 0},
        {u"1.4.2-beta"_s, u"1.4.2"_s, 0},
        {u"1.2.3.4"_s, u"1.2.3"_s, 0},
        {u"v9.9.9"_s, u"0.0.1"_s, -1},
        {u"v1.0.0"_s, u"0.0.0"_s, 0},
        {u"  1.3.0 "_s, u"1.3.0"_s, 0},
        {u"1..2"_s, u"1.0.2"_s, 0},
        {u""_s, u"0"_s, 0},
        {u"10.0.0"_s, u"9.99.99"_s, 1},
        {u"1.2"_s, u"1.10"_s, -1},
    };
    for (const auto &c : cases) {
        const int r = compareSemverLike(c.a, c.b);
        // (r > 0) - (r < 0) reduces any int to -1, 0 or 1, so only the sign is checked and not the
        // magnitude.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a.toStdString() << " vs " << c.b.toStdString();
        // Swapping the arguments must flip the sign, so every case also checks the comparison in
        // reverse.
        const int back = compareSemverLike(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign);
    }
}

TEST(Semver, LatestVersionInFeed)
{
    struct Case {
        const char *feed;
        std::optional<QString> latest;
    };
    // latestVersion is preferred over currentVersion and version, and a null or blank
    // latestVersion falls through to the next source. From a releases list or an array of entries,
    // the highest version wins by the comparison above, so 1.10.0 beats 1.9.0. Within one entry,
    // version is taken before tag, and entries that are not strings or objects are skipped. An
    // empty list, an object with no known key, a bare string or an empty array give no version.
    const Case cases[] = {
        {R"({"version":"  1.3.0  "})", u"1.3.0"_s},
        {R"({"latestVersion":"2.0.0","currentVersion":"1.0.0","version":"0.1"})", u"2.0.0"_s},
        {R"({"latestVersion":null,"currentVersion":"1.5.0"})", u"1.5.0"_s},
        {R"({"latestVersion":"   ","releases":["1.0.0","1.10.0","1.9.0"]})", u"1.10.0"_s},
        {R"({"latestVersion":3,"version":"9.9.9","releases":["1.0.0"]})", u"1.0.0"_s},
        {R"([{"tag":"1.2.9"},{"tag":"1.2.10"},{"tag":"1.2.1"}])", u"1.2.10"_s},
        {R"([{"version":"1.0.0","tag":"9.0.0"},{"name":"1.5.0"},{"version":5},"1.2.0",7,null])", u"1.5.0"_s},
        {R"(["v3.0.0","0.0.1"])", u"0.0.1"_s},
        {R"({"releases":[]})", std::nullopt},
        {R"({"other":1})", std::nullopt},
        {R"("1.0.0")", std::nullopt},
        {R"([])", std::nullopt},
    };
    for (const auto &c : cases) {
        const auto feed = parseJson(QByteArray(c.feed));
        // parseJson returns an optional, and the ASSERT guards the dereference on the next line.
        ASSERT_TRUE(feed.has_value()) << c.feed;
        EXPECT_EQ(latestVersionInFeed(*feed), c.latest) << c.feed;
    }
}
