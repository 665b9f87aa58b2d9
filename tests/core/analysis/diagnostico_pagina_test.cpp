// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/analysis/diagnostico_pagina.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace lumedra;
using namespace lumedra::diagnostico;

namespace {

// Checks the pure functions that turn a Diagnostico into page content: indicator rows, the alert
// summary, the risk card's light, export file names, action chips, year-on-year boxes and the
// reference line. base fills a March 2026 figure set with three pillar lights, and tests change it
// field by field. Numbers are formatted the Portuguese way, with a comma decimal separator and the
// euro sign after the amount.
Diagnostico base()
{
    Diagnostico d;
    d.fig.ano = 2026;
    d.fig.mes = 3;
    d.fig.receitaMes = 1000;
    d.fig.receitaYtd = 2500.5;
    d.fig.ebitdaMes = -120;
    d.fig.ebitdaYtd = 300;
    d.fig.margemEbitdaPct = 12.04;
    d.fig.pesoPessoalPct = 41.25;
    d.fig.fte = 2;
    d.pilares.rentabilidade = Semaforo::warn;
    d.pilares.pessoas = Semaforo::risk;
    d.pilares.liquidez = Semaforo::ok;
    return d;
}

QStringList labels(const QList<IndicadorLinha> &rows)
{
    QStringList l;
    for (const auto &r : rows)
        l << r.label;
    return l;
}

} // namespace

TEST(DiagnosticoPagina, IndicatorRowsShowOptionalRatiosOnlyWithData)
{
    Diagnostico d = base();
    // With no optional ratios set there are seven rows.
    QList<IndicadorLinha> rows = indicadores(d);
    EXPECT_EQ(labels(rows), (QStringList{u"Receita"_s, u"EBITDA"_s, u"Lucro (aprox.)"_s, u"Cashflow operacional"_s,
                                         u"Margem bruta (YTD)"_s, u"Peso do pessoal (YTD)"_s, u"Funcionários (FTE)"_s}));
    EXPECT_EQ(rows[0].valor, u"1000,00 €  •  YTD 2500,50 €"_s);
    EXPECT_EQ(rows[1].valor, u"-120,00 €  •  YTD 300,00 €"_s);
    // 12.04 rounds to one decimal, 12,0%.
    EXPECT_EQ(rows[1].chip, u"margem 12,0%"_s);
    EXPECT_EQ(rows[1].luz, Semaforo::warn) << "the margin chip takes the Rentabilidade light";
    // 41.25 shows as 41,3%, and the row takes the Pessoas light, RISCO.
    EXPECT_EQ(rows[5].valor, u"41,3%"_s);
    EXPECT_EQ(rows[5].luz, Semaforo::risk);
    EXPECT_EQ(rows[5].chip, u"RISCO"_s);
    // The revenue row carries no light.
    EXPECT_FALSE(rows[0].luz);
    EXPECT_EQ(rows[6].valor, u"2"_s);

    d.fig.receitaPorFte = 1250.25;
    d.fig.ebitdaPorFte = 150;
    d.fig.lucroPorFte = -10;
    d.fig.liquidezCorrente = 1.125;
    d.fig.runway = 4.25;
    d.fig.dso = 44.5;
    rows = indicadores(d);
    // Setting the six ratios appends rows 7 to 12 after the base seven.
    ASSERT_EQ(rows.size(), 13);
    EXPECT_EQ(rows[7].valor, u"1250,25 €"_s);
    EXPECT_EQ(rows[9].valor, u"-10,00 €"_s);
    EXPECT_EQ(rows[10].label, u"Liquidez corrente"_s);
    // Current liquidity uses two decimals: 1.125 shows as 1,13.
    EXPECT_EQ(rows[10].valor, u"1,13"_s);
    EXPECT_EQ(rows[10].chip, u"OK"_s);
    EXPECT_EQ(rows[11].valor, u"4,3"_s);
    EXPECT_EQ(rows[12].label, u"Cobranças (dias AR aprox.)"_s);
    // Collection days are whole numbers: 44.5 shows as 45.
    EXPECT_EQ(rows[12].valor, u"45"_s);
}

TEST(DiagnosticoPagina, AlertSummaryFollowsTheWorstAlertAndCountsTheRest)
{
    // An empty alert list gives no summary at all.
    EXPECT_FALSE(resumoAlertas({}));

    QList<DiagnosticoAlerta> alertas;
    for (int i = 1; i <= 6; ++i)
        alertas.append({u"aviso %1"_s.arg(i), Semaforo::warn});
    auto r = resumoAlertas(alertas);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->critico);
    EXPECT_EQ(r->titulo, u"Alertas"_s);
    EXPECT_EQ(r->pior, Semaforo::warn);
    EXPECT_EQ(r->linhas.size(), 6) << "six alerts fit without a count line";
    EXPECT_EQ(r->linhas.first(), u"• aviso 1"_s);

    alertas.append({u"sem caixa"_s, Semaforo::risk});
    alertas.append({u"outro"_s, Semaforo::ok});
    r = resumoAlertas(alertas);
    EXPECT_TRUE(r->critico);
    EXPECT_EQ(r->titulo, u"Alertas críticos"_s);
    EXPECT_EQ(r->pior, Semaforo::risk);
    EXPECT_EQ(r->linhas.size(), 7);
    EXPECT_EQ(r->linhas.last(), u"(+2 alertas)"_s) << "the risk beyond the sixth still decides the header";
}

TEST(DiagnosticoPagina, RiskCardLight)
{
    struct Case {
        bool riscos;
        Semaforo global, luz;
    };
    // Without risks the card is ok whatever the global light. With risks it is at least warn, and
    // risk only when the global light is risk.
    const Case cases[] = {
        {false, Semaforo::risk, Semaforo::ok},
        {true, Semaforo::ok, Semaforo::warn},
        {true, Semaforo::warn, Semaforo::warn},
        {true, Semaforo::risk, Semaforo::risk},
    };
    for (const Case &c : cases) {
        Diagnostico d;
        d.semaforo = c.global;
        if (c.riscos)
            d.riscos << u"x"_s;
        EXPECT_EQ(luzRiscos(d), c.luz);
    }
}

TEST(DiagnosticoPagina, SuggestedNamesActionChipsAndYearOnYear)
{
    // Spaces, &, ª, commas and dots become underscores, so "Cª, " turns into "C___"; letters and
    // digits stay.
    EXPECT_EQ(nomeSugerido(u"Oficina & Cª, Lda"_s, 2026, 3), u"diagnostico_Oficina___C___Lda_2026-03.txt"_s);
    // Hyphen and underscore stay, while slashes, backslash and dots become underscores.
    EXPECT_EQ(nomeSugerido(u"a_b-c/..\\x"_s, 2025, 12), u"diagnostico_a_b-c____x_2025-12.txt"_s);
    // The PDF name cleans the whole input, ".txt" included, and é becomes an underscore.
    EXPECT_EQ(nomeSugeridoPdf(u"Café.txt"_s, 2026, 1), u"diagnostico_Caf__txt_2026-01.pdf"_s);

    const DiagnosticoAcao a{u"Reduzir FSE"_s, -312.5, u"EBITDA"_s, u"Baixa"_s, 30};
    // The impact keeps its sign and gets the "/mês" suffix, then come difficulty and the deadline
    // in days.
    EXPECT_EQ(chipsAcao(a), (QStringList{u"EBITDA: ~-312,50 €/mês"_s, u"Dificuldade: Baixa"_s, u"Prazo: 30 dias"_s}));

    DiagnosticoFiguras f;
    // With no year-on-year value there are no boxes. With any value there are three, and a missing
    // one shows a dash.
    EXPECT_TRUE(caixasYoY(f).isEmpty());
    f.yoyReceitaPct = 12.34;
    f.yoyCashflowPct = -50;
    const QList<CaixaYoY> boxes = caixasYoY(f);
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_EQ(boxes[0].valor, u"12,3%"_s);
    EXPECT_EQ(boxes[1].valor, u"—"_s);
    EXPECT_EQ(boxes[2].label, u"Cashflow YTD"_s);
    EXPECT_EQ(boxes[2].valor, u"-50,0%"_s);

    Diagnostico d = base();
    EXPECT_EQ(linhaReferencia(d, QDateTime(QDate(2026, 3, 5), QTime(9, 7))),
              u"Referência: 2026-03 • Pedido: 2026-03-05 09:07"_s);
}
