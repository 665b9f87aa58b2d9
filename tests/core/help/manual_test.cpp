// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/help/manual_bookmarks.h"
#include "core/help/manual_search.h"
#include "core/help/manual_tree.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

QStringList idsOf(const QList<ManualNode> &nodes)
{
    QStringList out;
    for (const auto &n : nodes)
        out.append(n.id);
    return out;
}

QStringList idsOf(const QList<ManualSearchResult> &results)
{
    QStringList out;
    for (const auto &r : results)
        out.append(r.chapter.id);
    return out;
}

// The resource path is built as assets/manual/<id>.md. The last member is left empty.
ManualNode node(const QString &id, const QString &title)
{
    return {id, title, u"assets/manual/"_s + id + u".md"_s, {}};
}

} // namespace

// Ids and their order must match across languages so a chapter can be found again after switching
// language. Titles and resource paths differ, and an English file name need not match the id, as
// "carteira" shows with "porfolio.md".
TEST(ManualTree, NineteenChaptersWithTheSameIdsInBothLanguages)
{
    const auto pt = manualTreeFor(AppLang::pt);
    const auto en = manualTreeFor(AppLang::en);
    ASSERT_EQ(pt.size(), 19);
    EXPECT_EQ(idsOf(pt), idsOf(en));
    EXPECT_EQ(pt.front().id, u"capa"_s);
    EXPECT_EQ(pt[12].id, u"faq"_s);
    EXPECT_EQ(pt.back().id, u"simuladores"_s);
    EXPECT_EQ(pt[6].title, u"Anos (Exercícios)"_s);
    EXPECT_EQ(en[6].title, u"Years (Exercises)"_s);
    EXPECT_EQ(pt[7].resourcePath, u"assets/manual/carteira.md"_s);
    EXPECT_EQ(en[7].resourcePath, u"assets/manual_en/porfolio.md"_s);
}

// Each chapter must be readable from the packaged resources and start with a level-one heading.
// The cache must hold exactly what readManualChapter returns, keyed by chapter id.
TEST(ManualTree, EveryChapterIsPackagedAndStartsWithAHeading)
{
    for (const AppLang lang : {AppLang::pt, AppLang::en}) {
        const auto chapters = manualTreeFor(lang);
        const auto cache = loadManualCache(chapters);
        for (const auto &c : chapters) {
            const auto read = readManualChapter(c.resourcePath);
            EXPECT_TRUE(read.ok()) << c.resourcePath.toStdString() << ": " << read.error.toStdString();
            EXPECT_TRUE(read.text.startsWith(u"# "_s)) << c.resourcePath.toStdString();
            EXPECT_EQ(cache.value(c.id), read.text);
        }
    }
}

// A chapter whose file is missing still gets a cache entry, with empty text. This lets a lookup
// tell a known but unreadable chapter from an unknown id.
TEST(ManualTree, MissingChapterIsCachedEmptyAndExplained)
{
    const QList<ManualNode> chapters = {node(u"capa"_s, u"Capa"_s), node(u"nada"_s, u"Nada"_s)};
    const auto cache = loadManualCache(chapters);
    EXPECT_FALSE(cache.value(u"capa"_s).isEmpty());
    ASSERT_TRUE(cache.contains(u"nada"_s));
    EXPECT_TRUE(cache.value(u"nada"_s).isEmpty());

    const auto read = readManualChapter(u"assets/manual/nada.md"_s);
    EXPECT_FALSE(read.ok());
    // The fallback page is Portuguese markdown that names the path in bold, mentions the .txt and
    // quotes the read error.
    const QString page = unavailableChapterMarkdown(u"assets/manual/nada.md"_s, read.error);
    EXPECT_TRUE(page.startsWith(u"# Capítulo indisponível\n"_s));
    EXPECT_TRUE(page.contains(u"Não foi possível carregar:"_s));
    EXPECT_TRUE(page.contains(u"**assets/manual/nada.md**"_s));
    EXPECT_TRUE(page.contains(u".txt"_s));
    EXPECT_TRUE(page.contains(u"**Erro:** "_s + read.error));
}

TEST(ManualTree, InitialChapterAndPosition)
{
    const auto chapters = manualTreeFor(AppLang::pt);
    struct Case {
        QString requested, last;
        qsizetype index;
    };
    // A requested id that exists wins. An unknown requested id falls back to the last id. When
    // neither is known, the result is the first chapter. An empty tree gives -1, as the next check
    // shows.
    const Case cases[] = {
        {u"faq"_s, u"pessoal"_s, 12},
        {QString(), u"pessoal"_s, 15},
        {QString(), u"gone"_s, 0},
        {u"gone"_s, u"anos"_s, 6},
        {QString(), QString(), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(manualInitialChapter(chapters, c.requested, c.last), c.index) << c.requested.toStdString();
    EXPECT_EQ(manualInitialChapter({}, u"faq"_s, {}), -1);
    // The position is shown one-based, so index 12 of 19 reads "13 / 19". A negative index shows
    // nothing.
    EXPECT_EQ(manualPositionText(12, 19), u"13 / 19"_s);
    EXPECT_EQ(manualPositionText(-1, 19), QString());
    // Ids survive a language change.
    EXPECT_EQ(manualChapterIndex(manualTreeFor(AppLang::en), chapters[12].id), 12);
}

// From the scores: a title hit is worth 50 and a body hit 20, so b with both scores 70. Matching
// is case-insensitive on the trimmed query. Results are ordered by score, and chapters with no hit
// (d) are dropped. A title-only hit has no body snippet, so a fixed localized text stands in.
TEST(ManualSearch, ScoresOrderAndLimit)
{
    const QList<ManualNode> chapters = {node(u"a"_s, u"Pessoal"_s), node(u"b"_s, u"Backups e pessoal"_s),
                                        node(u"c"_s, u"Outro"_s), node(u"d"_s, u"Nada"_s)};
    const QHash<QString, QString> cache = {
        {u"a"_s, u"Sem o termo."_s},
        {u"b"_s, u"Custos do PESSOAL e mais."_s},
        {u"c"_s, u"O pessoal conta."_s},
        {u"d"_s, QString()},
    };
    const auto results = searchManualFullText(chapters, cache, u"  Pessoal "_s, AppLang::en);
    EXPECT_EQ(idsOf(results), (QStringList{u"b"_s, u"a"_s, u"c"_s}));
    EXPECT_EQ(results[0].score, 70);
    EXPECT_EQ(results[1].score, 50);
    EXPECT_EQ(results[1].snippet, u"Match in title."_s);
    EXPECT_EQ(results[2].score, 20);
    EXPECT_EQ(searchManualFullText(chapters, cache, u"pessoal"_s, AppLang::pt)[1].snippet,
              u"Correspondência no título."_s);
    EXPECT_TRUE(searchManualFullText(chapters, cache, u"   "_s, AppLang::pt).isEmpty());

    // Fifty chapters with equal scores are capped at 40. Chapter order is kept among ties, so ids
    // 0 to 39 survive.
    QList<ManualNode> many;
    QHash<QString, QString> manyCache;
    for (int i = 0; i < 50; ++i) {
        many.append(node(QString::number(i), u"T"_s));
        manyCache.insert(QString::number(i), u"x termo"_s);
    }
    const auto capped = searchManualFullText(many, manyCache, u"termo"_s, AppLang::pt);
    ASSERT_EQ(capped.size(), 40);
    EXPECT_EQ(capped.front().chapter.id, u"0"_s);
    EXPECT_EQ(capped.back().chapter.id, u"39"_s);
}

TEST(ManualSearch, SnippetWindowMarksAndEllipses)
{
    const QString before = QString(100, u'a');
    // The hit starts at 103: 100 "a"s, the newline and "O ". The window is therefore text.mid(43,
    // 180). It is cut on both sides, so an ellipsis is added at each end.
    const QString text = before + u"\nO Termo (x) aqui e termo ali.\r\n"_s + QString(200, u'b');
    const QString snip = manualSnippet(text, u"termo (x)"_s, u"termo (X)"_s);
    const qsizetype hit = text.toLower().indexOf(u"termo (x)"_s);
    QString expected = text.mid(hit - 60, 180);
    // CRLF must become one space before lone LFs are replaced. Otherwise a CRLF would turn into
    // two characters.
    expected.replace(u"\r\n"_s, u" "_s);
    expected.replace(u'\n', u' ');
    expected.replace(u"Termo (x)"_s, u"**termo (X)**"_s);
    EXPECT_EQ(snip, u"…"_s + expected + u"…"_s);

    // Every case-insensitive occurrence is replaced by the display form given as the third
    // argument. No ellipsis appears when the whole text fits.
    EXPECT_EQ(manualSnippet(u"Ana e ANA.\nfim"_s, u"ana"_s, u"aNa"_s), u"**aNa** e **aNa**. fim"_s);
    EXPECT_EQ(manualSnippet(u"a+b c"_s, u"a+b"_s, u"a+b"_s), u"**a+b** c"_s) << "taken literally";
}

TEST(ManualSearch, IndexViewFollowsModeAndSearchText)
{
    const QList<ManualNode> chapters = {node(u"capa"_s, u"Capa"_s), node(u"pessoal"_s, u"Pessoal"_s),
                                        node(u"anos"_s, u"Anos (Exercícios)"_s)};
    const QHash<QString, QString> cache = {{u"capa"_s, u"anos e pessoal"_s}};
    const QSet<QString> marks = {u"pessoal"_s, u"capa"_s, u"unknown"_s};

    // In full-text mode, a whitespace-only search counts as blank. Bookmark ids with no chapter,
    // such as "unknown", are dropped.
    auto v = manualIndexView(chapters, cache, marks, u"   "_s, ManualSearchMode::fulltext, AppLang::pt);
    EXPECT_FALSE(v.showResults) << "a blank search shows the index";
    EXPECT_EQ(idsOf(v.bookmarks), (QStringList{u"capa"_s, u"pessoal"_s})) << "by title, unknown ids skipped";
    EXPECT_EQ(v.chapters.size(), 3);

    v = manualIndexView(chapters, cache, marks, u"anos"_s, ManualSearchMode::fulltext, AppLang::pt);
    EXPECT_TRUE(v.showResults);
    // "anos" is in the title of "anos" and only in the body text of "capa", so the title hit ranks
    // first.
    EXPECT_EQ(idsOf(v.results), (QStringList{u"anos"_s, u"capa"_s}));

    // Title mode never shows results or bookmarks. It filters chapters by a case-insensitive
    // substring of the untrimmed query. "anos " is found in "anos (exercícios)", but "pessoal " is
    // not found in "pessoal".
    v = manualIndexView(chapters, cache, marks, u"ANOS "_s, ManualSearchMode::titles, AppLang::pt);
    EXPECT_FALSE(v.showResults);
    EXPECT_TRUE(v.bookmarks.isEmpty());
    EXPECT_EQ(idsOf(v.chapters), QStringList{u"anos"_s}) << "the trailing space must match too";
    v = manualIndexView(chapters, cache, marks, u"pessoal "_s, ManualSearchMode::titles, AppLang::pt);
    EXPECT_TRUE(v.chapters.isEmpty());
}

TEST(ManualBookmarks, ToggleAndStoreSorted)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(u"s.ini"_s), QSettings::IniFormat);
    EXPECT_TRUE(ManualBookmarks::load(settings).isEmpty());

    // Toggling an empty id changes nothing. The saved set therefore holds only the two real ids.
    QSet<QString> marks = ManualBookmarks::toggled({}, u"pessoal"_s);
    marks = ManualBookmarks::toggled(marks, u"capa"_s);
    marks = ManualBookmarks::toggled(marks, QString());
    ManualBookmarks::save(settings, marks);
    // Bookmarks are stored as a sorted string list under a fixed settings key, so the stored form
    // does not depend on QSet order.
    EXPECT_EQ(settings.value(u"lumedra_manual_bookmarks"_s).toStringList(), (QStringList{u"capa"_s, u"pessoal"_s}));
    EXPECT_EQ(ManualBookmarks::load(settings), marks);
    EXPECT_EQ(ManualBookmarks::toggled(marks, u"capa"_s), QSet<QString>{u"pessoal"_s});

    ManualBookmarks::saveLastId(settings, u"faq"_s);
    EXPECT_EQ(ManualBookmarks::lastId(settings), u"faq"_s);
    // The result comes out as capa then pessoal whatever the order of the input set.
    EXPECT_EQ(idsOf(bookmarkedChapters(manualTreeFor(AppLang::pt), {u"pessoal"_s, u"capa"_s})),
              (QStringList{u"capa"_s, u"pessoal"_s}));
}
