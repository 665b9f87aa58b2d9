// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "analysis_page_fixture.h"

#include "core/analysis/analysis_builders.h"
#include "core/analysis/diagnostico_pagina.h"
#include "core/files/process_helpers.h"
#include "core/files/simple_pdf.h"
#include "ui/analysis/diagnostico_page.h"
#include "ui/analysis/label_value_list.h"
#include "ui/kit/card.h"
#include "ui/kit/chip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

using namespace lumedra;
using namespace lumedra::test;
using namespace lumedra::testing;
using namespace Qt::Literals::StringLiterals;
using T = PressupostoTipo;

namespace {

// A February with an action plan of three: cut FSE, cut CMVMC, adjust prices.
Cliente cafe()
{
    // February only: with 1000 of revenue and 600 of goods, the gross margin is 0.40.
    Cliente c;
    c.id = u"c1"_s;
    c.nome = u"Café & Lumedra Lda"_s;
    c.anos = {2026};
    linha(c, 2026, 2, T::fse, 300);
    linha(c, 2026, 2, T::mercadorias, 600);
    linha(c, 2026, 2, T::receita, 1000);
    linha(c, 2026, 2, T::recebimentoClientes, 1000);
    return c;
}

// Fixes the clock at 10 February, records every planner prefill the page hands to its callback,
// and points HOME at a temporary home, so exports land under the test's own folder.
struct DiagFixture : AnalysisPageFixture
{
    QString home;
    QList<FuturePlannerPrefill> planner;
    std::unique_ptr<DiagnosticoPage> page;

    DiagFixture()
    {
        now = QDateTime(QDate(2026, 2, 10), QTime(9, 7));
        clientes << cafe();
        home = dir.filePath(u"home"_s);
        QDir().mkpath(home + u"/Documents"_s);
        page = show(std::make_unique<DiagnosticoPage>(
            ctx, clientes, u"c1"_s, 2026, AppLang::pt, host,
            [this](const FuturePlannerPrefill &p) { planner << p; }));
        QProcessEnvironment env;
        env.insert(u"HOME"_s, home);
        // The environment is set after construction; the later tests swap it to test a HOME that
        // cannot hold folders.
        page->setEnvironment(env);
    }

    // The folder where the saves and prints below are expected to appear.
    QString folder() const { return home + u"/Documents/Lumedra/Diagnosticos"_s; }

    // Opens the export dialog and presses one of its buttons.
    void exportWith(const QString &button)
    {
        QTest::mouseClick(child<QToolButton>(page.get(), u"diagExportButton"_s), Qt::LeftButton);
        QDialog *dialog = nullptr;
        // The dialog is looked up by name on each poll and must also be visible, because it may
        // not exist yet right after the click.
        ASSERT_TRUE(waitUntil([&] {
            dialog = page->findChild<QDialog *>(u"diagExportDialog"_s);
            return dialog && dialog->isVisible();
        }));
        QTest::mouseClick(child<QPushButton>(dialog, button), Qt::LeftButton);
    }

    bool waitNotice(const QString &start)
    {
        // Matches any notice that starts with the prefix, not only the last one, so later notices
        // cannot hide it.
        return waitUntil([&] {
            for (const QString &t : desktop.noticeTexts())
                if (t.startsWith(start))
                    return true;
            return false;
        });
    }
};

QString readText(const QString &path)
{
    QFile f(path);
    // An unreadable file gives an empty string, which then fails the content comparison.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// pdftotext breaks lines where the layout does; compare on single spaces.
QString squeeze(QString s)
{
    return s.replace(u'\n', u' ').simplified();
}

} // namespace

TEST(DiagnosticoPage, SavedTxtAndPdfCarryTheFiguresOfThePage)
{
    DiagFixture f;
    // The score label is the diagnosis score followed by "/100".
    const QString score = child<QLabel>(f.page.get(), u"diagScore"_s)->text();
    auto *ind = child<LabelValueList>(f.page.get(), u"diagIndicators"_s);
    EXPECT_EQ(ind->label(0), u"Receita"_s);
    EXPECT_EQ(ind->value(0), u"1000,00 €  •  YTD 1000,00 €"_s);
    EXPECT_EQ(score, QString::number(f.page->diagnostico().score) + u"/100"_s);

    f.exportWith(u"diagExportTxt"_s);
    // A non-owner's name reads "relatorio" where the product word was.
    const QString txt = f.folder() + u"/diagnostico_Caf____relatorio_Lda_2026-02.txt"_s;
    ASSERT_TRUE(f.waitNotice(u"Guardado: "_s)) << f.desktop.noticeTexts().join(u'|').toStdString();
    // The notice gives the saved path with the platform's native separators.
    EXPECT_EQ(f.desktop.noticeTexts().last(), u"Guardado: "_s + QDir::toNativeSeparators(txt));
    const QString saved = readText(txt);
    // The saved text is an author line, a blank line, then exactly the page's text.
    EXPECT_EQ(saved, u"Autor: consultor@example.pt\n\n"_s + f.page->texto());
    EXPECT_TRUE(saved.contains(u"Resumo (Score: "_s + score)) << "the page's score";
    EXPECT_TRUE(saved.contains(u"- Receita: mês 1000,00 € • YTD 1000,00 €\n"_s));

    f.exportWith(u"diagExportPdf"_s);
    ASSERT_TRUE(f.waitNotice(u"PDF guardado: "_s));
    const QString pdf = f.folder() + u"/diagnostico_Caf____relatorio_Lda_2026-02.pdf"_s;
    // pdftotext writes the extracted UTF-8 text to standard output, which is read from out.
    const ToolRun text = runTool(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, pdf, u"-"_s});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    const QString read = squeeze(QString::fromUtf8(text.out));
    EXPECT_TRUE(read.startsWith(u"Autor: consultor@example.pt"_s)) << read.left(200).toStdString();
    // Characters past Latin-1 print as "?" in the one-page PDF; the figures read as on the page.
    for (const QString &line : f.page->texto().split(u'\n').mid(0, 20)) {
        // Only the figure lines among the first 20 are checked, each passed through the same
        // sanitising as the PDF writer before the comparison.
        if (line.startsWith(u"- Receita"_s) || line.startsWith(u"Resumo (Score"_s) || line.startsWith(u"- EBITDA"_s)
            || line.startsWith(u"- Lucro"_s)) {
            EXPECT_TRUE(read.contains(squeeze(simplePdfSanitize(line)))) << line.toStdString();
        }
    }
    EXPECT_TRUE(read.contains(u"Score: "_s + score));
}

TEST(DiagnosticoPage, PrintCopyAndAFolderThatCannotBeMade)
{
    DiagFixture f;
    // Printing saves the PDF into the same folder first and hands that file to the desktop fake.
    QTest::mouseClick(child<QToolButton>(f.page.get(), u"diagPrintButton"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !f.desktop.printedFiles().isEmpty(); }));
    EXPECT_EQ(f.desktop.printedFiles().first(),
              QDir::toNativeSeparators(f.folder() + u"/diagnostico_Caf____relatorio_Lda_2026-02.pdf"_s));
    EXPECT_TRUE(QFile::exists(f.desktop.printedFiles().first()));

    // The page's copy button and the dialog's copy button report with different notices.
    QTest::mouseClick(child<QPushButton>(f.page.get(), u"diagCopyButton"_s), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), f.page->texto());
    EXPECT_EQ(f.desktop.noticeTexts().last(), u"Texto copiado."_s);
    f.exportWith(u"diagExportCopy"_s);
    EXPECT_TRUE(f.waitNotice(u"Copiado para a área de transferência."_s));

    // A profile "folder" that is a file: nothing can be saved, and the page says so.
    QFile blocker(f.dir.filePath(u"not-a-folder"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QProcessEnvironment env;
    env.insert(u"HOME"_s, blocker.fileName());
    f.page->setEnvironment(env);
    // The count is kept so the check can show that the failed print handed nothing to the printer.
    const qsizetype printed = f.desktop.printedFiles().size();
    QTest::mouseClick(child<QToolButton>(f.page.get(), u"diagPrintButton"_s), Qt::LeftButton);
    EXPECT_TRUE(f.waitNotice(u"Não foi possível gerar PDF."_s));
    EXPECT_EQ(f.desktop.printedFiles().size(), printed);
    f.exportWith(u"diagExportTxt"_s);
    EXPECT_TRUE(f.waitNotice(u"Não foi possível guardar."_s));
}

TEST(DiagnosticoPage, ActionOpensThePlannerWithItsPrefill)
{
    DiagFixture f;
    const Diagnostico &d = f.page->diagnostico();
    // The February plan holds three actions, and index 1 is the CMVMC one.
    ASSERT_EQ(d.plano.size(), 3);
    EXPECT_EQ(child<QLabel>(f.page.get(), u"diagActionTitle_1"_s)->text(), d.plano[1].titulo);
    QTest::mouseClick(child<Card>(f.page.get(), u"diagAction_1"_s), Qt::LeftButton);
    ASSERT_EQ(f.planner.size(), 1);
    // The CMVMC action: the month's gross margin (1000 − 600) / 1000 plus two points.
    ASSERT_TRUE(f.planner[0].margemContribuicao);
    EXPECT_DOUBLE_EQ(*f.planner[0].margemContribuicao, 0.42);
    // The CMVMC action gives only a margin, so the planner's extra revenue stays empty.
    EXPECT_FALSE(f.planner[0].receitaExtraMensal);
    QTest::mouseClick(child<Card>(f.page.get(), u"diagAction_0"_s), Qt::LeftButton);
    ASSERT_EQ(f.planner.size(), 2);
    // The FSE action gives its saving as a negative fixed cost; value_or(0) makes a missing field
    // fail unless the impact itself is zero.
    EXPECT_EQ(f.planner[1].outrosCustosFixos.value_or(0), -std::fabs(d.plano[0].impacto)) << "the FSE saving";
}

TEST(DiagnosticoPage, MonthTypeAndTableRecomputeAndStayPortuguese)
{
    DiagFixture f;
    auto *month = child<QComboBox>(f.page.get(), u"diagMonthCombo"_s);
    // The month picker starts on the clock's February.
    EXPECT_EQ(month->currentText(), u"02"_s) << "opens on the current month";
    child<QCheckBox>(f.page.get(), u"diagCumulativeSwitch"_s)->setChecked(true);
    auto *table = child<QTableWidget>(f.page.get(), u"diagMonthTable"_s);
    // With the cumulative switch on, the table has one row per month up to February; row 1's score
    // is February's, the month still selected.
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(1, 1)->text(), QString::number(f.page->diagnostico().score));
    // The signal is emitted directly to play a click on January's row.
    table->cellClicked(0, 0);
    EXPECT_EQ(f.page->mes(), 1);
    EXPECT_EQ(month->currentText(), u"01"_s);
    // January has no lines: no plan, so the advice takes its place, and the margin alert is critical.
    EXPECT_TRUE(child<QLabel>(f.page.get(), u"diagAdvice_0"_s)->text().startsWith(u"• Atuar já"_s));
    // The action card for January is either absent or hidden.
    EXPECT_FALSE(f.page->findChild<Card *>(u"diagAction_0"_s) && f.page->findChild<Card *>(u"diagAction_0"_s)->isVisible());
    EXPECT_EQ(child<QLabel>(f.page.get(), u"diagAlertsCardTitle"_s)->text(), u"Alertas críticos"_s);
    EXPECT_EQ(child<Chip>(f.page.get(), u"diagAlertsChip"_s)->text(), u"RISCO"_s);

    auto *type = child<QComboBox>(f.page.get(), u"diagTypeCombo"_s);
    // Index 1 of the type picker is commerce, and the page text names the chosen type.
    type->setCurrentIndex(1);
    EXPECT_EQ(f.page->diagnostico().tipoNegocio, DiagnosticoTipoNegocio::comercio);
    EXPECT_TRUE(f.page->texto().contains(u"Tipo de negócio: Comércio\n"_s));

    const auto alerts = diagnostico::resumoAlertas(f.page->diagnostico().alertas);
    // The alerts card is shown exactly when the alert summary has a value.
    EXPECT_EQ(child<QWidget>(f.page.get(), u"diagAlertsCard"_s)->isVisible(), alerts.has_value());
    f.page->setLang(AppLang::en);
    // In English the score title stays Portuguese, and the type and month choices survive the
    // switch.
    EXPECT_EQ(child<QLabel>(f.page.get(), u"diagScoreTitle"_s)->text(), u"Score global"_s);
    EXPECT_EQ(type->currentIndex(), 1);
    EXPECT_EQ(f.page->mes(), 1);
}
