// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/simulators/future_planner.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

// Profit is R − C − F − D − O − P = 100000 − 90000 = 10000, the 10% margin the indicators test
// expects.
FuturePlannerBase exampleBase()
{
    FuturePlannerBase b;
    b.R = 100000;
    b.C = 40000;
    b.F = 20000;
    b.D = 5000;
    b.O = 5000;
    b.P = 20000;
    return b;
}

// Rounds to cents, so DOUBLE_EQ can compare against figures written with two decimals.
double round2(double v) { return std::round(v * 100) / 100; }

} // namespace

TEST(FuturePlanner, DcfWorkedExample)
{
    const FuturePlannerInputs in;
    const auto rows = projecaoDCF(in, exampleBase());
    struct Expected {
        double rev, ebit, fcf, pv;
    };
    // Default growth is 20% a year: 100000 → 120000 → 144000 → 172800. Each pv is fcf / 1.12^year,
    // e.g. 18596.78 / 1.12 = 16604.27.
    const Expected expected[] = {
        {120000, 19500, 18596.78, 16604.27},
        {144000, 31400, 27636.14, 22031.36},
        {172800, 46180, 38878.36, 27672.85},
    };
    ASSERT_EQ(rows.size(), 3u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(rows[i].year, static_cast<int>(i + 1));
        EXPECT_NEAR(rows[i].rev, expected[i].rev, 1e-6);
        EXPECT_NEAR(rows[i].ebit, expected[i].ebit, 1e-6);
        EXPECT_DOUBLE_EQ(round2(rows[i].fcf), expected[i].fcf);
        EXPECT_DOUBLE_EQ(round2(rows[i].pv), expected[i].pv);
    }
    // Terminal value 396559.32 discounted over three years, plus the present values.
    const double terminal = rows.back().fcf * 1.02 / (0.12 - 0.02);
    EXPECT_DOUBLE_EQ(round2(terminal), 396559.32);
    EXPECT_DOUBLE_EQ(round2(valorEmpresaDCF(in, rows)), 348571.57);
}

TEST(FuturePlanner, DcfEdgeCases)
{
    // No data at all: every row zero and no value.
    const FuturePlannerInputs in;
    // A zero base still yields the full three-year horizon, each row at zero.
    const auto empty = projecaoDCF(in, FuturePlannerBase{});
    ASSERT_EQ(empty.size(), 3u);
    for (const auto &l : empty) {
        EXPECT_EQ(l.rev, 0);
        EXPECT_EQ(l.ebit, 0);
        EXPECT_EQ(l.fcf, 0);
    }
    EXPECT_EQ(valorEmpresaDCF(in, empty), 0);
    // An empty row list is also worth 0.
    EXPECT_EQ(valorEmpresaDCF(in, {}), 0);

    // Terminal growth at or above the discount rate: only the present values count.
    FuturePlannerInputs high;
    // At or above the discount rate, the terminal formula's denominator would be zero or negative,
    // so the terminal value is left out.
    high.crescimentoTerminal = 0.12;
    const auto rows = projecaoDCF(high, exampleBase());
    double sum = 0;
    for (const auto &l : rows)
        sum += l.pv;
    EXPECT_DOUBLE_EQ(valorEmpresaDCF(high, rows), sum);

    // Horizon and rates are clamped; a negative ebit is taxed (credited) as well.
    FuturePlannerInputs wild;
    // The horizon is clamped to 1..3 years, and growth of 9 (900%) to 5, so year 1 is 100000 × 6 =
    // 600000; a zero rate is floored, as shown further on.
    wild.horizonteAnos = 7;
    wild.crescimentoFaturacao = 9;
    wild.taxaDesconto = 0;
    EXPECT_EQ(projecaoDCF(wild, exampleBase()).size(), 3u);
    EXPECT_NEAR(projecaoDCF(wild, exampleBase())[0].rev, 600000, 1e-6) << "growth clamped to 500 %";
    wild.horizonteAnos = 0;
    EXPECT_EQ(projecaoDCF(wild, exampleBase()).size(), 1u);

    FuturePlannerBase loss = exampleBase();
    // With no growth, P 200000 gives ebit 100000 − 270000 = −170000. With receivable and payable
    // days at zero there is no working-capital change, so fcf is ebit × (1 − 0.21) plus
    // depreciation 5000, a negative tax included.
    loss.P = 200000;
    FuturePlannerInputs flat;
    flat.crescimentoFaturacao = 0;
    flat.diasRecebimento = flat.diasPagamento = 0;
    const auto l = projecaoDCF(flat, loss);
    EXPECT_NEAR(l[0].ebit, -170000, 1e-6);
    EXPECT_NEAR(l[0].fcf, 0.79 * -170000 + 5000, 1e-6);
}

TEST(FuturePlanner, HireCostAndPayback)
{
    FuturePlannerInputs in;
    // 1500 + 176 + 0 + 250 + 0.2475 * 1750
    EXPECT_NEAR(custoColaboradorMensal(in), 1500 + 176 + 250 + 0.2475 * 1750, 1e-9);
    // Payback months are monthly cost / (extra revenue 3000 × margin 0.35); a zero margin or a
    // zero revenue gives infinity, not an error.
    EXPECT_NEAR(paybackMeses(in), custoColaboradorMensal(in) / (3000 * 0.35), 1e-12);
    in.margemContribuicao = 0;
    EXPECT_TRUE(std::isinf(paybackMeses(in)));
    in.margemContribuicao = 0.35;
    in.receitaExtraMensal = 0;
    EXPECT_TRUE(std::isinf(paybackMeses(in)));
    in.receitaExtraMensal = 1000;
    in.margemContribuicao = 3;
    EXPECT_NEAR(paybackMeses(in), custoColaboradorMensal(in) / 1000, 1e-12) << "margin clamped to 1";

    // zerados clears the inputs: payback is infinite, the horizon is 1 and receivable days are 0.
    const auto cleared = FuturePlannerInputs::zerados();
    EXPECT_TRUE(std::isinf(paybackMeses(cleared)));
    EXPECT_EQ(cleared.horizonteAnos, 1);
    EXPECT_EQ(cleared.diasRecebimento, 0);
    EXPECT_EQ(projecaoDCF(cleared, exampleBase()).size(), 1u);
    // Discount rate 0 acts as 0.1 %.
    const auto rows = projecaoDCF(cleared, exampleBase());
    // The discount rate is floored at 0.001, so year 1 is discounted by 1.001.
    EXPECT_NEAR(rows[0].pv, rows[0].fcf / 1.001, 1e-9);
}

TEST(FuturePlanner, GrowthSection)
{
    const FuturePlannerInputs in;
    const auto c = plannerCrescimento(in, exampleBase());
    EXPECT_NEAR(c.receitaProjetada, 120000, 1e-9);
    // (120000 - (48000 + 20000*0.4*1.2)) / 120000
    const double ratio = (120000 - (48000 + 9600)) / 120000.0;
    EXPECT_NEAR(c.razaoContribuicao, ratio, 1e-12);
    EXPECT_NEAR(c.breakEvenProjetado, (0.6 * 20000 + 20000 + 5000 + 5000) / ratio, 1e-6);
    // New clients are the revenue increase 20000 / 1200 per client ≈ 16.67; at a CAC of 150 each
    // this is 2500 of the 5000 marketing budget.
    EXPECT_NEAR(c.clientesNovos, 20000 / 1200.0, 1e-12);
    EXPECT_NEAR(c.investimentoCac, 20000 / 1200.0 * 150, 1e-9);
    EXPECT_NEAR(c.diferencaMarketing, 5000 - 2500, 1e-9);

    const auto none = plannerCrescimento(in, FuturePlannerBase{});
    // Without revenue the ratio is 0 and break-even is infinite.
    EXPECT_EQ(none.razaoContribuicao, 0);
    EXPECT_TRUE(std::isinf(none.breakEvenProjetado));

    FuturePlannerInputs shrink;
    shrink.crescimentoFaturacao = -0.5;
    // A zero revenue per client also gives 0 new clients instead of a division by zero.
    EXPECT_EQ(plannerCrescimento(shrink, exampleBase()).clientesNovos, 0) << "never below 0";
    shrink.receitaMediaCliente = 0;
    EXPECT_EQ(plannerCrescimento(shrink, exampleBase()).clientesNovos, 0);
}

TEST(FuturePlanner, PrefillAndInputRules)
{
    FuturePlannerInputs in;
    FuturePlannerPrefill p;
    p.receitaExtraMensal = 4500;
    p.diasRecebimento = 400;
    // Prefill clamps days to 365 and leaves fields it does not set at their defaults.
    in.aplicarPrefill(p);
    EXPECT_EQ(in.receitaExtraMensal, 4500);
    EXPECT_EQ(in.diasRecebimento, 365);
    EXPECT_EQ(in.outrosCustosFixos, 0) << "absent values keep the default";
    EXPECT_EQ(in.margemContribuicao, 0.35);
    p.diasRecebimento = 35;
    in.aplicarPrefill(p);
    EXPECT_EQ(in.diasRecebimento, 35) << "a value that is not one of the choices is still used";

    // Percent setters divide by 100 and clamp: IRC to at most 60%, the discount rate to at least
    // 0.1%, terminal growth to at least −50%.
    in.setTaxaIrcEfetivaPct(75);
    EXPECT_DOUBLE_EQ(in.taxaIrcEfetiva, 0.6);
    in.setTaxaDescontoPct(0);
    EXPECT_DOUBLE_EQ(in.taxaDesconto, 0.001);
    in.setCrescimentoTerminalPct(-80);
    EXPECT_DOUBLE_EQ(in.crescimentoTerminal, -0.5);

    // Zero shows as an empty field; other values use two decimals with a dot.
    EXPECT_EQ(plannerCampoTexto(0), QString());
    EXPECT_EQ(plannerCampoTexto(1500), u"1500.00"_s);
}

TEST(FuturePlanner, IndicatorsYoyAndCsv)
{
    auto b = exampleBase();
    // Margin is profit / R × 100 = 10000 / 100000 × 100; revenue per staff is 0 without staff,
    // else R / count.
    EXPECT_NEAR(plannerMargemPct(b), 10, 1e-9);
    EXPECT_EQ(plannerReceitaPorFuncionario(b), 0) << "no staff";
    b.funcionarios = 4;
    EXPECT_EQ(plannerReceitaPorFuncionario(b), 25000);
    EXPECT_EQ(plannerMargemPct(FuturePlannerBase{}), 0);

    // The first argument is the previous value: a zero base gives 0.0%, (100000 − 80000) / 80000 =
    // 25%, and (2 − 3) / 3 = −33.3%.
    EXPECT_EQ(plannerPctTexto(plannerVariacaoPct(0, 500)), u"0.0%"_s);
    EXPECT_EQ(plannerPctTexto(plannerVariacaoPct(80000, 100000)), u"25.0%"_s);
    EXPECT_EQ(plannerPctTexto(plannerVariacaoPct(3, 2)), u"-33.3%"_s);

    const auto rows = projecaoDCF(FuturePlannerInputs{}, exampleBase());
    // One header row plus one row per year; Portuguese uses decimal commas and English uses dots,
    // with no thousands separator in either.
    const auto pt = plannerCsvRows(rows, AppLang::pt);
    ASSERT_EQ(pt.size(), 4u);
    EXPECT_EQ(pt[0], (QStringList{u"Ano"_s, u"Receita"_s, u"EBIT"_s, u"FCF"_s, u"PV"_s}));
    EXPECT_EQ(pt[1], (QStringList{u"1"_s, u"120000,00"_s, u"19500,00"_s, u"18596,78"_s, u"16604,27"_s}));
    const auto en = plannerCsvRows(rows, AppLang::en);
    EXPECT_EQ(en[0].at(0), u"Year"_s);
    EXPECT_EQ(en[3].at(4), u"27672.85"_s);
    EXPECT_TRUE(plannerCsvRows({}, AppLang::pt).empty());
}
