// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "analysis_page_fixture.h"

#include "core/analysis/analysis_builders.h"
#include "core/analysis/relatorio_impressao.h"
#include "core/files/process_helpers.h"
#include "ui/analysis/relatorio_digital_page.h"
#include "ui/analysis/relatorio_drill_down_sheet.h"
#include "ui/kit/card.h"
#include "ui/kit/kpi_tile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QStandardPaths>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace lumedra::test;
using namespace lumedra::testing;
using namespace Qt::Literals::StringLiterals;
using T = PressupostoTipo;

namespace {

// The name holds tags, an ampersand and double quotes, so every place it is shown or printed can
// be checked for escaping.
const QString kNome = u"<b>R&D \"Lda\"</b>"_s;

// Client c1 gets one receita line in January, then two receita lines and one fse line in March,
// with February empty. The tests below rely on these counts for the opening month, the change line
// and the drill-down rows.
Cliente comLinhasEmMarco()
{
    Cliente c;
    c.id = u"c1"_s;
    c.nome = kNome;
    c.nif = u"501234567"_s;
    c.anos = {2026};
    linha(c, 2026, 1, T::receita, 4000, u"Janeiro"_s);
    linha(c, 2026, 3, T::receita, 6000, u"Projeto <A> & B"_s);
    linha(c, 2026, 3, T::receita, 1500, u"Manutenção"_s);
    linha(c, 2026, 3, T::fse, 900, u"Renda"_s);
    return c;
}

// Opens the report for client c1 and year 2026 in the chosen language. The fixture shows the page
// and keeps the host it reports to.
std::unique_ptr<RelatorioDigitalPage> open(AnalysisPageFixture &f, AppLang lang = AppLang::pt)
{
    return f.show(std::make_unique<RelatorioDigitalPage>(f.ctx, f.clientes, u"c1"_s, 2026, lang, f.host));
}

// Removes the print pages a test left in the shared temporary folder.
struct TempPages
{
    QStringList paths;
    // Runs even when an ASSERT leaves the test early, so print files never stay behind to clash
    // with a later run's names.
    ~TempPages()
    {
        for (const QString &p : paths)
            QFile::remove(p);
    }
};

} // namespace

TEST(RelatorioDigitalPage, OpensOnTheLastMonthWithData)
{
    // The client has staff but no budget lines. The page must then fall back to December.
    AnalysisPageFixture f;
    Cliente staffOnly;
    staffOnly.id = u"c1"_s;
    staffOnly.anos = {2026};
    staffOnly.pessoalPorAno[2026] = {funcionario(u"f1"_s, 1200, 2025, 1)};
    f.clientes << staffOnly;
    {
        auto page = open(f);
        EXPECT_EQ(page->mes(), 12) << "staff without lines opens on December";
        EXPECT_EQ(child<QComboBox>(page.get(), u"reportMonthCombo"_s)->currentText(), u"12"_s);
    }
    // With the March lines in place, the page opens on March, the last month that has lines.
    f.clientes[0] = comLinhasEmMarco();
    auto page = open(f);
    EXPECT_EQ(page->mes(), 3);
    EXPECT_TRUE(child<QLabel>(page.get(), u"reportReference"_s)->text().endsWith(u"Referência: 2026-03"_s));
    // Opening and showing the report must not insert an entry for empty February.
    EXPECT_TRUE(f.clientes[0].pressupostosPorAnoMes.value(2026)->value(2) == nullptr) << "the report creates no months";
}

TEST(RelatorioDigitalPage, JanuaryHasNoChangeLineAndMonthTableRowsOpenTheDrillDown)
{
    AnalysisPageFixture f;
    f.clientes << comLinhasEmMarco();
    auto page = open(f, AppLang::en);
    auto *receita = child<KpiTile>(page.get(), u"reportTile_receita"_s);
    // March has a month before it, so the change label is shown.
    EXPECT_TRUE(receita->findChild<QLabel *>(u"kpiChange"_s)->isVisible()) << "March against February";
    // Index 0 is January, which has only the single 4000 receita line.
    child<QComboBox>(page.get(), u"reportMonthCombo"_s)->setCurrentIndex(0);
    // The value is grouped with a space and uses a decimal comma, even though the page is in
    // English.
    EXPECT_EQ(receita->value(), u"4 000,00 €"_s);
    EXPECT_FALSE(receita->findChild<QLabel *>(u"kpiChange"_s)->isVisible()) << "no previous month in January";

    // With the cumulative switch on, the table lists January to March: three rows, although
    // January is the month selected.
    child<QCheckBox>(page.get(), u"reportCumulativeSwitch"_s)->setChecked(true);
    auto *table = child<QTableWidget>(page.get(), u"reportMonthTable"_s);
    ASSERT_EQ(table->rowCount(), 3) << "rows run to the last month with data, not the selected one";
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), u"Month"_s);
    // Emitting the signal directly for row 2 selects March. The drill-down then opens on March's
    // three lines.
    table->cellClicked(2, 0);
    EXPECT_EQ(page->mes(), 3);
    EXPECT_TRUE(page->drillDown()->isVisible());
    EXPECT_EQ(page->drillDown()->rowCount(), 3);
}

TEST(RelatorioDigitalPage, DrillDownKindFilterStaysWhileThePageIsOpen)
{
    AnalysisPageFixture f;
    f.clientes << comLinhasEmMarco();
    auto page = open(f);
    // Clicking the break-even card opens the drill-down for the current month, March, with all
    // three of its lines.
    QTest::mouseClick(child<Card>(page.get(), u"reportBreakEvenCard"_s), Qt::LeftButton);
    RelatorioDrillDownSheet *sheet = page->drillDown();
    ASSERT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->rowCount(), 3);
    auto *kind = child<QComboBox>(sheet, u"drillKindCombo"_s);
    // Item 0 is the no-filter entry. Choosing it later leaves filtro() empty.
    ASSERT_EQ(kind->count(), 16);
    EXPECT_EQ(kind->itemText(0), u"Todos"_s);
    EXPECT_EQ(kind->itemText(3), u"fse"_s);
    kind->setCurrentIndex(1); // receita
    EXPECT_EQ(page->filtro(), PressupostoTipo::receita);
    // Only March's two receita lines remain; the fse line is filtered out.
    EXPECT_EQ(sheet->rowCount(), 2);
    // A description typed with markup shows as typed.
    QStringList descriptions;
    for (QLabel *l : sheet->findChildren<QLabel *>(u"drillDescription"_s))
        descriptions << l->text();
    EXPECT_TRUE(descriptions.contains(u"Projeto <A> & B"_s)) << descriptions.join(u'|').toStdString();
    EXPECT_EQ(descriptions.size(), 2);
    // Plain-text format is what makes a description written with tags show literally.
    EXPECT_EQ(sheet->findChild<QLabel *>(u"drillDescription"_s)->textFormat(), Qt::PlainText);

    // January has a single receita line, so the kept filter leaves one row.
    page->setMes(1);
    EXPECT_EQ(page->filtro(), PressupostoTipo::receita) << "the filter outlives a change of month";
    EXPECT_EQ(kind->currentIndex(), 1);
    EXPECT_EQ(sheet->rowCount(), 1);
    // The language change retranslates the combo's items but keeps the selected index, the filter
    // and the month.
    page->setLang(AppLang::en);
    EXPECT_EQ(page->filtro(), PressupostoTipo::receita) << "and a change of language";
    EXPECT_EQ(kind->itemText(0), u"All"_s);
    EXPECT_EQ(page->mes(), 1);
    kind->setCurrentIndex(0);
    EXPECT_FALSE(page->filtro());
    // The close button hides the sheet; it does not destroy it.
    QTest::mouseClick(child<QToolButton>(sheet, u"drillDownClose"_s), Qt::LeftButton);
    EXPECT_FALSE(sheet->isVisible());
}

// Printing writes an HTML file into the shared temporary folder, named from the export identity
// and the millisecond clock. A symbolic link is placed at the name the first print would take.
TEST(RelatorioDigitalPage, PrintPageIsNewOwnerOnlyEscapedAndSkipsAPlantedLink)
{
    AnalysisPageFixture f;
    f.clientes << comLinhasEmMarco();
    TempPages cleanup;
    const ExportIdentity who = ExportIdentity::make(f.account.email(), QString());
    const QString tmp = QDir::tempPath();
    // The link is put at the name for the fixture's current millisecond. The page is expected to
    // use the name for the next millisecond instead.
    const qint64 ms = f.now.toMSecsSinceEpoch();
    const QString planted = QDir(tmp).filePath(relatorio::nomeFicheiroImpressao(who, ms));
    const QString expected = QDir(tmp).filePath(relatorio::nomeFicheiroImpressao(who, ms + 1));
    // The link target sits in another folder and has known content, so any write through the link
    // would show.
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(u"victim.txt"_s);
    {
        QFile v(target);
        ASSERT_TRUE(v.open(QIODevice::WriteOnly));
        v.write("untouched");
    }
    // Leftovers from an earlier run are removed, so the link can be created and the expected name
    // is free.
    QFile::remove(planted);
    QFile::remove(expected);
    ASSERT_TRUE(QFile::link(target, planted));
    cleanup.paths << planted << expected;

    auto page = open(f);
    QTest::mouseClick(child<QToolButton>(page.get(), u"reportPrintButton"_s), Qt::LeftButton);
    // The print finishes asynchronously. The test waits until the fake desktop services record a
    // file being opened.
    ASSERT_TRUE(waitUntil([&] { return !f.desktop.openedFiles().isEmpty(); }));
    EXPECT_EQ(f.desktop.openedFiles().first(), expected);
    // ultimaImpressao() records the path that was actually written.
    EXPECT_EQ(page->ultimaImpressao(), expected);
    QFile victim(target);
    ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
    EXPECT_EQ(victim.readAll(), "untouched") << "the planted link was not written through";

    QFile html(expected);
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(html.readAll());
    // The file must not be readable by group or others, nor writable by others.
    EXPECT_EQ(QFileInfo(expected).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    // The header line carries the escaped name, the year, the author and the request time taken
    // from the fixture clock.
    EXPECT_TRUE(content.contains(u"<div class=\"small\">&lt;b&gt;R&amp;D &quot;Lda&quot;&lt;/b&gt; • 2026 • "
                                 "Autor: consultor@example.pt • Pedido: 2026-05-04 10:30"_s));
    // The whole report text is embedded inside pre, escaped by the same escaparHtml the page uses.
    EXPECT_TRUE(content.contains(u"<pre>"_s + relatorio::escaparHtml(page->texto()) + u"</pre>"_s));
    // A non-owner's page has no image.
    EXPECT_FALSE(content.contains(u"<img"_s));

    // The owner's page carries the logo under the branded name.
    f.ctx.config.ownerEmail = f.account.email().toUpper();
    // Moving the clock 60 s on gives a new timestamp and so a new file name.
    f.now = f.now.addSecs(60);
    QTest::mouseClick(child<QToolButton>(page.get(), u"reportPrintButton"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return f.desktop.openedFiles().size() == 2; }));
    const QString owned = f.desktop.openedFiles().last();
    cleanup.paths << owned;
    // The owner's file name has a fixed prefix and the millisecond timestamp only, with no
    // identity part.
    EXPECT_EQ(QFileInfo(owned).fileName(), u"lumedra_relatorio_%1.html"_s.arg(f.now.toMSecsSinceEpoch()));
    QFile ownedFile(owned);
    ASSERT_TRUE(ownedFile.open(QIODevice::ReadOnly));
    // The logo is embedded inline as a base64 PNG, so the page needs no other file.
    EXPECT_TRUE(ownedFile.readAll().contains("<img src=\"data:image/png;base64,iVBOR"));
}

// The printed HTML is rendered to PDF and read back as text, to check that the name shows with its
// tags as characters, neither parsed as markup nor escaped twice.
TEST(RelatorioDigitalPage, PrintedPageShowsTheClientNameLiterallyInChromium)
{
    const QString chromium = QStandardPaths::findExecutable(u"chromium"_s);
    // Without chromium the test is skipped locally, but it fails when the CI variable is "true".
    if (chromium.isEmpty()) {
        if (qEnvironmentVariable("CI") == u"true"_s)
            FAIL() << "chromium is not installed (scripts/setup.sh installs it)";
        GTEST_SKIP() << "chromium is not installed";
    }
    AnalysisPageFixture f;
    f.clientes << comLinhasEmMarco();
    TempPages cleanup;
    auto page = open(f);
    QTest::mouseClick(child<QToolButton>(page.get(), u"reportPrintButton"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !f.desktop.openedFiles().isEmpty(); }));
    const QString html = f.desktop.openedFiles().first();
    cleanup.paths << html;

    // A throwaway profile folder keeps each headless run separate from any other browser state.
    QTemporaryDir profile;
    const QString pdf = f.dir.filePath(u"printed.pdf"_s);
    // The page asks to print when it loads; without the print preview that request does not
    // cancel the PDF being written.
    const ToolRun run = runTool(chromium, {u"--headless"_s, u"--no-sandbox"_s, u"--disable-gpu"_s,
                                           u"--disable-quic"_s, u"--no-first-run"_s,
                                           u"--disable-background-networking"_s, u"--disable-component-update"_s,
                                           u"--disable-sync"_s, u"--disable-print-preview"_s,
                                           u"--user-data-dir="_s + profile.path(), u"--print-to-pdf="_s + pdf,
                                           QUrl::fromLocalFile(html).toString()});
    // On failure, the last 2000 characters of chromium's stderr are shown.
    ASSERT_EQ(run.exitCode, 0) << run.err.right(2000).toStdString();
    ASSERT_TRUE(QFile::exists(pdf)) << run.err.right(2000).toStdString();
    // The trailing "-" sends the extracted UTF-8 text to stdout, where runTool collects it.
    const ToolRun text = runTool(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, pdf, u"-"_s});
    ASSERT_EQ(text.exitCode, 0);
    // Lines break where the layout does; compare on single spaces.
    const QString read = QString::fromUtf8(text.out).replace(u'\n', u' ').simplified();
    EXPECT_TRUE(read.contains(u"<b>R&D \"Lda\"</b> • 2026 • Autor: consultor@example.pt"_s)) << read.toStdString();
    EXPECT_TRUE(read.contains(u"LUMEDRA — RELATÓRIO DIGITAL <b>R&D \"Lda\"</b> • NIF 501234567"_s))
        << "the report text, with the name inside it, prints as typed too";
}

TEST(RelatorioDigitalPage, EmailPutsTheReportOnTheClipboardAndOpensAMailLink)
{
    AnalysisPageFixture f;
    f.clientes << comLinhasEmMarco();
    // In English, the email action copies the report, opens a mailto link and shows a notice.
    auto page = open(f, AppLang::en);
    QTest::mouseClick(child<QToolButton>(page.get(), u"reportEmailButton"_s), Qt::LeftButton);
    // The notice is the last step of the action, so waiting for it means the clipboard and the
    // open call are already done.
    ASSERT_TRUE(waitUntil([&] { return !f.desktop.noticeTexts().isEmpty(); }));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), page->texto());
    EXPECT_TRUE(page->texto().startsWith(u"LUMEDRA — DIGITAL REPORT\n"_s));
    ASSERT_EQ(f.desktop.openedFiles().size(), 1);
    // The opened target must match exactly what mailtoRelatorio builds from the identity, the raw
    // name, the year and the language.
    EXPECT_EQ(f.desktop.openedFiles().first(),
              relatorio::mailtoRelatorio(ExportIdentity::make(f.account.email(), QString()), kNome, 2026, AppLang::en));
    EXPECT_EQ(f.desktop.noticeTexts().last(), u"Report copied. Open email and paste (Ctrl+V)."_s);

    // No mail program: the report is still copied and the notice still shown.
    f.desktop.failNextOpen();
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(child<QToolButton>(page.get(), u"reportEmailButton"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return f.desktop.noticeTexts().size() == 2; }));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), page->texto());

    // The copy button shows its shorter notice at once, without a wait.
    QTest::mouseClick(child<QPushButton>(page.get(), u"reportCopyButton"_s), Qt::LeftButton);
    EXPECT_EQ(f.desktop.noticeTexts().last(), u"Copied."_s);
    // The report text widget stays hidden until the show-text button is clicked.
    auto *text = child<QWidget>(page.get(), u"reportText"_s);
    EXPECT_FALSE(text->isVisible());
    QTest::mouseClick(child<QToolButton>(page.get(), u"reportShowTextButton"_s), Qt::LeftButton);
    EXPECT_TRUE(text->isVisible());
}
