// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The future planner page over a client read from an account export: the figures, the controls
// that move them, the prefill of a diagnosis action, clear and the CSV.
#include "core/clients/account_export.h"
#include "core/simulators/future_planner_base.h"
#include "support/page_test_context.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/kpi_tile.h"
#include "ui/simulators/future_planner_page.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSlider>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace lumedra;
using namespace lumedra::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Returns an empty array when the file cannot be opened, so the comparison fails instead of
// crashing.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PlannerPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The client list comes from a fixture account export, read at the test context's fixed
        // moment.
        const AccountExportResult read = readAccountExportFile(
            QStringLiteral(LUMEDRA_FIXTURES_DIR "/simulators/planner_account_export.json"), PageTestContext::fixedNow());
        // Without the fixture's clients no test can run; the reader's error is printed.
        ASSERT_TRUE(read.value) << read.error.toStdString();
        t.clientes = read.value->clientes;
    }

    void open(std::optional<FuturePlannerPrefill> prefill = std::nullopt)
    {
        // Opens the page on client "100" for 2026 in Portuguese. A prefill, when given, plays the
        // role of a diagnosis action.
        page = std::make_unique<FuturePlannerPage>(t.ctx, t.clientes, u"100"_s, 2026, AppLang::pt, t.host, prefill);
        PageTestContext::show(page.get());
    }

    // What the core makes of the page's inputs over the same client.
    FuturePlannerVista expected()
    {
        // Recomputes with the core from the page's current inputs. The base is 2026, the prior
        // year 2025, and solvency is as of 2026, so every control change is checked against the
        // same client.
        Cliente c = *findCliente(t.clientes, u"100"_s);
        const FuturePlannerBase base = futurePlannerBase(c, 2026);
        const FuturePlannerBase anterior = futurePlannerBase(c, 2025);
        return futurePlannerVista(page->inputs(), base, anterior, solvabilidadeAtual(c, 2026));
    }

    // Helpers that find child widgets by object name.
    QString text(const QString &name) { return child<QLabel>(page.get(), name)->text(); }
    QString kpi(const QString &name) { return child<KpiTile>(page.get(), name)->value(); }
    QTableWidget *table() { return child<QTableWidget>(page.get(), u"projecaoTabela"_s); }

    // The figures the valuation card shows match the core's for the current inputs.
    void expectValuationAsCore()
    {
        const FuturePlannerVista v = expected();
        EXPECT_EQ(text(u"valorDcf"_s), v.valorDcf);
        EXPECT_EQ(text(u"receitaProjetada"_s), v.receitaProjetada);
        EXPECT_EQ(text(u"breakEven"_s), v.breakEven);
        EXPECT_EQ(text(u"payback"_s), v.payback);
        // The row count is asserted first, so the loop only indexes projecao within range.
        ASSERT_EQ(table()->rowCount(), static_cast<int>(v.projecao.size()));
        for (int r = 0; r < table()->rowCount(); ++r) {
            EXPECT_EQ(table()->item(r, 1)->text(), v.projecao[static_cast<std::size_t>(r)].receita);
            EXPECT_EQ(table()->item(r, 2)->text(), v.projecao[static_cast<std::size_t>(r)].fcf);
        }
    }

    PageTestContext t;
    std::unique_ptr<FuturePlannerPage> page;
};

} // namespace

TEST_F(PlannerPageTest, WorkedExampleAndWhatTheControlsMove)
{
    open();
    // 100 000 of revenue against 90 000 of costs gives the 10.0% margin.
    EXPECT_EQ(kpi(u"kpiFaturacao"_s), u"100 000,00 €"_s);
    EXPECT_EQ(kpi(u"kpiCustos"_s), u"90 000,00 €"_s);
    EXPECT_EQ(kpi(u"kpiMargem"_s), u"10.0%"_s);
    EXPECT_EQ(kpi(u"kpiReceitaFuncionario"_s), u"50 000,00 €"_s);
    EXPECT_EQ(kpi(u"kpiSolvabilidade"_s), u"73.8%"_s);
    EXPECT_EQ(text(u"custoColaborador"_s), u"2 359,13 €"_s);
    EXPECT_EQ(text(u"payback"_s), u"2.2"_s);
    EXPECT_EQ(text(u"breakEven"_s), u"80 769,23 €"_s);
    EXPECT_EQ(text(u"clientesNovos"_s), u"17"_s);
    EXPECT_EQ(text(u"valorDcf"_s), u"348 571,57 €"_s);
    ASSERT_EQ(table()->rowCount(), 3);
    // These match the CSV below: the year-1 FCF of 18 596,78 and the year-3 PV of 27 672,85.
    EXPECT_EQ(table()->item(0, 2)->text(), u"18 596,78 €"_s);
    EXPECT_EQ(table()->item(2, 3)->text(), u"27 672,85 €"_s);
    EXPECT_EQ(text(u"yoyProveitosAnterior"_s), u"99 999,00 €"_s);
    EXPECT_EQ(text(u"yoyProveitosAtual"_s), u"100 000,00 €"_s);
    EXPECT_EQ(text(u"yoyFseVariacao"_s), u"0.0%"_s) << "no base last year counts as no change";
    EXPECT_EQ(text(u"crescimentoFaturacaoValor"_s), u"20%"_s);

    // Revenue growth at 30 %.
    child<QSlider>(page.get(), u"crescimentoFaturacao"_s)->setValue(30);
    // The slider holds whole percent, so 30 becomes 0.3.
    EXPECT_DOUBLE_EQ(page->inputs().crescimentoFaturacao, 0.3);
    EXPECT_EQ(text(u"crescimentoFaturacaoValor"_s), u"30%"_s);
    // First-year revenue: 100 000 × 1.30.
    EXPECT_EQ(text(u"receitaProjetada"_s), u"130 000,00 €"_s);
    expectValuationAsCore();

    // One year of horizon, no receivable days, a 10 % discount rate.
    QTest::mouseClick(child<ChoiceChip>(page.get(), u"horizonte1"_s), Qt::LeftButton);
    EXPECT_EQ(page->inputs().horizonteAnos, 1);
    auto *ar = child<QComboBox>(page.get(), u"diasRecebimento"_s);
    ar->setFocus();
    // Home picks the first choice, 0 days.
    QTest::keyClick(ar, Qt::Key_Home);
    EXPECT_EQ(page->inputs().diasRecebimento, 0);
    // A typed "10" is read as percent, 0.1.
    typeInto(child<QLineEdit>(page.get(), u"taxaDesconto"_s), u"10"_s);
    EXPECT_DOUBLE_EQ(page->inputs().taxaDesconto, 0.1);
    expectValuationAsCore();

    // Terminal growth at the discount rate: no terminal value, only the year's present value.
    typeInto(child<QLineEdit>(page.get(), u"crescimentoTerminal"_s), u"10"_s);
    const FuturePlannerVista v = expected();
    ASSERT_EQ(v.projecao.size(), 1u);
    EXPECT_EQ(text(u"valorDcf"_s), v.projecao[0].pv);
    expectValuationAsCore();

    // No margin on the extra revenue: the hire never pays back.
    child<QSlider>(page.get(), u"margemContribuicao"_s)->setValue(0);
    // The em dash stands for "never pays back".
    EXPECT_EQ(text(u"payback"_s), u"—"_s);

    // The client leaves the list while the page is open: figures of an empty year.
    t.clientes.clear();
    // Emptying the client list and refreshing shows figures for an empty year instead of failing.
    page->refresh();
    EXPECT_EQ(kpi(u"kpiFaturacao"_s), u"0,00 €"_s);
    EXPECT_EQ(text(u"breakEven"_s), u"—"_s);
    EXPECT_EQ(text(u"valorDcf"_s), u"0,00 €"_s);
}

TEST_F(PlannerPageTest, OpenedFromADiagnosisActionWithItsPrefill)
{
    FuturePlannerPrefill prefill;
    prefill.receitaExtraMensal = 4000;
    prefill.outrosCustosFixos = 250;
    prefill.margemContribuicao = 0.5;
    // 35 days is kept as an input even though the combo box has no matching choice.
    prefill.diasRecebimento = 35; // not one of the offered choices
    open(prefill);
    // Prefilled amounts are shown with two decimals and a point.
    EXPECT_EQ(child<QLineEdit>(page.get(), u"receitaExtraMensal"_s)->text(), u"4000.00"_s);
    EXPECT_EQ(child<QLineEdit>(page.get(), u"outrosCustosFixos"_s)->text(), u"250.00"_s);
    EXPECT_EQ(child<QLineEdit>(page.get(), u"salarioMensal"_s)->text(), u"1500.00"_s) << "not prefilled: default";
    // The fraction 0.5 shows as 50 on the slider.
    EXPECT_EQ(child<QSlider>(page.get(), u"margemContribuicao"_s)->value(), 50);
    EXPECT_EQ(text(u"margemContribuicaoValor"_s), u"50%"_s);
    // 1500 + 250 (two extra payments spread) + 176 + 250, and 24.75 % of 1750: 2609.125 a month
    // against 2000 of margin.
    EXPECT_EQ(text(u"custoColaborador"_s), u"2 609,13 €"_s);
    EXPECT_EQ(text(u"payback"_s), u"1.3"_s);

    auto *ar = child<QComboBox>(page.get(), u"diasRecebimento"_s);
    EXPECT_EQ(ar->currentIndex(), -1) << "35 days is used but shows no choice";
    EXPECT_EQ(page->inputs().diasRecebimento, 35);
    expectValuationAsCore();
    // 348 571,57 is the default worked example's value, so a different figure shows the 35 days
    // were used.
    EXPECT_NE(text(u"valorDcf"_s), u"348 571,57 €"_s) << "the projection uses 35 days";

    ar->setFocus();
    // Down moves to a listed choice, and the input follows that item's data.
    QTest::keyClick(ar, Qt::Key_Down);
    EXPECT_GE(ar->currentIndex(), 0);
    EXPECT_EQ(page->inputs().diasRecebimento, ar->currentData().toInt());
    expectValuationAsCore();
}

TEST_F(PlannerPageTest, CsvExportedAndPrintedInBothLanguagesThenCleared)
{
    open();
    child<QAction>(page.get(), u"exportAction"_s)->trigger();
    // The export finishes later, so the test waits until the desktop stub has shown a file.
    ASSERT_TRUE(waitUntil([&] { return !t.desktop.shownInFolder().isEmpty(); }));
    const QString pt = t.desktop.shownInFolder().last();
    // The name is built from the page prefix, the client name, the year and a timestamp.
    EXPECT_EQ(QFileInfo(pt).fileName(), u"projetar_futuro_Padaria_Lua_2026_2026-05-04T10-30-15.250.csv"_s);
    EXPECT_EQ(t.desktop.noticeTexts().last(), u"Exportado para CSV (Excel): "_s + pt);
    // Portuguese CSV: semicolons, decimal commas and quoted amounts. The figures are those of the
    // table.
    EXPECT_EQ(readAll(pt), QByteArray("Ano;Receita;EBIT;FCF;PV\n"
                                      "1;\"120000,00\";\"19500,00\";\"18596,78\";\"16604,27\"\n"
                                      "2;\"144000,00\";\"31400,00\";\"27636,14\";\"22031,36\"\n"
                                      "3;\"172800,00\";\"46180,00\";\"38878,36\";\"27672,85\"\n"));

    // Text being typed survives the language change; the hire's salary is not in the projection.
    QLineEdit *salary = child<QLineEdit>(page.get(), u"salarioMensal"_s);
    // The text is still in the field when the language changes, and it must stay there.
    typeInto(salary, u"1800,5"_s, false);
    page->setLang(AppLang::en);
    EXPECT_EQ(salary->text(), u"1800,5"_s);
    EXPECT_EQ(child<QLabel>(page.get(), u"salarioMensalCaption"_s)->text(), u"Monthly salary"_s);
    child<QAction>(page.get(), u"exportAction"_s)->trigger();
    ASSERT_TRUE(waitUntil([&] { return t.desktop.shownInFolder().size() == 2; }));
    // English CSV: decimal points and no quotes.
    const QByteArray en = "Year;Revenue;EBIT;FCF;PV\n"
                          "1;120000.00;19500.00;18596.78;16604.27\n"
                          "2;144000.00;31400.00;27636.14;22031.36\n"
                          "3;172800.00;46180.00;38878.36;27672.85\n";
    EXPECT_EQ(readAll(t.desktop.shownInFolder().last()), en);

    child<QAction>(page.get(), u"printAction"_s)->trigger();
    ASSERT_TRUE(waitUntil([&] { return !t.desktop.printedFiles().isEmpty(); }));
    const QString printed = t.desktop.printedFiles().last();
    EXPECT_TRUE(QFileInfo(printed).fileName().startsWith(u"projetar_futuro_Padaria_Lua_2026_print_"_s));
    // Printing writes the same table to a new file, whose content must match the English export.
    EXPECT_EQ(readAll(printed), en);
    QFile::remove(printed);

    // Clear resets the inputs: a one-year horizon, an empty salary and 0 payment days, so the
    // table has one row.
    child<QAction>(page.get(), u"clearAction"_s)->trigger();
    EXPECT_EQ(t.desktop.noticeTexts().last(), u"Parameters set to zero."_s);
    EXPECT_TRUE(child<ChoiceChip>(page.get(), u"horizonte1"_s)->isChecked());
    EXPECT_EQ(child<QLineEdit>(page.get(), u"salarioMensal"_s)->text(), QString());
    EXPECT_EQ(child<QComboBox>(page.get(), u"diasPagamento"_s)->currentText(), u"0"_s);
    EXPECT_EQ(text(u"payback"_s), u"—"_s);
    EXPECT_EQ(table()->rowCount(), 1);
    // The core still agrees with the page after clear.
    expectValuationAsCore();
}
