// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/analysis/visao_geral.h"

#include "core/analysis/agregacao.h"
#include "core/common/number_format.h"
#include "test_data.h"

#include <gtest/gtest.h>

using namespace lumedra;
using namespace lumedra::testdata;
using namespace Qt::Literals::StringLiterals;
using T = PressupostoTipo;

TEST(VisaoGeral, YearWithoutLines)
{
    Cliente c;
    c.nome = u"Loja"_s;
    // Options are set by designated fields; only the reference month is given here.
    const VisaoGeralFiguras f = visaoGeralFiguras(c, 2026, {.mes = 3}, AppLang::pt, true);
    EXPECT_EQ(f.titulo, u"Loja • 2026 • Visão Geral"_s);
    QStringList destaques;
    for (const LinhaValor &l : f.destaques)
        destaques << l.valor;
    // The two money highlights use the €-prefixed form with a point, the third a comma percentage,
    // and ratios with no value show a dash.
    EXPECT_EQ(destaques, (QStringList{u"€ 0.00"_s, u"€ 0.00"_s, u"0,00%"_s, u"—"_s, u"—"_s, u"—"_s}));
    EXPECT_FALSE(f.n.roiPct);
    EXPECT_FALSE(f.n.roePct);
    EXPECT_FALSE(f.n.giroAtivo);
    EXPECT_FALSE(f.n.crescimentoYoYPct);
    // The table has one row per month from January through the reference month.
    ASSERT_EQ(f.tabela.size(), 3);
    for (const VisaoGeralLinhaMes &r : f.tabela) {
        EXPECT_EQ(r.pontos, 3); // revenue 2 + gross margin 1
        EXPECT_EQ(r.estadoTexto, u"Atenção"_s);
    }
    EXPECT_EQ(f.tabela[2].mesTexto, u"03"_s);
    // Viewing left empty months of this year and the previous one.
    EXPECT_EQ(c.pressupostosPorAnoMes.value(2025)->size(), 3);
    EXPECT_EQ(c.pressupostosPorAnoMes.value(2026)->size(), 3);
}

TEST(VisaoGeral, FiguresOfAYear)
{
    Cliente c;
    c.pessoalPorAno[2026].append(staff(u"a"_s, 2026, 1, 1000));
    c.pessoalPorAno[2026][0].projetosPorMes.insert({2026, 2}, 4);
    line(c, 2026, 1, T::receita, 10000);
    line(c, 2026, 2, T::outroProveito, 2000);
    line(c, 2026, 1, T::mercadorias, 3000);
    line(c, 2026, 1, T::fse, 1000);
    line(c, 2026, 2, T::outroGasto, 400);
    line(c, 2026, 2, T::depreciacao, 100);
    line(c, 2026, 1, T::recebimentoClientes, 8000);
    line(c, 2026, 2, T::dividaFornecedores, 2000);
    line(c, 2026, 2, T::pagamentoFornecedores, 500);
    line(c, 2026, 1, T::ativo, 1500);
    line(c, 2026, 1, T::ativoFinanceiro, 700); // January's balance: not the reference month's
    line(c, 2026, 2, T::ativoFinanceiro, 900);
    line(c, 2026, 1, T::financiamentoEntrada, 1000);
    line(c, 2025, 1, T::receita, 8000);

    // Half of fse counts as variable and none of the other costs, so variable costs are goods 3000
    // + 50% of 1000.
    const VisaoGeralNumeros n = visaoGeralNumeros(c, 2026, {.mes = 2, .pctFseVariavel = 50, .pctOutrosVariavel = 0});
    const double P = pessoalYTD(c, 2026, 2);
    // Revenue is sales 10000 plus other income 2000.
    const double R = 12000;
    EXPECT_DOUBLE_EQ(n.receita, R);
    // (12000 − 3000) / 12000 = 75%.
    EXPECT_DOUBLE_EQ(n.margemBrutaPct, 75.0);
    // Depreciation stays out of EBITDA and is taken off only in the net result.
    EXPECT_NEAR(n.ebitda, R - (3000 + 1000 + 400 + P), 1e-9);
    EXPECT_NEAR(n.resultadoLiquido, n.ebitda - 100, 1e-9);
    EXPECT_DOUBLE_EQ(n.custosVariaveis, 3000 + 500);
    EXPECT_DOUBLE_EQ(n.margemContribuicao, (R - 3500) / R);
    // Fixed costs are all costs, depreciation included, minus the variable part.
    EXPECT_NEAR(n.custosFixos, 3000 + 1000 + 400 + P + 100 - 3500, 1e-9);
    ASSERT_TRUE(n.breakEven);
    EXPECT_NEAR(*n.breakEven, n.custosFixos / n.margemContribuicao, 1e-9);
    // Receivables are revenue 12000 minus receipts 8000, and payables are the debt of 2000 minus
    // 500 paid.
    EXPECT_DOUBLE_EQ(n.contasReceber, 4000);
    EXPECT_DOUBLE_EQ(n.contasPagar, 1500);
    EXPECT_DOUBLE_EQ(n.emprestimos, 1000);
    EXPECT_DOUBLE_EQ(n.ativosFinanceiros, 900);
    // Cash is receipts minus supplier payments, asset purchases and staff, plus financing; unpaid
    // costs do not reduce it.
    const double caixa = 8000 - 500 - 1500 + 1000 - P;
    EXPECT_NEAR(n.caixa, caixa, 1e-9);
    ASSERT_TRUE(n.liquidezCorrente);
    EXPECT_NEAR(*n.liquidezCorrente, (caixa + 4000 + 900) / 1500, 1e-9);
    EXPECT_NEAR(n.ativoTotal, 1500 + caixa + 4000 + 900, 1e-9);
    // Equity is total assets minus payables 1500 and loans 1000.
    EXPECT_NEAR(n.capitalProprio, n.ativoTotal - 2500, 1e-9);
    EXPECT_NEAR(*n.debtEquity, 2500 / n.capitalProprio, 1e-9);
    // Growth is measured against last year's revenue to the same month: 8000 gives 50%.
    EXPECT_NEAR(*n.crescimentoYoYPct, (R - 8000) / 8000 * 100, 1e-9);
    // The four projects set in February divide the revenue into the average ticket.
    EXPECT_DOUBLE_EQ(*n.ticketMedio, R / 4);
    EXPECT_DOUBLE_EQ(*n.receitaPorFte, R);
    // Operating cash flow leaves out the asset purchase and the financing.
    EXPECT_NEAR(n.fluxoCaixaOperacional, 8000 - 500 - P, 1e-9);

    const VisaoGeralFiguras f = visaoGeralFiguras(c, 2026, {.mes = 2}, AppLang::en, false);
    // With false as the last argument no month table is built.
    EXPECT_TRUE(f.tabela.isEmpty());
    EXPECT_EQ(f.comparativo.linhas[2].label, u"\"Is the sales team efficient?\""_s);
    EXPECT_EQ(f.comparativo.linhas[2].valor, fmtEurPrefixed(R) + u" / FTE"_s);
    EXPECT_EQ(f.comparativo.linhas[1].valor, u"CM "_s + fmtPct(n.margemContribuicao * 100));
    EXPECT_TRUE(f.comparativo.linhas[4].valor.startsWith(u"ROE "_s));
}

TEST(VisaoGeral, AbsentRatiosAndGrowth)
{
    Cliente c;
    line(c, 2026, 1, T::receita, 100);
    line(c, 2026, 1, T::mercadorias, 150);  // CMV ≥ R: contribution ≤ 0
    // Last year's revenue of 0 leaves growth empty instead of dividing by zero.
    line(c, 2025, 1, T::receita, 0);        // previous year revenue of 0
    const VisaoGeralFiguras f = visaoGeralFiguras(c, 2026, {.mes = 1, .pctFseVariavel = 100, .pctOutrosVariavel = 100},
                                                  AppLang::pt, false);
    EXPECT_FALSE(f.n.breakEven);
    EXPECT_EQ(f.destaques[4].valor, u"—"_s);
    EXPECT_FALSE(f.n.crescimentoYoYPct);
    // Without staff there is no revenue per FTE.
    EXPECT_FALSE(f.n.receitaPorFte);
    EXPECT_EQ(f.comparativo.linhas[0].valor, u"—"_s); // no payables: no current ratio

    Cliente negativo;
    line(negativo, 2026, 1, T::receita, 100);
    line(negativo, 2025, 1, T::outroProveito, -50); // negative previous revenue: no growth shown
    EXPECT_FALSE(visaoGeralNumeros(negativo, 2026, {.mes = 1}).crescimentoYoYPct);
}

TEST(VisaoGeral, MonthTablePointsAndStatus)
{
    struct Case
    {
        const char *what;
        double receita, ebitda, caixa, margem;
        std::optional<double> liquidez;
        int pontos;
        EstadoMes estado;
    };
    // Points add up per rule: no revenue gives 3, a thin margin 1, a ratio below 1.2 gives 1 and
    // below 1 gives 2, and a negative EBITDA and cash give 4 together, so "everything" is 3 + 4 +
    // 2 = 9. States follow the total: 0 or 1 is ok, 2 or 3 needs attention, 4 and up is risk.
    const Case cases[] = {
        {"healthy", 100, 10, 10, 50, 2.0, 0, EstadoMes::ok},
        {"thin margin", 100, 10, 10, 10, std::nullopt, 1, EstadoMes::ok},
        {"ratio just under 1.2", 100, 10, 10, 50, 1.1, 1, EstadoMes::ok},
        {"ratio at 1.2", 100, 10, 10, 50, 1.2, 0, EstadoMes::ok},
        {"ratio below 1", 100, 10, 10, 50, 0.9, 2, EstadoMes::atencao},
        {"no revenue", 0, 0, 0, 0, std::nullopt, 3, EstadoMes::atencao},
        {"losing cash", 100, -1, -1, 50, std::nullopt, 4, EstadoMes::risco},
        {"everything", 0, -1, -1, 0, 0.5, 9, EstadoMes::risco},
    };
    for (const Case &k : cases) {
        const int p = pontosSemaforoMes(k.receita, k.ebitda, k.caixa, k.margem, k.liquidez);
        EXPECT_EQ(p, k.pontos) << k.what;
        EXPECT_EQ(estadoMes(p), k.estado) << k.what;
    }
    EXPECT_EQ(estadoMesTexto(EstadoMes::risco, AppLang::en), u"Risk"_s);

    // Each row uses its own month's financial assets.
    Cliente c;
    line(c, 2026, 1, T::dividaFornecedores, 1000);
    line(c, 2026, 1, T::ativoFinanceiro, 500);
    line(c, 2026, 2, T::ativoFinanceiro, 2000);
    // January's payables of 1000 carry into February, while each month uses its own financial
    // assets: 500 / 1000 and 2000 / 1000.
    EXPECT_DOUBLE_EQ(*visaoGeralLinhaMes(c, 2026, 1, AppLang::pt).liquidezCorrente, 0.5);
    EXPECT_DOUBLE_EQ(*visaoGeralLinhaMes(c, 2026, 2, AppLang::pt).liquidezCorrente, 2.0);
}

TEST(VisaoGeral, PercentFieldsAndFormats)
{
    struct Case
    {
        QString texto;
        double expected;
    };
    // Values above 100 are cut to 100, and empty or non-numeric text reads as 0.
    const Case cases[] = {{u"150"_s, 100}, {u""_s, 0}, {u"abc"_s, 0}, {u"35"_s, 35}, {u"0"_s, 0}};
    for (const Case &k : cases)
        EXPECT_DOUBLE_EQ(percentagemDoCampo(k.texto), k.expected) << k.texto.toStdString();
    EXPECT_EQ(textoCampoPercentagem(50), u"50"_s);
    // Ratios print with two decimals, and an empty optional prints a dash.
    EXPECT_EQ(fmtRacio(1.254), u"1.25"_s);
    EXPECT_EQ(fmtRacio(std::nullopt), u"—"_s);
}
