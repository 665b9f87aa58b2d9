// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// A small year entered through the pages, stored, read back as a fresh load does, and analysed:
// the analyses give the figures their own tests expect for the same data.
#include "entry_fixture.h"

#include "core/analysis/diagnostico.h"
#include "core/analysis/visao_geral.h"
#include "core/entry/per_year_data.h"
#include "ui/entry/funcionario_page.h"
#include "ui/entry/funcionarios_list_widget.h"
#include "ui/entry/pessoal_page.h"
#include "ui/entry/pressupostos_page.h"

#include <QComboBox>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace lumedra::test;
using namespace Qt::Literals::StringLiterals;
using T = PressupostoTipo;

TEST(EntryToAnalysis, AYearEnteredThroughThePagesScoresAsTheDiagnosisExpects)
{
    EntryFixture f;
    ClienteHubPage *hub = f.openHub(u"7"_s, 2026);
    ASSERT_TRUE(hub);

    // Staff: one member since January 2025 on a base of 1200 (1746.50 a month).
    auto *staff = f.openTile<PessoalPage>(hub, 1);
    ASSERT_TRUE(staff);
    QTest::mouseClick(child<QPushButton>(staff, u"addFuncionarioButton"_s), Qt::LeftButton);
    QDialog *d = f.dialog(u"funcionarioDialog"_s);
    ASSERT_TRUE(d);
    child<QLineEdit>(d, u"funcionarioNomeEdit"_s)->setText(u"Marta"_s);
    // Only name and start year are set here; the base price is entered on the member's own page.
    child<QLineEdit>(d, u"funcionarioAnoEdit"_s)->setText(u"2025"_s);
    QTest::mouseClick(child<QPushButton>(d, u"funcionarioSaveButton"_s), Qt::LeftButton);
    auto *list = child<FuncionariosListWidget>(staff, u"funcionariosList"_s);
    ASSERT_TRUE(waitUntil([&] { return list->count() == 1; }));
    staff->openFuncionario(0);
    FuncionarioPage *detail = nullptr;
    // The member's page opens asynchronously, so the shell's top page is polled until it is a
    // FuncionarioPage.
    ASSERT_TRUE(waitUntil([&] { return (detail = qobject_cast<FuncionarioPage *>(f.shell()->topPage())) != nullptr; }));
    QTest::keyClicks(child<QLineEdit>(detail, u"campo_precoBase"_s), u"1200"_s);
    f.shell()->closePage(detail);
    f.shell()->closePage(staff);

    // January's lines, as the diagnosis test builds them for a score of 40.
    const double p = 3 * 1746.5;
    const double r = 2 * p;
    // The receivable is ar = 10479 × 50 / 90 ≈ 5821.67, so receivables are 50/90 of revenue,
    // matching the dso of 50 checked below. recebido is the part of revenue already collected.
    const double ar = r * 50 / 90;
    const double recebido = r - ar;
    const QList<std::pair<T, double>> lines = {{T::receita, r},
                                               {T::fse, r - p - 0.16 * r},
                                               {T::recebimentoClientes, recebido},
                                               {T::pagamentoOutros, recebido - p + 3000},
                                               {T::financiamentoEntrada, 7000},
                                               {T::dividaFornecedores, (ar + 4000) / 1.1}};
    auto *page = f.openTile<PressupostosPage>(hub, 2);
    ASSERT_TRUE(page);
    // Index 0 is January; every line below goes into that month.
    child<QComboBox>(page, u"pressupostosMonthCombo"_s)->setCurrentIndex(0);
    for (const auto &[tipo, valor] : lines) {
        QTest::mouseClick(child<QPushButton>(page, u"addLinhaButton"_s), Qt::LeftButton);
        d = f.dialog(u"linhaDialog"_s);
        ASSERT_TRUE(d);
        auto *combo = child<QComboBox>(d, u"linhaTipoCombo"_s);
        // The type is chosen by its integer data rather than by position, so combo ordering does
        // not matter.
        combo->setCurrentIndex(combo->findData(int(tipo)));
        // 17 significant digits make the text parse back to the same double, which the 1e-9
        // tolerances below depend on.
        child<QLineEdit>(d, u"linhaValorEdit"_s)->setText(QString::number(valor, 'g', 17));
        QTest::mouseClick(child<QPushButton>(d, u"linhaSaveButton"_s), Qt::LeftButton);
        // Each dialog must close before the next add click, so that f.dialog finds the new one.
        ASSERT_TRUE(waitUntil([&] { return !d->isVisible(); }));
    }
    f.shell()->closePage(page);

    // Read back from the store as a page's load would, into a client of its own.
    Cliente loaded = entryCliente(u"7"_s, u"Café Sol"_s);
    // The wait ends only when all six lines are stored, before anything is read back.
    ASSERT_TRUE(waitUntil([&] { return f.stored(YearTables::pressupostos, u"7"_s, 2026).size() == 6u; }));
    const Json pessoal = f.stored(YearTables::pessoal, u"7"_s, 2026);
    const Json pressupostos = f.stored(YearTables::pressupostos, u"7"_s, 2026);
    // An empty string means the staff data was applied without error.
    EXPECT_EQ(applyPessoalData(loaded, 2026, &pessoal), QString());
    applyPressupostosData(loaded, 2026, &pressupostos, f.ctx.now());

    const Diagnostico dg = diagnostico::calcular(loaded, 2026, 3, DiagnosticoTipoNegocio::servicos);
    EXPECT_NEAR(dg.fig.margemEbitdaPct, 16, 1e-9);
    EXPECT_NEAR(*dg.fig.liquidezCorrente, 1.1, 1e-9);
    EXPECT_NEAR(dg.fig.pesoPessoalPct, 50, 1e-9);
    EXPECT_NEAR(*dg.fig.runway, 4, 1e-9);
    EXPECT_NEAR(*dg.fig.dso, 50, 1e-9);
    EXPECT_EQ(dg.score, 40);

    // The overview of the same year: the figures of the data built in code.
    Cliente built = entryCliente(u"7"_s, u"Café Sol"_s);
    Funcionario marta;
    marta.id = u"m"_s;
    marta.entradaAno = 2025;
    marta.precoBase = 1200;
    built.pessoalPorAno[2026] = {marta};
    for (const auto &[tipo, valor] : lines)
        built.pressupostosPorAnoMes[2026][1].append({u"x"_s, tipo, {}, valor, f.ctx.now()});
    const VisaoGeralNumeros expected = visaoGeralNumeros(built, 2026, {.mes = 3});
    const VisaoGeralNumeros got = visaoGeralNumeros(loaded, 2026, {.mes = 3});
    EXPECT_DOUBLE_EQ(got.receita, expected.receita);
    EXPECT_DOUBLE_EQ(got.ebitda, expected.ebitda);
    EXPECT_DOUBLE_EQ(got.caixa, expected.caixa);
    EXPECT_DOUBLE_EQ(got.contasReceber, expected.contasReceber);
    EXPECT_EQ(visaoGeralFiguras(loaded, 2026, {.mes = 3}, AppLang::pt, true).tabela.size(),
              visaoGeralFiguras(built, 2026, {.mes = 3}, AppLang::pt, true).tabela.size());
}
