// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/simulators/future_planner_vista.h"

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

FuturePlannerBase exampleBase()
{
    FuturePlannerBase b;
    b.R = 100000;
    b.C = 40000;
    b.F = 20000;
    b.D = 5000;
    b.O = 5000;
    b.P = 20000;
    b.funcionarios = 2;
    return b;
}

} // namespace

TEST(FuturePlannerVista, WorkedExampleAsThePageShowsIt)
{
    FuturePlannerBase anterior;
    anterior.R = 80000;
    anterior.C = 40000;
    // The previous year has only R 80000 and C 40000; the 0.5 solvency passed in shows as 50.0%.
    const FuturePlannerVista v = futurePlannerVista(FuturePlannerInputs{}, exampleBase(), anterior, 0.5);
    EXPECT_EQ(v.faturacao, u"100 000,00 €"_s);
    // Costs are C + F + D + O + P. Revenue per staff is 100000 / 2, payback is 2359.13 / 1050 ≈
    // 2.2 months, and 16.67 new clients show rounded as 17.
    EXPECT_EQ(v.custos, u"90 000,00 €"_s);
    EXPECT_EQ(v.rentabilidade, u"10 000,00 €"_s);
    EXPECT_EQ(v.margem, u"10.0%"_s);
    EXPECT_EQ(v.receitaPorFuncionario, u"50 000,00 €"_s);
    EXPECT_EQ(v.solvabilidade, u"50.0%"_s);
    EXPECT_EQ(v.custoColaborador, u"2 359,13 €"_s);
    EXPECT_EQ(v.payback, u"2.2"_s);
    EXPECT_EQ(v.margemContribuicao, u"35%"_s);
    EXPECT_EQ(v.receitaProjetada, u"120 000,00 €"_s);
    EXPECT_EQ(v.breakEven, u"80 769,23 €"_s);
    EXPECT_EQ(v.clientesNovos, u"17"_s);
    EXPECT_EQ(v.investimentoCac, u"2 500,00 €"_s);
    // Revenue went from 80000 to 100000, hence 25.0%.
    EXPECT_EQ(v.yoy[0].variacao, u"25.0%"_s);
    EXPECT_EQ(v.yoy[1].variacao, u"0.0%"_s);
    EXPECT_EQ(v.yoy[2].variacao, u"0.0%"_s) << "a zero base counts as no change";
    EXPECT_EQ(v.yoy[3].atual, u"20 000,00 €"_s) << "the fourth line is staff";
    EXPECT_EQ(v.valorDcf, u"348 571,57 €"_s);
    ASSERT_EQ(v.projecao.size(), 3u);
    EXPECT_EQ(v.projecao[0].ano, u"1"_s);
    EXPECT_EQ(v.projecao[0].receita, u"120 000,00 €"_s);
    EXPECT_EQ(v.projecao[0].fcf, u"18 596,78 €"_s);
    EXPECT_EQ(v.projecao[2].pv, u"27 672,85 €"_s);
    EXPECT_EQ(v.linhas.size(), 3u);
}

TEST(FuturePlannerVista, DashesWithoutDataOrMargin)
{
    // An infinite break-even shows as a dash, while a zero DCF value and a zero revenue per staff
    // still show as amounts.
    const FuturePlannerVista empty = futurePlannerVista(FuturePlannerInputs{}, {}, {}, 0);
    EXPECT_EQ(empty.margem, u"0.0%"_s);
    EXPECT_EQ(empty.breakEven, u"—"_s);
    EXPECT_EQ(empty.valorDcf, u"0,00 €"_s);
    EXPECT_EQ(empty.receitaPorFuncionario, u"0,00 €"_s);

    // With cleared inputs, an infinite payback shows as a dash and growth shows as 0%.
    const FuturePlannerVista cleared = futurePlannerVista(FuturePlannerInputs::zerados(), exampleBase(), {}, 0);
    EXPECT_EQ(cleared.payback, u"—"_s);
    EXPECT_EQ(cleared.projecao.size(), 1u) << "the horizon becomes one year";
    EXPECT_EQ(cleared.crescimentoFaturacao, u"0%"_s);
}
