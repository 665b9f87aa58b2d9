// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/analysis/diagnostico.h"

#include "analysis_builders.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace lumedra;
using namespace lumedra::testing;
using T = PressupostoTipo;

namespace {

// A staff member costing 1746.50 a month: (1200 × 14/12) × 1.2475.
Funcionario membro1746(const QString &id, int entradaAno = 2025, int entradaMes = 1)
{
    // Defaults to joining in January 2025, before every 2026 month these tests read. The June
    // joiner test shows that the entry date decides whether the cost counts in the year-to-date
    // figures.
    return funcionario(id, 1200, entradaAno, entradaMes);
}

// March 2026 figures: EBITDA margin 16 %, current ratio 1.1, staff weight 50 %, runway 4, DSO 50.
Cliente clienteScore40()
{
    Cliente c;
    c.id = u"c40"_s;
    c.nome = u"Quarenta Lda"_s;
    c.anos = {2026};
    // One member through January to March gives a year-to-date staff cost of 3 × 1746.5 = 5239.5.
    // That is the p below.
    c.pessoalPorAno[2026] = {membro1746(u"a"_s)};
    const double p = 3 * 1746.5;
    // Revenue is twice the staff cost, so the staff weight is 5239.5 / 10479 = 50 %.
    const double r = 2 * p;
    // Receivables are set so that ar / r × 90 days, the three months to March at 30 days each,
    // gives a DSO of 50.
    const double ar = r * 50 / 90;
    const double recebido = r - ar;
    linha(c, 2026, 1, T::receita, r);
    // FSE takes everything but p and 16 % of revenue. So the EBITDA is r − fse − p = 0.16 r, a 16
    // % margin.
    linha(c, 2026, 1, T::fse, r - p - 0.16 * r);
    linha(c, 2026, 1, T::recebimentoClientes, recebido);
    // Operating flow is recebido − (recebido − p + 3000) − p = −3000 over three months. That is a
    // burn of 1000 a month. With 7000 of financing the cash is 4000, so the runway is 4000 / 1000
    // = 4.
    linha(c, 2026, 1, T::pagamentoOutros, recebido - p + 3000);
    linha(c, 2026, 1, T::financiamentoEntrada, 7000);
    // Supplier debt is sized so that (receivables + cash of 4000) / debt comes out at exactly 1.1
    // for the current ratio.
    linha(c, 2026, 1, T::dividaFornecedores, (ar + 4000) / 1.1);
    return c;
}

} // namespace

TEST(DiagnosticoScore, TableOfBoundaries)
{
    struct Case {
        std::optional<double> dso, liquidez, runway;
        double margem, peso;
        int score;
    };
    // Apart from the first and last rows, each row moves one figure away from an all-good
    // baseline: margin 15, weight 0, no optional ratios, score 100. The drop then isolates one
    // penalty. Margin costs 40 below 0, 20 below 10 and 10 below 15. Liquidity costs 20 below 1
    // and 10 below 1.2. Weight costs 30 above 60, 20 above 45 and 10 at 45. Runway costs 30 below
    // 3 and 15 below 6. DSO costs 25 above 60 and 15 above 45. The first row adds up as 100 − 10 −
    // 15 − 20 − 15 = 40.
    const Case cases[] = {
        {50, 1.1, 4, 16, 50, 40},
        {{}, {}, {}, 0, 0, 80},
        {{}, {}, {}, -0.01, 0, 60},
        {{}, {}, {}, 9.99, 0, 80},
        {{}, {}, {}, 10, 0, 90},
        {{}, {}, {}, 15, 0, 100},
        {{}, 0.99, {}, 15, 0, 80},
        {{}, 1.0, {}, 15, 0, 90},
        {{}, 1.2, {}, 15, 0, 100},
        {{}, {}, {}, 15, 60.01, 70},
        {{}, {}, {}, 15, 60, 80},
        {{}, {}, {}, 15, 45, 90},
        {{}, {}, {}, 15, 35, 100},
        {{}, {}, 2.99, 15, 0, 70},
        {{}, {}, 3, 15, 0, 85},
        {{}, {}, 6, 15, 0, 100},
        {{}, {}, -4, 15, 0, 70}, // negative cash while burning is the shortest runway
        {60.01, {}, {}, 15, 0, 75},
        {60, {}, {}, 15, 0, 85},
        {45, {}, {}, 15, 0, 100},
        {90, 0.5, 1, -5, 70, 0}, // 60 − 20 − 30 − 30 − 25 stops at 0
    };
    for (const Case &c : cases) {
        EXPECT_EQ(diagnostico::score(c.dso, c.liquidez, c.runway, c.margem, c.peso), c.score)
            << "margem " << c.margem << " peso " << c.peso;
    }
    // The global light is ok from 75, warn from 55 to 74, and risk below 55.
    EXPECT_EQ(diagnostico::semaforoGlobal(75), Semaforo::ok);
    EXPECT_EQ(diagnostico::semaforoGlobal(74), Semaforo::warn);
    EXPECT_EQ(diagnostico::semaforoGlobal(55), Semaforo::warn);
    EXPECT_EQ(diagnostico::semaforoGlobal(54), Semaforo::risk);
}

TEST(DiagnosticoScore, PillarThresholdsByBusinessType)
{
    DiagnosticoFiguras f;
    f.margemEbitdaPct = 16;
    f.liquidezCorrente = 1.1;
    f.runway = 4;
    f.dso = 50;
    f.pesoPessoalPct = 50;

    // The same figures read under three business types. Only the rentabilidade and pessoas
    // thresholds differ between types. Liquidity 1.1, runway 4 and DSO 50 come out warn in each
    // type checked.
    const auto s = diagnostico::pilares(f, DiagnosticoTipoNegocio::servicos);
    EXPECT_EQ(s.rentabilidade, Semaforo::warn); // 12 ≤ 16 < 18
    EXPECT_EQ(s.liquidez, Semaforo::warn);
    EXPECT_EQ(s.tesouraria, Semaforo::warn);
    EXPECT_EQ(s.cobrancas, Semaforo::warn);
    EXPECT_EQ(s.pessoas, Semaforo::ok); // 50 ≤ 55

    // In comercio a 16 % margin is already ok, but a 50 % staff weight is risk. The case table
    // below puts comercio's pessoas warn band at 35 and its ok value at 25.
    const auto c = diagnostico::pilares(f, DiagnosticoTipoNegocio::comercio);
    EXPECT_EQ(c.rentabilidade, Semaforo::ok);
    EXPECT_EQ(c.pessoas, Semaforo::risk);

    const auto i = diagnostico::pilares(f, DiagnosticoTipoNegocio::industria);
    EXPECT_EQ(i.rentabilidade, Semaforo::ok);
    EXPECT_EQ(i.pessoas, Semaforo::risk); // 50 > 45

    struct Case {
        DiagnosticoTipoNegocio tipo;
        double margem, peso;
        Semaforo rent, pessoas;
    };
    // Boundary rows per type. In servicos the margin is ok from 18, warn from 12 and risk below.
    // Its weight is ok up to 55, warn up to 65 and risk above. In comercio the margin warn starts
    // at 6. In industria the margin warn starts at 8, and a weight of 45 is warn while 35 is ok.
    const Case cases[] = {
        {DiagnosticoTipoNegocio::servicos, 18, 55, Semaforo::ok, Semaforo::ok},
        {DiagnosticoTipoNegocio::servicos, 11.99, 65, Semaforo::risk, Semaforo::warn},
        {DiagnosticoTipoNegocio::servicos, 12, 65.01, Semaforo::warn, Semaforo::risk},
        {DiagnosticoTipoNegocio::comercio, 6, 25, Semaforo::warn, Semaforo::ok},
        {DiagnosticoTipoNegocio::comercio, 5.99, 35, Semaforo::risk, Semaforo::warn},
        {DiagnosticoTipoNegocio::industria, 8, 45, Semaforo::warn, Semaforo::warn},
        {DiagnosticoTipoNegocio::industria, 7.99, 35, Semaforo::risk, Semaforo::ok},
    };
    for (const Case &k : cases) {
        // A default-built DiagnosticoFiguras leaves liquidity, runway and DSO empty, so only
        // margin and weight can move the pillars.
        DiagnosticoFiguras g;
        g.margemEbitdaPct = k.margem;
        g.pesoPessoalPct = k.peso;
        const auto p = diagnostico::pilares(g, k.tipo);
        EXPECT_EQ(p.rentabilidade, k.rent) << k.margem;
        EXPECT_EQ(p.pessoas, k.pessoas) << k.peso;
        // Absent ratios are never a problem.
        EXPECT_EQ(p.liquidez, Semaforo::ok);
        EXPECT_EQ(p.tesouraria, Semaforo::ok);
        EXPECT_EQ(p.cobrancas, Semaforo::ok);
    }
}

TEST(Diagnostico, ScoreFortyFromAClientAndItsComercioVariant)
{
    Cliente c = clienteScore40();
    // The fixture's March figures, read back through the full calculation, must reproduce the
    // inputs of the first row of the boundary table.
    const Diagnostico d = diagnostico::calcular(c, 2026, 3, DiagnosticoTipoNegocio::servicos);
    EXPECT_NEAR(d.fig.margemEbitdaPct, 16, 1e-9);
    EXPECT_NEAR(*d.fig.liquidezCorrente, 1.1, 1e-9);
    EXPECT_NEAR(d.fig.pesoPessoalPct, 50, 1e-9);
    EXPECT_NEAR(*d.fig.runway, 4, 1e-9);
    EXPECT_NEAR(*d.fig.dso, 50, 1e-9);
    EXPECT_EQ(d.score, 40);
    EXPECT_EQ(d.semaforo, Semaforo::risk);
    EXPECT_EQ(d.pilares.rentabilidade, Semaforo::warn);
    EXPECT_EQ(d.pilares.pessoas, Semaforo::ok);

    // Alerts come in pillar order: rentabilidade, liquidez, tesouraria, cobranças. Pessoas is ok
    // in servicos at 50 %, so it adds no alert.
    const QList<DiagnosticoAlerta> esperados = {
        {u"Margem EBITDA baixa: há espaço para otimizar custos/margens."_s, Semaforo::warn},
        {u"Liquidez apertada: reforçar caixa e reduzir necessidades de fundo de maneio."_s, Semaforo::warn},
        {u"Runway < 6 meses: priorizar tesouraria e margens."_s, Semaforo::warn},
        {u"Cobranças a melhorar: definir rotinas e prazos."_s, Semaforo::warn},
    };
    EXPECT_EQ(d.alertas, esperados);

    // The score ignores the business type and stays 40. Only the pillars, and so the alerts,
    // positives and plan, change with comercio.
    const Diagnostico k = diagnostico::calcular(c, 2026, 3, DiagnosticoTipoNegocio::comercio);
    EXPECT_EQ(k.score, 40);
    EXPECT_EQ(k.pilares.rentabilidade, Semaforo::ok);
    EXPECT_EQ(k.pilares.pessoas, Semaforo::risk);
    EXPECT_TRUE(k.positivos.contains(u"Rentabilidade saudável (margem EBITDA ≥ 15%)."_s));
    EXPECT_EQ(k.alertas.last().msg,
              u"Peso do pessoal demasiado alto: aumentar produtividade/receita ou ajustar estrutura."_s);
    // Pessoas not ok brings the productivity action in (the month has staff cost).
    EXPECT_TRUE(std::any_of(k.plano.begin(), k.plano.end(),
                            [](const DiagnosticoAcao &a) { return a.titulo.startsWith(u"Aumentar produtividade"_s); }));
}

TEST(Diagnostico, NoDataScoresEightyWithARentabilidadeRisk)
{
    Cliente c;
    c.nome = u"Vazio"_s;
    c.anos = {2026};
    // With no lines and no staff every total is 0. The optional ratios stay empty, so the only
    // penalty is the margin 0 falling below 10: 100 − 20 = 80.
    const Diagnostico d = diagnostico::calcular(c, 2026, 3, DiagnosticoTipoNegocio::servicos);
    EXPECT_EQ(d.fig.receitaYtd, 0);
    EXPECT_EQ(d.fig.margemEbitdaPct, 0);
    EXPECT_FALSE(d.fig.dso);
    EXPECT_FALSE(d.fig.liquidezCorrente);
    EXPECT_EQ(d.fig.burn, 0);
    EXPECT_FALSE(d.fig.runway);
    EXPECT_EQ(d.score, 80);
    EXPECT_EQ(d.semaforo, Semaforo::ok);
    EXPECT_EQ(d.pilares.rentabilidade, Semaforo::risk);
    ASSERT_EQ(d.alertas.size(), 1);
    EXPECT_EQ(d.alertas[0].msg, u"Margem EBITDA crítica: rever preços, CMVMC, FSE e pessoal."_s);
    EXPECT_EQ(d.alertas[0].sem, Semaforo::risk);
    // No candidate action qualifies because every base figure is 0, so the plan is empty.
    EXPECT_TRUE(d.plano.isEmpty());

    // With no plan the advice list takes the plan's place in the text.
    const QString texto = diagnostico::buildTextoDiagnostico(c.nome, d, horaFixa());
    EXPECT_TRUE(texto.contains(u"Resumo (Score: 80/100 • OK)\n"_s));
    EXPECT_TRUE(texto.contains(u"Plano de ação (Top)\n1) Atuar já: renegociar custos fixos"_s));
    EXPECT_TRUE(texto.contains(u"- RISCO: Margem EBITDA crítica"_s));
    // An absent current ratio is left out of the text rather than printed as zero.
    EXPECT_FALSE(texto.contains(u"Liquidez corrente:"_s));
    // Viewing leaves empty months behind (the creating accessors), which store nothing.
    ASSERT_TRUE(c.pressupostosPorAnoMes.value(2026));
    // The three entries are the months January to March, up to the reference month.
    EXPECT_EQ(c.pressupostosPorAnoMes.value(2026)->size(), 3);
}

TEST(Diagnostico, YearOnYearOnlyWhenThePreviousYearIsListed)
{
    Cliente c;
    c.nome = u"Anual"_s;
    c.anos = {2026};
    linha(c, 2025, 1, T::fse, 1000);
    linha(c, 2026, 1, T::receita, 1000);
    // The 2025 line exists, but 2025 is not in anos, so the previous year is ignored and no YoY
    // figure is produced.
    Diagnostico d = diagnostico::calcular(c, 2026, 1, DiagnosticoTipoNegocio::servicos);
    EXPECT_FALSE(d.fig.yoyEbitdaPct);
    EXPECT_FALSE(diagnostico::buildTextoDiagnostico(c.nome, d, horaFixa()).contains(u"YoY"_s));

    c.anos = {2025, 2026};
    d = diagnostico::calcular(c, 2026, 1, DiagnosticoTipoNegocio::servicos);
    // Divided by the signed previous value: −1 000 → +1 000 reads −200 %.
    EXPECT_DOUBLE_EQ(*d.fig.yoyEbitdaPct, -200);
    // A zero base does not divide by zero: growth from 0 to a positive value reads as 100 %.
    EXPECT_DOUBLE_EQ(*d.fig.yoyReceitaPct, 100); // from 0 to something
    EXPECT_DOUBLE_EQ(*d.fig.yoyCashflowPct, 0);  // 0 to 0
    const QString texto = diagnostico::buildTextoDiagnostico(c.nome, d, horaFixa());
    EXPECT_TRUE(texto.contains(u"Comparação YoY (YTD vs ano anterior)\n- Receita YTD: 100,0%\n"
                               u"- EBITDA YTD: -200,0%\n- Cashflow op. YTD: 0,0%\n\n"_s));
}

TEST(Diagnostico, JoiningInJuneCountsInMarchMonthButNotInYearToDate)
{
    Cliente c;
    c.anos = {2026};
    c.pessoalPorAno[2026] = {membro1746(u"j"_s, 2026, 6)};
    // The member joins in June 2026, yet the March month figure counts their cost. The
    // year-to-date totals for January to March do not.
    const DiagnosticoFiguras f = diagnostico::calcularFiguras(c, 2026, 3);
    EXPECT_DOUBLE_EQ(f.pessoalMes, 1746.5);
    EXPECT_DOUBLE_EQ(f.pessoalYtd, 0);
    EXPECT_DOUBLE_EQ(f.ebitdaMes, -1746.5);
    EXPECT_DOUBLE_EQ(f.ebitdaYtd, 0);
    EXPECT_EQ(f.fte, 1);
    // The burn uses the year's own list, so it burns although the YTD cash is 0.
    EXPECT_DOUBLE_EQ(f.burn, -1746.5);
    // With zero cash and a monthly burn of 1746.5, the runway is 0 / 1746.5 = 0.
    EXPECT_DOUBLE_EQ(*f.runway, 0);
}

TEST(Diagnostico, ActionPlanKeepsCandidateOrderOnEqualImpactAndWritesLines)
{
    Cliente c;
    c.anos = {2026};
    // The impacts are 10 % of 300, 5 % of 600 and 3 % of 1000, all 30. The order that results is
    // the order in which the candidates are built.
    linha(c, 2026, 2, T::fse, 300);          // 30
    linha(c, 2026, 2, T::mercadorias, 600);  // 30
    linha(c, 2026, 2, T::receita, 1000);     // 30
    linha(c, 2026, 2, T::recebimentoClientes, 1000); // DSO 0: no collections action
    const Diagnostico d = diagnostico::calcular(c, 2026, 2, DiagnosticoTipoNegocio::servicos);
    ASSERT_EQ(d.plano.size(), 3);
    EXPECT_TRUE(d.plano[0].titulo.startsWith(u"Reduzir FSE"_s));
    EXPECT_TRUE(d.plano[1].titulo.startsWith(u"Reduzir CMVMC"_s));
    EXPECT_TRUE(d.plano[2].titulo.startsWith(u"Ajustar preços"_s));
    // The plan line appends the impact in the moeda format, then the difficulty and the days,
    // separated by bullets.
    EXPECT_EQ(d.planoLinhas[0],
              u"Reduzir FSE em 10% (renegociar, cortar desperdícios). (Impacto ~ EBITDA: 30,00 €/mês • Baixa • 14 dias)"_s);
    // 6 000 of revenue over two months with 1 000 received: DSO 50 brings the collections
    // action in, and its impact is the largest.
    Cliente g = c;
    linha(g, 2026, 1, T::receita, 5000);
    const Diagnostico e = diagnostico::calcular(g, 2026, 2, DiagnosticoTipoNegocio::servicos);
    ASSERT_TRUE(e.fig.dso);
    EXPECT_DOUBLE_EQ(*e.fig.dso, 50);
    ASSERT_EQ(e.plano.size(), 4);
    EXPECT_EQ(e.plano[0].tipo, u"Caixa"_s);
    // Average monthly revenue 6000 / 2 = 3000, per day 3000 / 30 = 100, times 10 days = 1000. That
    // is larger than any cost action.
    EXPECT_DOUBLE_EQ(e.plano[0].impacto, 3000.0 / 30 * 10);
    EXPECT_TRUE(e.plano[1].titulo.startsWith(u"Reduzir FSE"_s));
}

TEST(Diagnostico, PlanIsLargestImpactFirstAndAtMostFive)
{
    Cliente c;
    c.anos = {2026};
    c.pessoalPorAno[2026] = {membro1746(u"a"_s)};
    // Nothing is received, so all 1000 sits in receivables. Over three months of 30 days that
    // gives a DSO of 1000 / 1000 × 90 = 90.
    linha(c, 2026, 3, T::receita, 1000);       // price 30, productivity 50, DSO 90 → 111.11
    linha(c, 2026, 3, T::fse, 100);            // 10
    linha(c, 2026, 3, T::mercadorias, 100);    // 5
    const Diagnostico d = diagnostico::calcular(c, 2026, 3, DiagnosticoTipoNegocio::servicos);
    ASSERT_TRUE(d.fig.runway); // negative cash while burning
    ASSERT_EQ(d.plano.size(), 5); // six candidates
    QList<double> impactos;
    for (const auto &a : d.plano)
        impactos << a.impacto;
    // The treasury plan takes 10 % of FSE plus the monthly staff cost: 0.1 × 1846.5 = 184.65.
    EXPECT_NEAR(impactos[0], 0.1 * (100 + 1746.5), 1e-9);
    // Collections: 1000 spread over three months, per day, times 10 days, which is 111.11.
    EXPECT_NEAR(impactos[1], 1000.0 / 3 / 30 * 10, 1e-9);
    EXPECT_NEAR(impactos[2], 50, 1e-9);
    EXPECT_NEAR(impactos[3], 30, 1e-9);
    EXPECT_NEAR(impactos[4], 10, 1e-9); // the CMVMC action (5) is the one left out
    EXPECT_EQ(d.plano[1].tipo, u"Caixa"_s);
}

TEST(Diagnostico, MonthTableRecomputesEachMonth)
{
    Cliente c = clienteScore40();
    // One row per month from January to the given month. The March row must match the single-month
    // diagnosis of the same client.
    const auto rows = diagnostico::tabelaMeses(c, 2026, 3);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2].score, 40);
    EXPECT_EQ(rows[2].semaforo, Semaforo::risk);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i].mes, i + 1);
        const Diagnostico d = diagnostico::calcular(c, 2026, i + 1, DiagnosticoTipoNegocio::servicos);
        EXPECT_EQ(rows[i].score, d.score);
        EXPECT_DOUBLE_EQ(rows[i].receitaYtd, d.fig.receitaYtd);
        EXPECT_DOUBLE_EQ(rows[i].lucroYtd, d.fig.lucroYtd);
        EXPECT_DOUBLE_EQ(rows[i].caixa, d.fig.caixa);
    }
}

TEST(Diagnostico, MonthTableEqualsTheRowByRowScoresAndLeavesTheSameEntries)
{
    // The table reads the year once; every row must still be what the month on its own gives,
    // and viewing must leave the same empty month entries (previous year included).
    const auto cliente = [](bool comAnterior) {
        Cliente c = clienteScore40();
        if (comAnterior)
            c.anos = {2025, 2026};
        // The 2025 list matters only for the previous-year figures, and those are only read when
        // 2025 is listed in anos.
        c.pessoalPorAno[2025] = {membro1746(u"a"_s, 2024, 3), membro1746(u"z"_s, 2025, 9)};
        Funcionario b = membro1746(u"b"_s, 2026, 6);
        b.comissoesPorMes.insert({2026, 7}, 333.3);
        FuncionarioFixosMensais o = b.fixosBase();
        o.precoBase = 2000.01;
        b.fixosPorMes.insert({2026, 8}, o);
        c.pessoalPorAno[2026].append(b);
        for (int m : {2, 3, 7, 11}) {
            linha(c, 2026, m, T::receita, 10000.1 * m + 0.07);
            linha(c, 2026, m, T::recebimentoClientes, 9000.3);
            linha(c, 2026, m, T::pagamentoFornecedores, 12000.9 + m);
            // Previous-year revenue sits one month later than the current year's. The YTD
            // comparisons therefore differ from month to month.
            linha(c, 2025, m + 1, T::receita, 5000.5);
        }
        return c;
    };
    for (bool comAnterior : {false, true}) {
        for (int n : {1, 4, 12}) {
            // Two fresh copies, because each way of viewing creates empty month entries. Sharing
            // one client would hide a difference in which entries are left behind.
            Cliente tabela = cliente(comAnterior);
            Cliente porLinha = cliente(comAnterior);
            const auto rows = diagnostico::tabelaMeses(tabela, 2026, n);
            ASSERT_EQ(rows.size(), n);
            for (int i = 1; i <= n; ++i) {
                const DiagnosticoMesScore r = diagnostico::calcMesScore(porLinha, 2026, i);
                const DiagnosticoMesScore &t = rows[i - 1];
                // Exact equality, not a tolerance: the table must accumulate the same doubles in
                // the same order as the single-month path.
                EXPECT_TRUE(t.mes == r.mes && t.score == r.score && t.semaforo == r.semaforo
                            && t.receitaYtd == r.receitaYtd && t.ebitdaYtd == r.ebitdaYtd
                            && t.lucroYtd == r.lucroYtd && t.caixa == r.caixa)
                    << "n=" << n << " row " << i;
            }
            EXPECT_EQ(tabela.pressupostosPorAnoMes.keysAs<QList<int>>(),
                      porLinha.pressupostosPorAnoMes.keysAs<QList<int>>());
            for (const auto &[ano, meses] : porLinha.pressupostosPorAnoMes)
                EXPECT_EQ(tabela.pressupostosPorAnoMes.value(ano)->keysAs<QList<int>>(), meses.keysAs<QList<int>>())
                    << ano;
        }
    }
}

TEST(Diagnostico, Formats)
{
    // The amount takes a comma decimal, two places, no thousands separator and a trailing euro
    // sign. Percentages get one decimal.
    EXPECT_EQ(diagnostico::moeda(-12.5), u"-12,50 €"_s);
    EXPECT_EQ(diagnostico::moeda(1234567.891), u"1234567,89 €"_s);
    EXPECT_EQ(diagnostico::percentagem(12.5), u"12,5%"_s);
    EXPECT_EQ(diagnostico::anoMes(2026, 3), u"2026-03"_s);
    EXPECT_EQ(diagnostico::dataHora(horaFixa()), u"2026-03-05 09:07"_s);
}

TEST(Diagnostico, FullTextHeader)
{
    Cliente c;
    c.nome = u"Café Sol"_s;
    c.anos = {2026};
    const Diagnostico d = diagnostico::calcular(c, 2026, 3, DiagnosticoTipoNegocio::industria);
    // The request time is horaFixa and the issue time is an hour later. The header shows both, and
    // the embedded diagnosis repeats the request time.
    const QString t = diagnostico::textoCompleto(c.nome, d, horaFixa(), horaFixa().addSecs(3600));
    EXPECT_TRUE(t.startsWith(u"LUMEDRA — Diagnóstico\nCliente: Café Sol\nAno/Mês referência: 2026-03\n"
                             u"Tipo de negócio: Indústria\nPedido em: 2026-03-05 09:07\n"
                             u"Emitido em: 2026-03-05 10:07\n—\nDIAGNÓSTICO — Café Sol\n"
                             u"Referência: 2026-03\nPedido do relatório: 2026-03-05 09:07\n\n"_s));
    EXPECT_TRUE(t.endsWith(u"pessoal registados.\n"_s));
}

TEST(DiagnosticoPrefill, ActionTitlesMapToPlannerInputs)
{
    DiagnosticoFiguras f;
    f.receitaMes = 1000;
    f.cmvMes = 700;
    f.dso = 52.5;
    const auto acao = [](const QString &titulo, double impacto) {
        DiagnosticoAcao a;
        a.titulo = titulo;
        a.impacto = impacto;
        return a;
    };

    // Titles are matched by keyword. The FSE action becomes a negative change to other fixed
    // costs, equal to its impact.
    auto p = diagnostico::prefillParaAcao(acao(u"Reduzir FSE em 10% (renegociar, cortar desperdícios)."_s, 40), f);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->outrosCustosFixos, -40);
    EXPECT_FALSE(p->receitaExtraMensal);

    p = diagnostico::prefillParaAcao(acao(u"Reduzir CMVMC em 5% (negociação, perdas, mix)."_s, 35), f);
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(*p->margemContribuicao, 0.32); // (1000 − 700) / 1000 + 0.02; "mix" loses to "cmvmc"
    EXPECT_FALSE(p->receitaExtraMensal);

    // The impact's sign is dropped: −30 becomes 30 of extra monthly revenue.
    p = diagnostico::prefillParaAcao(acao(u"Ajustar preços +3% (ou melhorar mix) mantendo custos."_s, -30), f);
    EXPECT_EQ(p->receitaExtraMensal, 30);

    p = diagnostico::prefillParaAcao(acao(u"Reduzir prazo médio de recebimento em ~10 dias."_s, 300), f);
    EXPECT_EQ(p->diasRecebimento, 43); // round(52.5) − 10

    p = diagnostico::prefillParaAcao(acao(u"Aumentar produtividade/receita por FTE (ex.: +5%)."_s, 50), f);
    EXPECT_EQ(p->receitaExtraMensal, 50);

    p = diagnostico::prefillParaAcao(acao(u"Plano de tesouraria: reduzir custos fixos 10% + reforçar cobranças."_s, 80), f);
    EXPECT_EQ(p->outrosCustosFixos, -80);
    EXPECT_EQ(p->diasRecebimento, 43);

    // A title with no known keyword gives an empty optional, not an empty prefill.
    EXPECT_FALSE(diagnostico::prefillParaAcao(acao(u"Outra coisa"_s, 1), f));

    DiagnosticoFiguras semReceita;
    semReceita.cmvMes = 10;
    // Matching ignores case, since both "Reduzir CMVMC" and "cmvmc" match. With no revenue the
    // margin falls back to 0.35, then 0.02 is added, giving 0.37.
    p = diagnostico::prefillParaAcao(acao(u"Reduzir CMVMC"_s, 1), semReceita);
    EXPECT_DOUBLE_EQ(*p->margemContribuicao, 0.37);
    p = diagnostico::prefillParaAcao(acao(u"recebimentos"_s, 1), semReceita);
    EXPECT_EQ(p->diasRecebimento, 35); // 45 without a DSO

    DiagnosticoFiguras perda;
    perda.receitaMes = 100;
    perda.cmvMes = 500; // g clamps to 0.05 first, then + 0.02
    perda.dso = 4;
    p = diagnostico::prefillParaAcao(acao(u"cmvmc"_s, 1), perda);
    EXPECT_DOUBLE_EQ(*p->margemContribuicao, 0.07);
    p = diagnostico::prefillParaAcao(acao(u"runway"_s, 1), perda);
    // DSO 4 minus 10 days is negative and is clamped to 0 days.
    EXPECT_EQ(p->diasRecebimento, 0);
}
