// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/help/manual_search.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

QString manualSnippet(const QString &text, const QString &needleLower, const QString &typed)
{
    const QString lower = text.toLower();
    // The hit is found in the lower-cased copy, and its index is then used on the original text.
    qsizetype i = lower.indexOf(needleLower);
    if (i < 0)
        return {};
    // Lower-casing can change a text's length; keep the window inside the original.
    i = std::min(i, text.size());
    // Example: a first hit at index 100 in a 500-character text gives start 40 and end 220, a
    // 180-character window with "…" at both ends; a hit at index 10 gives start 0 and no leading
    // "…".
    const qsizetype start = std::max<qsizetype>(i - 60, 0);
    const qsizetype end = std::min<qsizetype>(i + 120, text.size());
    QString window = text.mid(start, end - start);
    // "\r\n" is replaced before the lone characters so that a Windows line break becomes one
    // space, not two.
    window.replace(u"\r\n"_s, u" "_s);
    window.replace(u'\n', u' ');
    window.replace(u'\r', u' ');

    QString marked;
    if (typed.isEmpty()) {
        marked = window;
    } else {
        qsizetype from = 0;
        // Each pass copies the text between the previous match and this one, then the marked term;
        // from moves past the match so the next search resumes after it. The inserted term is
        // typed as given, so the window's own casing of each hit is replaced.
        for (qsizetype hit = window.indexOf(typed, 0, Qt::CaseInsensitive); hit >= 0;
             hit = window.indexOf(typed, from, Qt::CaseInsensitive)) {
            marked += QStringView(window).mid(from, hit - from);
            marked += u"**"_s + typed + u"**"_s;
            from = hit + typed.size();
        }
        marked += QStringView(window).mid(from);
    }
    if (start > 0)
        marked.prepend(u'…');
    if (end < text.size())
        marked.append(u'…');
    return marked;
}

QList<ManualSearchResult> searchManualFullText(const QList<ManualNode> &chapters, const QHash<QString, QString> &cache,
                                               const QString &search, AppLang lang)
{
    // Matching uses the trimmed, lower-cased search, while the untouched search goes to
    // manualSnippet as the text to mark.
    const QString q = search.trimmed().toLower();
    if (q.isEmpty())
        return {};
    QList<ManualSearchResult> results;
    for (const ManualNode &c : chapters) {
        const QString text = cache.value(c.id);
        const bool inTitle = c.title.toLower().contains(q);
        const bool inText = text.toLower().contains(q);
        if (!inTitle && !inText)
            continue;
        ManualSearchResult r;
        r.chapter = c;
        // A hit in both title and text scores 70, title only 50, text only 20.
        r.score = (inTitle ? 50 : 0) + (inText ? 20 : 0);
        r.snippet = inText ? manualSnippet(text, q, search)
                           : _t(lang, u"Correspondência no título."_s, u"Match in title."_s);
        results.append(r);
    }
    // stable_sort keeps chapter order among results with equal scores.
    std::stable_sort(results.begin(), results.end(),
                     [](const ManualSearchResult &a, const ManualSearchResult &b) { return a.score > b.score; });
    // Truncation comes after sorting, so the results kept are the highest scored.
    if (results.size() > kManualMaxResults)
        results.resize(kManualMaxResults);
    return results;
}

QList<ManualNode> bookmarkedChapters(const QList<ManualNode> &chapters, const QSet<QString> &bookmarks)
{
    QList<ManualNode> out;
    // Only chapters are walked, so bookmarked ids with no chapter in the list are dropped.
    for (const ManualNode &c : chapters) {
        if (bookmarks.contains(c.id))
            out.append(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const ManualNode &a, const ManualNode &b) { return a.title < b.title; });
    return out;
}

ManualIndexView manualIndexView(const QList<ManualNode> &chapters, const QHash<QString, QString> &cache,
                                const QSet<QString> &bookmarks, const QString &search, ManualSearchMode mode,
                                AppLang lang)
{
    ManualIndexView view;
    const bool blank = search.trimmed().isEmpty();
    // Full-text mode with a non-blank search returns results only; bookmarks and chapters stay
    // empty.
    if (!blank && mode == ManualSearchMode::fulltext) {
        view.showResults = true;
        view.results = searchManualFullText(chapters, cache, search, lang);
        return view;
    }
    // Bookmarks are listed only when the search is blank after trimming.
    if (blank)
        view.bookmarks = bookmarkedChapters(chapters, bookmarks);
    // In titles mode a non-empty search keeps the chapters whose lower-cased title contains it, in
    // list order; otherwise every chapter is listed.
    if (mode == ManualSearchMode::titles && !search.isEmpty()) {
        const QString needle = search.toLower();
        for (const ManualNode &c : chapters) {
            if (c.title.toLower().contains(needle))
                view.chapters.append(c);
        }
    } else {
        view.chapters = chapters;
    }
    return view;
}

} // namespace lumedra
