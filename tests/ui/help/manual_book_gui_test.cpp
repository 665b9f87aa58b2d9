// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The manual reader through its widgets: opening, search, bookmarks across restarts, every
// chapter rendered, and the help hub that opens it over the shell.
#include "support/frame_fixture.h"

#include "core/help/manual_tree.h"
#include "ui/help/ajuda_page.h"
#include "ui/help/manual_book_screen.h"
#include "ui/help/manual_index_pane.h"
#include "ui/help/manual_text_view.h"
#include "ui/kit/card.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/theme.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QBuffer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace lumedra::test;
using namespace Qt::Literals::StringLiterals;

namespace {

/// A reader over its own settings file, re-creatable to simulate a restart.
struct Reader {
    // Holds the settings file; declared before settings, which is built from its path.
    QTemporaryDir dir;
    Theme theme;
    QSettings settings{dir.filePath(u"settings.ini"_s), QSettings::IniFormat};
    // Declared last, so the screen is destroyed before the settings and theme it uses.
    std::unique_ptr<ManualBookScreen> screen;

    // The old screen is destroyed before the new one is built over the same settings, which is how
    // a restart is simulated; an empty chapter means none is requested.
    ManualBookScreen *open(const QString &chapter = {}, AppLang lang = AppLang::pt, int width = 1200)
    {
        screen.reset();
        screen = std::make_unique<ManualBookScreen>(lang, &theme, &settings, chapter, nullptr);
        screen->resize(width, 800);
        screen->show();
        QCoreApplication::processEvents();
        return screen.get();
    }

    template<typename T>
    T *w(const QString &name) const
    {
        return child<T>(screen.get(), name);
    }

    // The label reads "<position> / <count>", for example "1 / 19".
    QString position() const { return w<QLabel>(u"manualPositionLabel"_s)->text(); }
    void type(const QString &text) const
    {
        // Typed as a whole: QTest cannot type letters outside ASCII.
        w<QLineEdit>(u"manualSearchEdit"_s)->setText(text);
        QCoreApplication::processEvents();
    }
    // Clicks one of the search-mode chips, such as "searchModeTitles".
    void mode(const QString &chip) const { QTest::mouseClick(w<ChoiceChip>(chip), Qt::LeftButton); }
    void click(const QString &name) const { QTest::mouseClick(w<QWidget>(name), Qt::LeftButton); }
};

// Reads a packaged file from the Qt resources; on failure it returns an empty string, which then
// matches no search term.
QString resourceText(const QString &path)
{
    QFile f(u":/"_s + path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TEST(ManualReader, OpensAtTheRequestedChapterElseTheLastReadElseTheFirst)
{
    Reader r;
    r.open();
    // With no request and no stored last chapter, the first chapter opens at 1 of 19.
    EXPECT_EQ(r.screen->selectedId(), u"capa"_s);
    EXPECT_EQ(r.position(), u"1 / 19"_s);
    EXPECT_EQ(r.w<QLabel>(u"manualChapterTitle"_s)->text(), u"Capa"_s);

    // Showing "pessoal" stores it as the last chapter read, yet the requested "faq" still wins on
    // the next open.
    r.screen->showChapterById(u"pessoal"_s);
    r.open(u"faq"_s);
    EXPECT_EQ(r.screen->selectedId(), u"faq"_s) << "a requested chapter wins over the last one read";
    EXPECT_EQ(r.position(), u"13 / 19"_s);

    r.open();
    EXPECT_EQ(r.screen->selectedId(), u"faq"_s) << "without a request the last chapter read comes back";

    // A stored id that matches no chapter falls back to the first chapter.
    r.settings.setValue(u"lumedra_manual_last_id"_s, u"retirado"_s);
    r.open();
    EXPECT_EQ(r.screen->selectedId(), u"capa"_s);
}

TEST(ManualReader, PreviousAndNextStopAtTheEnds)
{
    Reader r;
    r.open();
    // Previous on the first chapter stays put; Next goes to the second.
    r.click(u"manualPreviousButton"_s);
    EXPECT_EQ(r.position(), u"1 / 19"_s);
    r.click(u"manualNextButton"_s);
    EXPECT_EQ(r.screen->selectedId(), u"comecar_10_min"_s);
    r.open(u"simuladores"_s);
    EXPECT_EQ(r.position(), u"19 / 19"_s);
    // Next on the last chapter leaves the position at 19 / 19.
    r.screen->showNext();
    EXPECT_EQ(r.position(), u"19 / 19"_s);
    r.click(u"manualPreviousButton"_s);
    EXPECT_EQ(r.screen->selectedId(), u"relatorio"_s);
}

TEST(ManualReader, FullTextSearchListsTitleAndTextMatchesFirstThenTextMatchesInBookOrder)
{
    Reader r;
    r.open();
    const QString term = u"Diagnóstico"_s;
    r.type(term);
    // The full-text results, in the order the index pane lists them.
    const QStringList shown = r.screen->indexPane()->resultIds();
    ASSERT_FALSE(shown.isEmpty());

    // The expected order, worked out from the packaged files: title and text (70) first, then
    // title only (50), then text only (20), each group in book order.
    QStringList both, titleOnly, textOnly;
    // Rebuilds the three groups from each chapter's title and packaged text, ignoring case, in
    // book order.
    for (const ManualNode &c : manualTreeFor(AppLang::pt)) {
        const bool inTitle = c.title.toLower().contains(term.toLower());
        const bool inText = resourceText(c.resourcePath).toLower().contains(term.toLower());
        if (inTitle && inText)
            both << c.id;
        else if (inTitle)
            titleOnly << c.id;
        else if (inText)
            textOnly << c.id;
    }
    EXPECT_EQ(shown, both + titleOnly + textOnly);
    EXPECT_EQ(shown.first(), u"diagnostico"_s);
    // At least two chapters mention the term only in their text, so the third group is tested with
    // more than one entry.
    EXPECT_GE(textOnly.size(), 2) << "the chapters mention the diagnosis elsewhere too";

    // Each result carries its snippet with the term marked as typed.
    auto *line = r.w<QWidget>(u"resultLine_"_s + textOnly.first());
    ASSERT_TRUE(line);
    EXPECT_TRUE(child<QLabel>(line, u"indexLineSnippet"_s)->text().contains(u"**Diagnóstico**"_s, Qt::CaseInsensitive));

    // Clicking a result line opens that chapter.
    QTest::mouseClick(line, Qt::LeftButton);
    EXPECT_EQ(r.screen->selectedId(), textOnly.first());

    // A term found nowhere empties the results and shows the no-results label.
    r.type(u"palavra-que-não-existe"_s);
    EXPECT_TRUE(r.screen->indexPane()->resultIds().isEmpty());
    EXPECT_TRUE(r.w<QLabel>(u"manualNoResults"_s)->isVisible());

    // Blank search text restores the whole index and hides the clear action.
    r.type(u"   "_s);
    EXPECT_EQ(r.screen->indexPane()->chapterIds().size(), 19) << "spaces only show the whole index";
    EXPECT_FALSE(r.screen->findChild<QAction *>(u"manualSearchClear"_s)->isVisible());
}

TEST(ManualReader, TitleSearchFiltersTheIndexAsTyped)
{
    Reader r;
    r.open(QString(), AppLang::en);
    // In titles mode the index itself is filtered and the full-text result list stays empty.
    r.mode(u"searchModeTitles"_s);
    EXPECT_EQ(r.screen->searchMode(), ManualSearchMode::titles);
    struct Case {
        QString typed;
        QStringList ids;
    };
    // Matching ignores case ("START"), and "ion" shows that a match may fall inside a word.
    const Case cases[] = {
        {u"START"_s, {u"comecar_10_min"_s}},
        {u"Start "_s, {u"comecar_10_min"_s}},
        {u"Staff "_s, {}},
        {u"ion"_s, {u"intro"_s, u"pressupostos"_s, u"projetar_futuro"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        r.type(c.typed);
        EXPECT_TRUE(r.screen->indexPane()->resultIds().isEmpty());
        EXPECT_EQ(r.screen->indexPane()->chapterIds(), c.ids);
    }
    // The clear action is visible while text is present; triggering it empties the field and
    // restores all 19 chapters.
    auto *clear = r.screen->findChild<QAction *>(u"manualSearchClear"_s);
    ASSERT_TRUE(clear->isVisible());
    clear->trigger();
    EXPECT_TRUE(r.w<QLineEdit>(u"manualSearchEdit"_s)->text().isEmpty());
    EXPECT_EQ(r.screen->indexPane()->chapterIds().size(), 19);
}

TEST(ManualReader, BookmarksAndTheLastChapterSurviveARestart)
{
    Reader r;
    r.open(u"pessoal"_s);
    // The star shows its state through the "bookmarked" property.
    auto *star = r.w<QToolButton>(u"bookmarkToggleButton"_s);
    EXPECT_FALSE(star->property("bookmarked").toBool());
    QTest::mouseClick(star, Qt::LeftButton);
    EXPECT_TRUE(star->property("bookmarked").toBool());
    // A second bookmark on "capa"; moving on to "anos", which has none, hollows the star.
    r.screen->showChapterById(u"capa"_s);
    QTest::mouseClick(star, Qt::LeftButton);
    r.screen->showChapterById(u"anos"_s);
    EXPECT_FALSE(star->property("bookmarked").toBool());

    // Reopening without a request returns to "anos", the last chapter shown.
    r.open();
    EXPECT_EQ(r.screen->selectedId(), u"anos"_s);
    // The stored list holds "capa" before "pessoal", although "pessoal" was marked first.
    EXPECT_EQ(r.settings.value(u"lumedra_manual_bookmarks"_s).toStringList(), (QStringList{u"capa"_s, u"pessoal"_s}));
    EXPECT_EQ(r.screen->indexPane()->bookmarkIds(), (QStringList{u"capa"_s, u"pessoal"_s}));
    EXPECT_TRUE(r.w<QLabel>(u"manualBookmarksHeading"_s)->isVisible());

    // Bookmarks carry over to the other language, listed by that language's titles.
    r.settings.setValue(u"lumedra_manual_bookmarks"_s, QStringList{u"pessoal"_s, u"anos"_s});
    r.open(QString(), AppLang::en);
    EXPECT_EQ(r.screen->indexPane()->bookmarkIds(), (QStringList{u"pessoal"_s, u"anos"_s})) << "Staff before Years";

    // Removing the last bookmark of a chapter hollows its star again and stores the rest.
    r.screen->showChapterById(u"anos"_s);
    QTest::mouseClick(r.w<QToolButton>(u"bookmarkToggleButton"_s), Qt::LeftButton);
    // Only the remaining bookmark is written back to settings.
    EXPECT_EQ(r.settings.value(u"lumedra_manual_bookmarks"_s).toStringList(), QStringList{u"pessoal"_s});
    r.type(u"staff"_s);
    EXPECT_TRUE(r.screen->indexPane()->bookmarkIds().isEmpty()) << "bookmarks only with a blank search";
}

TEST(ManualReader, BookmarksDialogShowsThePickedChapterOrSaysThereAreNone)
{
    Reader r;
    r.open();
    QTest::mouseClick(r.w<QToolButton>(u"bookmarksButton"_s), Qt::LeftButton);
    QDialog *dialog = nullptr;
    // The dialog is looked up by object name inside the wait, which also assigns it for the checks
    // below.
    ASSERT_TRUE(waitUntil([&] { return (dialog = r.screen->findChild<QDialog *>(u"manualBookmarksDialog"_s)) && dialog->isVisible(); }));
    EXPECT_EQ(dialog->width(), 520);
    // With no bookmarks the dialog says so in the empty label.
    EXPECT_EQ(child<QLabel>(dialog, u"manualBookmarksEmpty"_s)->text(), u"Ainda não guardaste capítulos."_s);
    QTest::mouseClick(child<QPushButton>(dialog, u"manualBookmarksClose"_s), Qt::LeftButton);
    // Closing destroys the dialog, so it can no longer be found.
    ASSERT_TRUE(waitUntil([&] { return !r.screen->findChild<QDialog *>(u"manualBookmarksDialog"_s); }));

    r.screen->showChapterById(u"faq"_s);
    r.screen->toggleBookmark();
    r.screen->showChapterById(u"atalhos"_s);
    r.screen->toggleBookmark();
    r.screen->showChapterById(u"capa"_s);
    QTest::mouseClick(r.w<QToolButton>(u"bookmarksButton"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return (dialog = r.screen->findChild<QDialog *>(u"manualBookmarksDialog"_s)) && dialog->isVisible(); }));
    // Each saved chapter is a button named "bookmarkDialogLine_" plus its id; clicking one opens
    // that chapter.
    QTest::mouseClick(child<QPushButton>(dialog, u"bookmarkDialogLine_faq"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return r.screen->selectedId() == u"faq"_s; }));
}

TEST(ManualReader, EveryChapterOfBothLanguagesRendersWithItsImagesAndNoMarkdownLeft)
{
    // Markdown that QTextDocument did not understand stays in the text as it was written.
    const QRegularExpression leftovers(uR"((\*\*|__|\]\(|!\[|```|^#{1,6}\s|^\s*\|?\s*-{3,}\s*\|))"_s,
                                       QRegularExpression::MultilineOption);
    // One reader is reused for both languages; each open rebuilds the screen.
    Reader r;
    for (const AppLang lang : {AppLang::pt, AppLang::en}) {
        r.open(QString(), lang);
        for (qsizetype i = 0; i < r.screen->chapters().size(); ++i) {
            r.screen->showChapter(i);
            const ManualNode &c = r.screen->chapters().at(i);
            SCOPED_TRACE(c.resourcePath.toStdString());
            ManualTextView *view = r.screen->chapterView();
            // Each chapter must load all its images, have text, keep no raw Markdown and not start
            // with the placeholder shown for a chapter that failed to load.
            EXPECT_TRUE(view->missingImages().isEmpty()) << view->missingImages().join(u", "_s).toStdString();
            const QString text = view->document()->toPlainText();
            EXPECT_FALSE(text.trimmed().isEmpty());
            const auto hit = leftovers.match(text);
            EXPECT_FALSE(hit.hasMatch()) << "raw Markdown left: " << hit.captured(0).toStdString();
            EXPECT_FALSE(text.startsWith(u"Capítulo indisponível"_s));
        }
    }
    // The cover's logo is drawn 288 high, centred.
    r.open(u"capa"_s);
    bool sawLogo = false;
    // Walks every fragment of every block of the cover looking for the logo image.
    for (QTextBlock b = r.screen->chapterView()->document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat() && f.toImageFormat().name().endsWith(u"assets/logo.png"_s)) {
                sawLogo = true;
                EXPECT_EQ(f.toImageFormat().height(), 288.0);
                // The alignment is masked to its horizontal bits before comparing with centring.
                EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
            }
        }
    }
    EXPECT_TRUE(sawLogo);
}

TEST(ManualReader, AMissingImageIsReportedAndLinksAreNotFollowed)
{
    Reader r;
    r.open();
    ManualTextView *view = r.screen->chapterView();
    // Two images that do not exist, a web link and a block quote: both images are reported, in the
    // order they appear.
    view->showMarkdown(u"# T\n\n![a](assets/nada.png) ![b](imagens/x.png) [site](https://lumedra.pt)\n\n> citação\n"_s);
    EXPECT_EQ(view->missingImages(), (QStringList{u"assets/nada.png"_s, u"imagens/x.png"_s}));
    // Links are not followed, inside the view or externally.
    EXPECT_FALSE(view->openLinks());
    EXPECT_FALSE(view->openExternalLinks());
    QTextBlock quote = view->document()->lastBlock();
    EXPECT_EQ(quote.blockFormat().intProperty(QTextFormat::BlockQuoteLevel), 1);
    // The quote's left margin is the quote bar's width plus its padding.
    EXPECT_EQ(quote.blockFormat().leftMargin(), ManualTextView::kQuoteBar + ManualTextView::kQuotePadding);
}

TEST(ManualReader, AnImageWithAWebAddressIsFetchedAndShownWhenItArrives)
{
    // A one-file web server on this machine: /logo.png answers a PNG, anything else 404.
    QImage served(40, 20, QImage::Format_ARGB32);
    served.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    served.save(&buffer, "PNG");
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    // Each connection answers its first read: the request line decides between the PNG and a 404,
    // the reply declares Content-Length and Connection: close, and the socket disconnects after
    // writing.
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket *socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, &png] {
            const QByteArray request = socket->readAll();
            const bool found = request.startsWith("GET /logo.png ");
            const QByteArray body = found ? png : QByteArray("missing");
            QByteArray reply(found ? "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n" : "HTTP/1.1 404 Not Found\r\n");
            reply += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
            reply += body;
            socket->write(reply);
            socket->disconnectFromHost();
        });
    });
    // The base address uses whichever port the server was given.
    const QString base = u"http://127.0.0.1:%1/"_s.arg(server.serverPort());

    Reader r;
    r.open();
    ManualTextView *view = r.screen->chapterView();
    view->showMarkdown(u"# T\n\n![a](%1logo.png)\n\n![b](%1nada.png)\n"_s.arg(base));
    // The 404 image is reported as missing once its answer arrives.
    ASSERT_TRUE(waitUntil([&] { return view->missingImages().contains(base + u"nada.png"_s); }));
    ASSERT_TRUE(waitUntil([&] {
        // The fetched image is stored as a document resource under its URL; a 40 by 20 size means
        // the served PNG arrived and was decoded.
        const QImage shown = view->document()->resource(QTextDocument::ImageResource, QUrl(base + u"logo.png"_s)).value<QImage>();
        return shown.size() == QSize(40, 20);
    }));
    // Only the image that answered 404 stays in the missing list.
    EXPECT_EQ(view->missingImages(), QStringList{base + u"nada.png"_s});
}

TEST(ManualReader, LanguageChangeKeepsTheChapterAndTheSearch)
{
    Reader r;
    r.open(u"carteira"_s);
    r.type(u"carteira"_s);
    // After the switch the chapter and the typed search stay, while the title and buttons are
    // shown in English.
    r.screen->setLang(AppLang::en);
    EXPECT_EQ(r.screen->selectedId(), u"carteira"_s);
    EXPECT_EQ(r.w<QLabel>(u"manualChapterTitle"_s)->text(), u"Portfolio"_s);
    EXPECT_EQ(r.w<QLineEdit>(u"manualSearchEdit"_s)->text(), u"carteira"_s);
    EXPECT_EQ(r.w<QPushButton>(u"manualNextButton"_s)->text(), u"Next"_s);
    // The English chapter at index 7 loads from the path spelled exactly as shown.
    EXPECT_EQ(r.screen->chapters().at(7).resourcePath, u"assets/manual_en/porfolio.md"_s);
}

TEST(ManualReader, NarrowWindowPutsTheIndexAboveTheChapter)
{
    Reader r;
    // At 1100 wide the layout is wide; the index ends to the left of the chapter view.
    r.open(QString(), AppLang::pt, 1100);
    EXPECT_TRUE(r.screen->isWideLayout());
    // Maps a widget's top-left corner into the screen's coordinates so positions can be compared.
    const auto at = [&r](QWidget *w) { return w->mapTo(r.screen.get(), QPoint()); };
    EXPECT_LT(at(r.screen->indexPane()).x() + r.screen->indexPane()->width(), at(r.screen->chapterView()).x());
    // At 900 wide the layout switches and the index ends above the chapter view.
    r.screen->resize(900, 800);
    QCoreApplication::processEvents();
    EXPECT_FALSE(r.screen->isWideLayout());
    EXPECT_LT(at(r.screen->indexPane()).y() + r.screen->indexPane()->height(), at(r.screen->chapterView()).y());
}

TEST(HelpHub, CardsOpenTheManualOverTheShellAtTheirChapters)
{
    FrameFixture f;
    QTemporaryDir settingsDir;
    QSettings settings(settingsDir.filePath(u"s.ini"_s), QSettings::IniFormat);
    // A stored last chapter, so the Manual card has something other than the first chapter to
    // open.
    settings.setValue(u"lumedra_manual_last_id"_s, u"pessoal"_s);
    f.ctx.settings = &settings;
    f.createAccount(u"rita@contas.pt"_s, u"segredo-forte"_s);
    f.start();
    ASSERT_TRUE(f.signInThroughForm(u"rita@contas.pt"_s, u"segredo-forte"_s));
    f.shell()->selectEntry(AppShell::help);
    ASSERT_TRUE(f.window()->findChild<AjudaPage *>());
    EXPECT_EQ(f.w<QLabel>(u"ajudaTitle"_s)->text(), u"Ajuda"_s);

    struct Case {
        QString card;
        QString chapter;
    };
    // The Manual card opens the last chapter read; each other card opens its own fixed chapter.
    const Case cases[] = {
        {u"helpCardManual"_s, u"pessoal"_s},
        {u"helpCardStart"_s, u"comecar_10_min"_s},
        {u"helpCardMonthEnd"_s, u"fecho_mensal"_s},
        {u"helpCardFaq"_s, u"faq"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.card.toStdString());
        QTest::mouseClick(f.w<Card>(c.card), Qt::LeftButton);
        // The reader is opened as the shell's top page, and its back button removes it.
        auto *reader = qobject_cast<ManualBookScreen *>(f.shell()->topPage());
        ASSERT_TRUE(reader);
        EXPECT_TRUE(reader->isVisible());
        EXPECT_EQ(reader->selectedId(), c.chapter);
        QTest::mouseClick(child<QToolButton>(reader, u"backButton"_s), Qt::LeftButton);
        EXPECT_FALSE(f.shell()->topPage());
    }

    f.app->setLang(AppLang::en);
    EXPECT_EQ(f.w<QLabel>(u"ajudaTitle"_s)->text(), u"Help"_s);
    QTest::mouseClick(f.w<Card>(u"helpCardFaq"_s), Qt::LeftButton);
    auto *reader = qobject_cast<ManualBookScreen *>(f.shell()->topPage());
    ASSERT_TRUE(reader);
    // After the switch to English, the FAQ card opens "faq" at 13 / 19, and the chapters carry
    // English titles.
    EXPECT_EQ(child<QLabel>(reader, u"manualPositionLabel"_s)->text(), u"13 / 19"_s);
    EXPECT_EQ(child<QLabel>(reader, u"manualChapterTitle"_s)->text(), u"FAQ"_s);
    EXPECT_EQ(reader->chapters().front().title, u"Cover"_s);
}
