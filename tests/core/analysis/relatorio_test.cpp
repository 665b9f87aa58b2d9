// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/analysis/relatorio_digital.h"
#include "core/analysis/relatorio_texto.h"

#include "analysis_builders.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace lumedra;
using namespace lumedra::testing;
using T = PressupostoTipo;

namespace {

// Splits on '\n' only, so a text that ends with a newline gives a trailing empty entry; the tests
// read report lines by fixed index from this list.
QStringList linhas(const QString &texto)
{
    return texto.split(u'\n');
}

// A copy: the list is often a temporary of the calling line.
RelatorioTile tile(const QList<RelatorioTile> &tiles, const QString &chave)
{
    // Returns the first tile whose chave matches; with no match it records a non-fatal failure and
    // returns a default tile, so the test goes on to its later checks instead of stopping.
    for (const auto &t : tiles) {
        if (t.chave == chave)
            return t;
    }
    ADD_FAILURE() << "no tile " << chave.toStdString();
    return {};
}

} // namespace

// Each row but the first changes one input from a base that scores 0 (liquidity 2, margin 10,
// every other input 0), so each row pins one threshold of riscoScore and the points add up per
// indicator.
TEST(RelatorioRisco, ScoreTableAndLevels)
{
    struct Case {
        double dso, fluxo, de, liquidez, margem, runway;
        int score;
    };
    // A liquidity of exactly 0 scores 20, less than the 25 of 0.5, so a zero ratio is treated
    // apart from a low one. The last row adds up as DSO 12 + cash flow 4 + debt/equity 15 +
    // liquidity 25 + margin 20 + runway 15 = 91; a runway of 0 scores nothing, while 2.9 scores
    // 15.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 32},          // no data: 20 + 12
        {0, 0, 0, 0.5, 10, 0, 25},
        {0, 0, 0, 1.0, 10, 0, 15},
        {0, 0, 0, 1.2, 10, 0, 5},
        {0, 0, 0, 2.0, 10, 0, 0},
        {0, 0, 2.51, 2, 10, 0, 15},
        {0, 0, 2.5, 2, 10, 0, 8},
        {0, 0, 1.5, 2, 10, 0, 0},
        {0, 0, 0, 2, -0.1, 0, 20},
        {0, 0, 0, 2, 3.9, 0, 12},
        {0, 0, 0, 2, 7.9, 0, 6},
        {0, 0, 0, 2, 8, 0, 0},
        {0, 0, 0, 2, 10, 2.9, 15},
        {0, 0, 0, 2, 10, 3, 8},
        {0, 0, 0, 2, 10, 6, 0},
        {90, 0, 0, 2, 10, 0, 12},
        {89.9, 0, 0, 2, 10, 0, 6},
        {59.9, 0, 0, 2, 10, 0, 0},
        {0, -0.01, 0, 2, 10, 0, 4},
        {95, -1, 3, 0.5, -1, 1, 91}, // the maximum
    };
    // The failure message prints only some of the inputs, so a failing row is found by these four
    // values.
    for (const Case &c : cases)
        EXPECT_EQ(relatorio::riscoScore(c.dso, c.fluxo, c.de, c.liquidez, c.margem, c.runway), c.score)
            << c.dso << ' ' << c.liquidez << ' ' << c.margem << ' ' << c.runway;

    // Pairs sit on each band edge: 25 and below is Baixo, 26 to 50 Médio, 51 to 75 Alto, 76 and
    // above Crítico.
    const std::pair<int, QString> niveis[] = {{25, u"Baixo"_s}, {26, u"Médio"_s}, {50, u"Médio"_s},
                                              {51, u"Alto"_s},  {75, u"Alto"_s},  {76, u"Crítico"_s}};
    for (const auto &[score, nivel] : niveis)
        EXPECT_EQ(relatorio::riscoNivel(score, AppLang::pt), nivel);
    // Only one English label is checked; the bands are the same for both languages.
    EXPECT_EQ(relatorio::riscoNivel(91, AppLang::en), u"Critical"_s);
}

TEST(Relatorio, NoLinesGivesScore32AndAnAllZeroText)
{
    Cliente c;
    c.nome = u"Vazio"_s;
    c.nif = u"500000000"_s;
    c.anos = {2026};
    const RelatorioFiguras f = relatorio::calcularFiguras(c, 2026, 3);
    EXPECT_EQ(f.riscoScore, 32);
    EXPECT_EQ(f.liquidezCorrente, 0);
    // The report creates nothing in the client's map.
    EXPECT_TRUE(c.pressupostosPorAnoMes.isEmpty());

    // Request time and emission time are given apart, one minute here, and come out as two
    // separate header lines.
    const QString texto = relatorio::buildReportText(c, 2026, 3, horaFixa(), horaFixa().addSecs(60), AppLang::pt);
    const QStringList l = linhas(texto);
    // Header lines are read by fixed index, so adding or removing a line in the report header
    // shifts every later index in this test.
    EXPECT_EQ(l[0], u"LUMEDRA — RELATÓRIO DIGITAL"_s);
    EXPECT_EQ(l[1], u"Vazio • NIF 500000000 • Ano 2026 • Referência 2026-03"_s);
    EXPECT_EQ(l[2], u"Pedido do relatório: 2026-03-05 09:07"_s);
    EXPECT_EQ(l[3], u"Emitido em: 2026-03-05 09:08"_s);
    // Money uses a comma decimal and a trailing €, while the percentage in brackets uses a point.
    EXPECT_EQ(l[6], u"- Receita: Mês 0,00 € | Acum. 0,00 €"_s);
    EXPECT_EQ(l[7], u"- EBITDA: Mês 0,00 € (0.0%) | Acum. 0,00 € (0.0%)"_s);
    EXPECT_EQ(l[10], u"- Funcionários ativos: —"_s);
    // With no burn the line ends in a space after the dash, and contains() needs that exact text.
    EXPECT_TRUE(l.contains(u"- Cash Burn Rate: — "_s));
    EXPECT_TRUE(l.contains(u"- Liquidez Corrente: 0.00"_s));
    EXPECT_TRUE(l.contains(u"- ROE (aprox.): —"_s));
    // indexOf gives -1 when the heading is missing, so the assert stops the test before l[s5 + 1]
    // would be read.
    const qsizetype s5 = l.indexOf(u"5) Resumo e Feedback"_s);
    ASSERT_GT(s5, 0);
    EXPECT_EQ(l[s5 + 1], u"Pontos positivos:"_s);
    // A zero cash average counts as not burning, so even an empty client gets this positive point
    // and then a blank line.
    EXPECT_EQ(l[s5 + 2], u"  • Caixa operacional não está a queimar (média recente ≥ 0)."_s);
    EXPECT_EQ(l[s5 + 3], QString());
    EXPECT_TRUE(texto.endsWith(u"registo de faturas/extratos.\n"_s));
    // Lower-case "score" never appears in the text report.
    EXPECT_FALSE(texto.contains(u"score"_s));
}

TEST(Relatorio, EnglishSwitchesPairsButKeepsSharedWords)
{
    Cliente c;
    c.nome = u"Acme"_s;
    c.anos = {2026};
    // Revenue does not enter cash: the cash flow is receipts 100 − payments 400 = −300, so the
    // burn is 300 and there is no cash to give a runway.
    linha(c, 2026, 1, T::receita, 1000);
    linha(c, 2026, 1, T::pagamentoOutros, 400);
    linha(c, 2026, 1, T::recebimentoClientes, 100);
    const QStringList l = linhas(relatorio::buildReportText(c, 2026, 1, horaFixa(), horaFixa(), AppLang::en));
    EXPECT_EQ(l[0], u"LUMEDRA — DIGITAL REPORT"_s);
    // An empty NIF still prints its label, leaving two spaces before the bullet.
    EXPECT_EQ(l[1], u"Acme • NIF  • Year 2026 • Reference 2026-01"_s);
    EXPECT_TRUE(l.contains(u"- Cashflow: Month -300,00 € | Cash (YTD) -300,00 €"_s));
    // Burning with no cash: the runway part is there, at 0.
    EXPECT_TRUE(l.contains(u"- Cash Burn Rate: 300,00 € | Runway ≈ 0.0 months"_s));
    // With January the only month, the 3-month average equals that month's −300.
    EXPECT_TRUE(l.contains(u"- Forecast (6 months): 3-month average = -300,00 €"_s));
    EXPECT_TRUE(l.contains(u"  • Cash burn (3-month avg) ≈ 300,00 €/month."_s));
}

TEST(Relatorio, JanuaryHasNoChangeLinesAndMonthStaffIsTheYearToDate)
{
    Cliente c;
    c.anos = {2026};
    c.pessoalPorAno[2026] = {funcionario(u"a"_s, 1200, 2026, 1)};
    linha(c, 2026, 1, T::receita, 5000);
    linha(c, 2026, 2, T::receita, 4000);
    const RelatorioFiguras jan = relatorio::calcularFiguras(c, 2026, 1);
    // In January the month's staff cost is the same as the year-to-date cost through January.
    EXPECT_DOUBLE_EQ(jan.pessoalMes, pessoalYTD(c, 2026, 1));
    // receitaMesAnterior is empty in January, which is why neither tile gets a change line.
    EXPECT_FALSE(jan.receitaMesAnterior);
    const auto tiles = relatorio::painelIndicadores(jan, AppLang::pt);
    EXPECT_TRUE(tile(tiles, u"receita"_s).variacao.isEmpty());
    EXPECT_TRUE(tile(tiles, u"ebitda"_s).variacao.isEmpty());

    const RelatorioFiguras fev = relatorio::calcularFiguras(c, 2026, 2);
    const auto t2 = relatorio::painelIndicadores(fev, AppLang::pt);
    // The change is 4000 − 5000 = −1000, and −1000 / 5000 gives −20.0%; thousands are split by a
    // space.
    EXPECT_EQ(tile(t2, u"receita"_s).variacao, u"-1 000,00 € • -20.0%"_s);
    // A fall in revenue sets warn and leaves good unset.
    EXPECT_TRUE(tile(t2, u"receita"_s).warn);
    EXPECT_FALSE(tile(t2, u"receita"_s).good);
    // EBITDA falls by the same 1000 as revenue, and 1000 / 3253.50 ≈ 30.7%.
    EXPECT_EQ(tile(t2, u"ebitda"_s).variacao, u"-1 000,00 € • -30.7%"_s); // 3253.50 → 2253.50
    // The subtitle holds the year-to-date revenue, 5000 + 4000.
    EXPECT_EQ(tile(t2, u"receita"_s).subtitulo, u"Acum.: 9 000,00 €"_s);
}

TEST(Relatorio, BreakEvenNotApplicableWhenGoodsCostAtLeastRevenue)
{
    Cliente c;
    c.anos = {2026};
    // Goods of 150 against revenue of 100 leave a contribution margin below zero.
    linha(c, 2026, 1, T::receita, 100);
    linha(c, 2026, 1, T::mercadorias, 150);
    const RelatorioFiguras f = relatorio::calcularFiguras(c, 2026, 1);
    EXPECT_FALSE(f.breakEvenAplicavel);
    const RelatorioBreakEven b = relatorio::breakEvenCard(f, AppLang::pt);
    EXPECT_EQ(b.valor, u"—"_s);
    // With no break-even the progress bar is 0 and the value is a dash.
    EXPECT_EQ(b.progresso, 0);
    EXPECT_EQ(b.texto, u"Break-even não aplicável: margem de contribuição ≤ 0 (CMVMC ≥ receita)."_s);
    const auto rows = relatorio::tabelaMeses(c, 2026, horaFixa());
    ASSERT_EQ(rows.size(), 1); // the last month with lines
    // The last cell is the level label; in Portuguese the sixth cell shows a dash for this month.
    EXPECT_EQ(relatorio::tabelaCelulas(rows[0], AppLang::en).last(), u"Risk"_s);
    EXPECT_EQ(relatorio::tabelaCelulas(rows[0], AppLang::pt)[5], u"—"_s);

    // Lines append to January, which now has revenue 200, goods 150 and fse 10: (200 − 150) / 200
    // gives the margin, fse is counted as fixed so 10 / 0.25 gives the break-even, and 200 / 40
    // gives the coverage before the clamp.
    linha(c, 2026, 1, T::fse, 10);
    linha(c, 2026, 1, T::receita, 100); // g = 0.25, break-even 40, coverage 2 (clamped from 5)
    const RelatorioFiguras g = relatorio::calcularFiguras(c, 2026, 1);
    EXPECT_DOUBLE_EQ(g.breakEven, 40);
    EXPECT_DOUBLE_EQ(g.cobertura, 2);
    EXPECT_EQ(relatorio::breakEvenCard(g, AppLang::en).texto, u"Above break-even (≥ 100%)."_s);
    // Progress is capped at 1 once coverage reaches 100%, here with coverage 2.
    EXPECT_EQ(relatorio::breakEvenCard(g, AppLang::en).progresso, 1);
}

TEST(Relatorio, NoPayablesMeansCurrentRatioZeroWithoutFlagOrText)
{
    Cliente c;
    c.anos = {2026};
    linha(c, 2026, 1, T::receita, 1000);
    linha(c, 2026, 1, T::recebimentoClientes, 1000);
    const RelatorioFiguras f = relatorio::calcularFiguras(c, 2026, 1);
    // With no payables the current ratio is 0 rather than a division by zero.
    EXPECT_EQ(f.liquidezCorrente, 0);
    const RelatorioTile &t = tile(relatorio::painelIndicadores(f, AppLang::pt), u"liquidez"_s);
    EXPECT_EQ(t.valor, u"0.00"_s);
    // The zero ratio tile carries none of the three flags.
    EXPECT_FALSE(t.good || t.warn || t.danger);
    const RelatorioListas pag = relatorio::listasPagina(f, AppLang::pt);
    const RelatorioListas txt = relatorio::listasTexto(f, AppLang::pt);
    // Both the page lists and the text lists are searched, and no line may mention liquidity.
    for (const QStringList *l : {&pag.positivos, &pag.riscos, &pag.conselhos, &txt.positivos, &txt.riscos,
                                 &txt.conselhos}) {
        for (const QString &s : *l)
            EXPECT_FALSE(s.contains(u"Liquidez"_s)) << s.toStdString();
    }
    // 20 for the ratio, nothing else: margin 100 %, no burn, DSO 0.
    EXPECT_EQ(f.riscoScore, 20);
    // The score shows up in the page's positive points in the form "score N/100".
    EXPECT_TRUE(pag.positivos.contains(u"Risco global baixo (score 20/100)."_s));
}

TEST(Relatorio, EmptyMonthIsSkippedByThePageAverageButCountsInTheTable)
{
    Cliente c;
    c.anos = {2026};
    linha(c, 2026, 1, T::recebimentoClientes, 100);
    // February exists in the map but has no lines.
    pressupostosMes(c, 2026, 2); // viewed but empty
    linha(c, 2026, 3, T::pagamentoOutros, 400);
    const RelatorioFiguras f = relatorio::calcularFiguras(c, 2026, 3);
    // The page average skips the empty month: (100 − 400) / 2 = −150, so the burn is 150.
    EXPECT_DOUBLE_EQ(f.mediaCaixa3m, -150);
    EXPECT_DOUBLE_EQ(f.burn, 150);
    EXPECT_EQ(f.runway, 0); // cash −300 is not positive

    const auto rows = relatorio::tabelaMeses(c, 2026, horaFixa());
    ASSERT_EQ(rows.size(), 3);
    // The empty February carries January's year-to-date cash of 100 forward.
    EXPECT_DOUBLE_EQ(rows[1].caixaYtd, 100);
    // March's year-to-date cash is 100 − 400.
    EXPECT_DOUBLE_EQ(rows[2].caixaYtd, -300);
    ASSERT_TRUE(rows[2].runway);
    // The table divides over three months, empty one included: (100 + 0 − 400) / 3 = −100, a burn
    // of 100, and −300 / 100 gives −3. A negative runway is kept here, while the page gives 0.
    EXPECT_DOUBLE_EQ(*rows[2].runway, -3); // burn 100 over three months
    // January's cash flow is positive, so it has no burn and no runway.
    EXPECT_FALSE(rows[0].runway);
    EXPECT_EQ(rows[2].nivel, 2);
}

TEST(Relatorio, MonthTableLevels)
{
    // Each row: revenue, goods, external services for months 1..n, and the expected level.
    struct Case {
        // Revenue, goods and external services for the single month, with the level the table
        // should give.
        double receita, cmv, fse;
        int nivel;
    };
    // Level 0 needs both enough coverage and margin: a 4% margin with coverage about 1.09 passes,
    // while 0.5% drops to 1.
    const Case cases[] = {
        {0, 0, 0, 2},        // no revenue
        {1000, 0, 0, 2},     // margin 100 %, but break-even 0 gives coverage 0
        {1000, 500, 100, 0}, // coverage 5 → clamped 2, margin 40 %
        {1000, 500, 495, 1}, // margin 0.5 %
        {1000, 500, 460, 0}, // coverage 1000 / 920 ≈ 1.09, margin 4 %
        {1000, 500, 520, 2}, // coverage below 0.9 (and a loss)
    };
    for (const Case &k : cases) {
        // Each case gets a new client, so lines do not pile up between rows.
        Cliente c;
        c.anos = {2026};
        linha(c, 2026, 1, T::receita, k.receita);
        linha(c, 2026, 1, T::mercadorias, k.cmv);
        linha(c, 2026, 1, T::fse, k.fse);
        const auto rows = relatorio::tabelaMeses(c, 2026, horaFixa());
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].nivel, k.nivel) << k.receita << ' ' << k.cmv << ' ' << k.fse;
    }
}

TEST(Relatorio, NegativeEquityKeepsTheSignOfTheReturn)
{
    Cliente c;
    c.anos = {2026};
    // Revenue of 500 against supplier debt of 1000 gives equity of 500 − 1000 = −500.
    linha(c, 2026, 1, T::receita, 500);
    linha(c, 2026, 1, T::dividaFornecedores, 1000);
    const RelatorioFiguras f = relatorio::calcularFiguras(c, 2026, 1);
    EXPECT_DOUBLE_EQ(f.capitalProprio, -500);
    // Debt over capital is 0 when equity is negative.
    EXPECT_EQ(f.dividaCapital, 0);
    const QStringList l = linhas(relatorio::buildReportText(c, 2026, 1, horaFixa(), horaFixa(), AppLang::pt));
    // 500 / −500 keeps its sign and prints −100.0%.
    EXPECT_TRUE(l.contains(u"- ROE (aprox.): -100.0%"_s));
}

TEST(Relatorio, PeopleTilesAndHeadcount)
{
    Cliente c;
    c.anos = {2026};
    // Employee "c" joins in June, so only "a" and "b" are active in February: one in January and
    // two in February give an average of 1.5.
    c.pessoalPorAno[2025] = {funcionario(u"a"_s, 1200, 2025, 3)};
    c.pessoalPorAno[2026] = {funcionario(u"a"_s, 1200, 2025, 3), funcionario(u"b"_s, 1200, 2026, 2),
                             funcionario(u"c"_s, 1200, 2026, 6)};
    linha(c, 2026, 2, T::receita, 10000);
    const RelatorioFiguras f = relatorio::calcularFiguras(c, 2026, 2);
    EXPECT_EQ(f.headcount, 2);
    EXPECT_DOUBLE_EQ(f.headcountMedio, 1.5);
    EXPECT_DOUBLE_EQ(f.pessoalMes, 2 * 1746.5);
    const auto t = relatorio::painelPessoas(f, AppLang::en);
    EXPECT_EQ(tile(t, u"ativos"_s).valor, u"2"_s);
    // The English subtitle uses the YTD label, and the headcount average has one decimal.
    EXPECT_EQ(tile(t, u"ativos"_s).subtitulo, u"YTD avg: 1.5"_s);
    EXPECT_EQ(tile(t, u"custoFunc"_s).valor, u"1 746,50 €"_s);
    // revenue/employee 5000 ≥ 2.5 × 1746.5
    EXPECT_TRUE(tile(t, u"receitaFunc"_s).good);
    EXPECT_EQ(tile(t, u"custoFunc"_s).subtitulo, u"YTD avg: 1 746,50 €"_s); // 3 × 1746.5 / (2 × 1.5)
    const QStringList l = linhas(relatorio::buildReportText(c, 2026, 2, horaFixa(), horaFixa(), AppLang::pt));
    // The text report shows the same headcount on its fixed people line.
    EXPECT_EQ(l[10], u"- Funcionários ativos: 2"_s);

    // A client with no staff and no years shows dashes; the headcount tile warns, but the cost
    // tile is not marked as danger.
    Cliente vazio;
    const auto tv = relatorio::painelPessoas(relatorio::calcularFiguras(vazio, 2026, 2), AppLang::pt);
    EXPECT_EQ(tile(tv, u"ativos"_s).valor, u"—"_s);
    EXPECT_TRUE(tile(tv, u"ativos"_s).warn);
    EXPECT_EQ(tile(tv, u"custoFunc"_s).valor, u"—"_s);
    EXPECT_EQ(tile(tv, u"custoFunc"_s).subtitulo, u"Média YTD: —"_s);
    EXPECT_FALSE(tile(tv, u"custoFunc"_s).danger);
}

TEST(Relatorio, DrillDownFiltersTheMonthsLines)
{
    Cliente c;
    c.anos = {2026};
    linha(c, 2026, 4, T::receita, 1500, u"Venda A"_s);
    linha(c, 2026, 4, T::fse, 200.5, u"Contabilidade"_s);
    linha(c, 2026, 4, T::receita, 300, u"Venda B"_s);
    // With no type filter every line of the month comes back in insertion order.
    const auto todas = relatorio::drillDown(c, 2026, 4, std::nullopt);
    ASSERT_EQ(todas.size(), 3);
    EXPECT_EQ(todas[1].descricao, u"Contabilidade"_s);
    // The detail joins the type name and the first day of the month.
    EXPECT_EQ(todas[1].detalhe, u"fse • 2026-04-01"_s);
    EXPECT_EQ(todas[1].valor, u"200,50 €"_s);
    // Filtering by type keeps the lines' order.
    const auto receitas = relatorio::drillDown(c, 2026, 4, T::receita);
    ASSERT_EQ(receitas.size(), 2);
    EXPECT_EQ(receitas[1].descricao, u"Venda B"_s);
    // A month with no entry gives an empty list and, as checked next, adds no month to the map.
    EXPECT_TRUE(relatorio::drillDown(c, 2026, 5, std::nullopt).isEmpty());
    EXPECT_FALSE(c.pressupostosPorAnoMes.value(2026)->contains(5));
}

TEST(Relatorio, Formats)
{
    // NaN prints as a dash instead of a number.
    EXPECT_EQ(relatorio::moeda(std::nan("")), u"—"_s);
    // A zero change gets a plus sign.
    EXPECT_EQ(relatorio::variacaoMoeda(0), u"+0,00 €"_s);
    EXPECT_EQ(relatorio::variacaoMoeda(-5), u"-5,00 €"_s);
    EXPECT_EQ(relatorio::variacaoPercentagem(12.45), u"+12.4%"_s); // 12.45 is stored just below
    // −3.25 is exact in binary and prints as −3.3.
    EXPECT_EQ(relatorio::percentagem(-3.25), u"-3.3%"_s);
}
