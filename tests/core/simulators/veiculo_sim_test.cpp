// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/simulators/veiculo_sim.h"

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

// Diesel scenario of the worked example: the A defaults with a price of 36900 including VAT, which
// the expected rows split into a 30000 base and 6900 of VAT, and 6150 of annual expenses that keep
// their VAT.
VeiculoSimInput diesel()
{
    VeiculoSimInput in = VeiculoSimInput::defaultsA();
    in.precoComIva = 36900;
    in.despesasAnuais = 6150;
    return in;
}

// Electric counterpart with the same price and 2460 of expenses, which become 2000 once their 460
// of VAT is deducted; it is built from the Portuguese B defaults.
VeiculoSimInput eletrico()
{
    VeiculoSimInput in = VeiculoSimInput::defaultsB(AppLang::pt);
    in.precoComIva = 36900;
    in.despesasAnuais = 2460;
    return in;
}

} // namespace

// A keeps the name "Diesel" whatever the language, while B's name follows it. The electric
// scenario has no autonomous tax rate, and an expense VAT share of -1 marks the automatic share
// that percIvaDespesas derives from the vehicle.
TEST(VeiculoSim, DefaultsOfTheTwoScenarios)
{
    const auto a = VeiculoSimInput::defaultsA();
    const auto b = VeiculoSimInput::defaultsB(AppLang::en);
    EXPECT_EQ(a.nome, u"Diesel"_s);
    EXPECT_EQ(a.energia, TipoEnergia::diesel);
    EXPECT_DOUBLE_EQ(a.taxaTa, 0.10);
    EXPECT_EQ(b.nome, u"Electric"_s);
    EXPECT_EQ(VeiculoSimInput::defaultsB(AppLang::pt).nome, u"Elétrico"_s);
    EXPECT_EQ(b.energia, TipoEnergia::eletrico);
    EXPECT_DOUBLE_EQ(b.taxaTa, 0);
    EXPECT_DOUBLE_EQ(b.ivaDespesasPct, -1);
    EXPECT_EQ(b.anosDetencao, 4);
}

TEST(VeiculoSim, WorkedExampleDieselAgainstElectric)
{
    // Each row pairs a result field, read through a pointer to member, with its expected diesel
    // and electric values, so one loop checks both calculations.
    struct Row {
        const char *field;
        double VeiculoSimResultado::*member;
        double diesel, eletrico;
    };
    // Diesel trace: the 30000 base is capped at 25000 for amortization, and 25000 / 4 = 6250. Then
    // 6150 + 6250 = 12400 gives a 2604 saving at 21 % and 1240 of tax at 10 %, so the year costs
    // 6150 + 6250 − 2604 + 1240 = 11036 and the horizon 4 × 11036 + 36900 = 81044.
    const Row rows[] = {
        {"baseCompraSemIva", &VeiculoSimResultado::baseCompraSemIva, 30000, 30000},
        {"ivaCompra", &VeiculoSimResultado::ivaCompra, 6900, 6900},
        {"ivaCompraDedutivel", &VeiculoSimResultado::ivaCompraDedutivel, 0, 6900},
        {"ivaDespesasDedutivel", &VeiculoSimResultado::ivaDespesasDedutivel, 0, 460},
        {"amortizacaoAnual", &VeiculoSimResultado::amortizacaoAnual, 6250, 7500},
        {"poupancaIrcAnual", &VeiculoSimResultado::poupancaIrcAnual, 2604, 1995},
        {"taAnual", &VeiculoSimResultado::taAnual, 1240, 0},
        {"custoLiquidoAnual", &VeiculoSimResultado::custoLiquidoAnual, 11036, 7505},
        {"custoCompraLiquido", &VeiculoSimResultado::custoCompraLiquido, 36900, 30000},
        {"despesasAnuaisLiquidas", &VeiculoSimResultado::despesasAnuaisLiquidas, 6150, 2000},
        {"custoTotalHorizonte", &VeiculoSimResultado::custoTotalHorizonte, 81044, 60020},
    };
    // Electric trace: purchase and expense VAT are fully deductible, so the amortization is 30000
    // / 4 = 7500 and the saving (2000 + 7500) × 21 % = 1995. The year costs 2000 + 7500 − 1995 =
    // 7505 with no autonomous tax, and the horizon 4 × 7505 + 30000 = 60020.
    const auto ra = calcular(diesel());
    const auto rb = calcular(eletrico());
    for (const auto &row : rows) {
        // Names the field in any failure message, since one loop checks all the rows.
        SCOPED_TRACE(row.field);
        EXPECT_NEAR(ra.*row.member, row.diesel, 1e-6);
        EXPECT_NEAR(rb.*row.member, row.eletrico, 1e-6);
    }
    // With these figures the electric scenario, B, is expected to win.
    EXPECT_EQ(melhorCenario(ra, rb), VeiculoCenario::B);
}

TEST(VeiculoSim, PurchaseVatDeductibility)
{
    struct Case {
        const char *why;
        TipoEnergia energia;
        int lugares;
        RegimeIvaEmpresa regime;
        double precoComIva;
        bool dedutivel;
        double percDespesas;
    };
    const double limitE = 76875; // 62500 without VAT
    const double limitP = 61500; // 50000 without VAT
    // The limit itself is still deductible, but one cent of base above it is not. Combustion kinds
    // on five seats are never deductible, while two seats or the deduction sector make VAT
    // deductible at any price. In every row the automatic expense share follows the purchase
    // answer, 1 or 0.
    const Case cases[] = {
        {"electric exactly at the limit", TipoEnergia::eletrico, 5, RegimeIvaEmpresa::geral, limitE, true, 1},
        {"electric one cent above", TipoEnergia::eletrico, 5, RegimeIvaEmpresa::geral, 62500.01 * 1.23, false, 0},
        {"plug-in at its limit", TipoEnergia::hibridoPlugIn, 5, RegimeIvaEmpresa::geral, limitP, true, 1},
        {"plug-in above", TipoEnergia::hibridoPlugIn, 5, RegimeIvaEmpresa::geral, limitP + 1, false, 0},
        {"diesel never", TipoEnergia::diesel, 5, RegimeIvaEmpresa::geral, 1000, false, 0},
        {"petrol never", TipoEnergia::gasolina, 5, RegimeIvaEmpresa::geral, 1000, false, 0},
        {"two seats: any energy and price", TipoEnergia::diesel, 2, RegimeIvaEmpresa::geral, 1e6, true, 1},
        {"deduction sector", TipoEnergia::gasolina, 5, RegimeIvaEmpresa::setorComDeducao, 1e6, true, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        // Otherwise a default input, so the expense share stays automatic and only the four fields
        // set below decide.
        VeiculoSimInput in;
        in.energia = c.energia;
        in.lugares = c.lugares;
        in.regimeIva = c.regime;
        in.precoComIva = c.precoComIva;
        EXPECT_EQ(ivaDedutivelCompra(in), c.dedutivel);
        EXPECT_DOUBLE_EQ(percIvaDespesas(in), c.percDespesas);
    }

    VeiculoSimInput manual;
    manual.ivaDespesasPct = 1.7;
    // 1.7 comes back as 1.0.
    EXPECT_DOUBLE_EQ(percIvaDespesas(manual), 1.0) << "a manual share is clamped";
    manual.ivaDespesasPct = 0;
    manual.lugares = 2;
    // With two seats the automatic share would be 1, so the 0 result shows that a non-negative
    // value is taken as typed.
    EXPECT_DOUBLE_EQ(percIvaDespesas(manual), 0.0) << "0 is a manual share, not automatic";
}

TEST(VeiculoSim, EdgeCasesOfTheCalculation)
{
    // A default input has no price, so every purchase figure is 0. Only the expenses and the 500
    // manual residual shape the horizon cost over the default four years.
    VeiculoSimInput zero;
    zero.despesasAnuais = 1230;
    zero.residualManual = 500;
    const auto r0 = calcular(zero);
    EXPECT_EQ(r0.ivaCompra, 0);
    EXPECT_EQ(r0.baseCompraSemIva, 0);
    EXPECT_EQ(r0.amortizacaoAnual, 0);
    EXPECT_EQ(residualAuto(zero), 0);
    EXPECT_NEAR(r0.custoTotalHorizonte, 4 * r0.custoLiquidoAnual - 500, 1e-9);

    // Zero professional use removes both the tax saving and the autonomous tax, leaving expenses
    // plus amortization.
    VeiculoSimInput semUso = diesel();
    semUso.usoProfissional = 0;
    const auto rs = calcular(semUso);
    EXPECT_EQ(rs.poupancaIrcAnual, 0);
    EXPECT_EQ(rs.taAnual, 0);
    EXPECT_NEAR(rs.custoLiquidoAnual, 6150 + 6250, 1e-9);

    // Clamps on the rates inside the calculation, and 0 years meaning 1 / 4.
    VeiculoSimInput wild = diesel();
    // IRC is capped at 0.6, the autonomous tax rate at 1 and the use at 1, so the saving is 0.6 ×
    // 12400 and the tax is the full 12400. Zero holding years count as one year, and zero
    // amortization years as four, as the 6250 inside 12400 shows.
    wild.taxaIrc = 0.9;
    wild.taxaTa = 3;
    wild.usoProfissional = 1.5;
    wild.anosDetencao = 0;
    wild.anosAmortizacao = 0;
    const auto rw = calcular(wild);
    EXPECT_NEAR(rw.poupancaIrcAnual, 0.6 * 12400, 1e-9);
    EXPECT_NEAR(rw.taAnual, 12400, 1e-9);
    EXPECT_NEAR(rw.custoTotalHorizonte, rw.custoLiquidoAnual + 36900, 1e-9);

    // Automatic residual on the price with VAT, devaluation clamped to 60 %.
    VeiculoSimInput res = diesel();
    // 0.9 is clamped to 0.6, so four years keep 0.4⁴ of the 36900 price; the residual is
    // subtracted once from the 81044 horizon cost.
    res.residualAuto = true;
    res.desvalorizacaoAnual = 0.9;
    EXPECT_NEAR(residualAuto(res), 36900 * 0.4 * 0.4 * 0.4 * 0.4, 1e-9);
    EXPECT_NEAR(calcular(res).custoTotalHorizonte, 81044 - residualAuto(res), 1e-9);

    // Detailed expenses replace the single total.
    VeiculoSimInput det = diesel();
    // With detailed expenses on, the effective total sums the lines (100 + 23) and ignores the
    // 6150 single total.
    det.despesasDetalhadas = true;
    det.despCombustivel = 100;
    det.despOutros = 23;
    EXPECT_DOUBLE_EQ(det.despesasAnuaisEfetivas(), 123);
}

TEST(VeiculoSim, DerivedFigures)
{
    // Diesel example with no kilometres and with the default manual residual of 0.
    const auto in = diesel();
    const auto r = calcular(in);
    auto d = veiculoDerivados(in, r);
    EXPECT_FALSE(d.custoKm.has_value()) << "no kilometres: cost per km undefined";
    EXPECT_EQ(d.kmTotal, 0);
    // The monthly equivalent spreads the 81044 horizon cost over 4 × 12 = 48 months. The fiscal
    // advantage is the IRC saving minus the autonomous tax, 2604 − 1240 a year, and four times
    // that over the horizon.
    EXPECT_NEAR(d.custoMensalEq, 81044.0 / 48, 1e-9);
    EXPECT_NEAR(d.amortizacaoMensal, 6250.0 / 12, 1e-9);
    EXPECT_NEAR(d.vantagemFiscalAnual, 2604 - 1240, 1e-9);
    EXPECT_NEAR(d.vantagemFiscalHorizonte, 4 * (2604 - 1240), 1e-9);
    // The default 15 % devaluation leaves 0.85⁴ of the price after four years. autoRes is computed
    // even though the manual residual of 0 is the one in use.
    EXPECT_NEAR(*d.desvalorizacaoTotalPct, (1 - std::pow(0.85, 4)) * 100, 1e-9);
    EXPECT_EQ(d.residualUsado, 0) << "manual residual in use";
    EXPECT_NEAR(d.autoRes, 36900 * std::pow(0.85, 4), 1e-9);

    auto withKm = in;
    withKm.kmAno = 20000;
    d = veiculoDerivados(withKm, r);
    // 20000 km over four years gives 80000, and the cost per km is the horizon cost divided by it.
    EXPECT_EQ(d.kmTotal, 80000);
    EXPECT_NEAR(*d.custoKm, 81044.0 / 80000, 1e-12);

    const auto e = eletrico();
    const auto de = veiculoDerivados(e, calcular(e));
    // For the electric car the horizon advantage also adds four years of deductible expense VAT
    // (460) and the purchase VAT (6900), the latter counted once.
    EXPECT_NEAR(de.vantagemFiscalHorizonte, 460 * 4 + 6900 + 4 * 1995, 1e-9);

    VeiculoSimInput noPrice;
    // With no price the devaluation percentage has no value at all.
    EXPECT_FALSE(veiculoDerivados(noPrice, calcular(noPrice)).desvalorizacaoTotalPct.has_value());

    // Identical results compare as a tie.
    EXPECT_EQ(melhorCenario(r, r), VeiculoCenario::A) << "a tie names A";
}

TEST(VeiculoSim, YearByYearValues)
{
    VeiculoSimInput in = diesel();
    // With three amortization years the capped 25000 base loses a third a year and stays at 0
    // afterwards, while the market value keeps falling by 15 % a year from the price with VAT.
    in.anosAmortizacao = 3;
    const double base = 25000; // the combustion limit caps the 30000 base
    const double expectedBook[] = {base, base * 2 / 3, base / 3, 0, 0, 0};
    for (int i = 0; i <= 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(valorContabilisticoAno(in, i), expectedBook[i], 1e-6);
        EXPECT_NEAR(valorMercadoAno(in, i), 36900 * std::pow(0.85, i), 1e-6);
    }
    VeiculoSimInput zero;
    // Without a price, both values are 0 for any year.
    EXPECT_EQ(valorMercadoAno(zero, 2), 0);
    EXPECT_EQ(valorContabilisticoAno(zero, 0), 0);
}

TEST(VeiculoSim, InputRules)
{
    // Starts from the Portuguese defaults, with A as diesel and B as electric.
    VeiculoSimPar par(AppLang::pt);
    struct Common {
        VeiculoParametro p;
        double typed;
        double VeiculoSimInput::*member;
        double expected;
    };
    // Typed values are percentages, divided by 100 and capped (IRC at 60 %, VAT at 30 %), while
    // the electric limit is stored as typed. Common parameters reach both scenarios, whichever one
    // is named.
    const Common common[] = {
        {VeiculoParametro::taxaIrc, 25, &VeiculoSimInput::taxaIrc, 0.25},
        {VeiculoParametro::taxaIrc, 90, &VeiculoSimInput::taxaIrc, 0.6},
        {VeiculoParametro::taxaIva, 50, &VeiculoSimInput::taxaIva, 0.3},
        {VeiculoParametro::limiteEletrico, 70000, &VeiculoSimInput::limiteEletrico, 70000},
    };
    for (const auto &c : common) {
        aplicarParametro(par, VeiculoCenario::B, c.p, c.typed);
        EXPECT_DOUBLE_EQ(par.a.*c.member, c.expected) << "common parameters reach A too";
        EXPECT_DOUBLE_EQ(par.b.*c.member, c.expected);
    }
    // Holding years are capped at 20, with 2.5 becoming 3, and are shared by both scenarios.
    // Amortization years typed as 0 become 1 here, unlike the calculation's fallback of four.
    aplicarParametro(par, VeiculoCenario::A, VeiculoParametro::anosDetencao, 25.4);
    EXPECT_EQ(par.a.anosDetencao, 20);
    EXPECT_EQ(par.b.anosDetencao, 20);
    aplicarParametro(par, VeiculoCenario::A, VeiculoParametro::anosDetencao, 2.5);
    EXPECT_EQ(par.b.anosDetencao, 3);
    aplicarParametro(par, VeiculoCenario::A, VeiculoParametro::anosAmortizacao, 0);
    EXPECT_EQ(par.a.anosAmortizacao, 1);

    // The autonomous tax rate, the devaluation (capped at 60 %) and the expense VAT share are per
    // scenario and change only the named one.
    aplicarParametro(par, VeiculoCenario::A, VeiculoParametro::taxaTa, 35);
    EXPECT_DOUBLE_EQ(par.a.taxaTa, 0.35);
    EXPECT_DOUBLE_EQ(par.b.taxaTa, 0) << "per-scenario parameter";
    aplicarParametro(par, VeiculoCenario::B, VeiculoParametro::desvalorizacaoAnual, 80);
    EXPECT_DOUBLE_EQ(par.b.desvalorizacaoAnual, 0.6);
    EXPECT_DOUBLE_EQ(par.a.desvalorizacaoAnual, 0.15);
    aplicarParametro(par, VeiculoCenario::B, VeiculoParametro::ivaDespesasPct, 50);
    EXPECT_DOUBLE_EQ(par.b.ivaDespesasPct, 0.5);
    EXPECT_DOUBLE_EQ(par.a.ivaDespesasPct, -1) << "A stays automatic";

    // Switching A to petrol keeps the typed 35 % rate, while switching to electric sets it to 0.
    escolherEnergia(par.a, TipoEnergia::gasolina);
    EXPECT_DOUBLE_EQ(par.a.taxaTa, 0.35);
    escolherEnergia(par.a, TipoEnergia::eletrico);
    EXPECT_DOUBLE_EQ(par.a.taxaTa, 0);
}

TEST(VeiculoSim, DetailedExpensesKeepTheTotal)
{
    VeiculoSimInput in;
    in.despesasAnuais = 3000;
    // Turning detailed mode on with empty lines moves the whole total into despOutros, so the
    // effective total does not change.
    alternarDespesasDetalhadas(in, true);
    EXPECT_DOUBLE_EQ(in.despOutros, 3000);
    EXPECT_DOUBLE_EQ(in.despesasAnuaisEfetivas(), 3000);
    in.despCombustivel = 500;
    // Turning it off writes the sum of the lines, 3000 + 500, back into the single total.
    alternarDespesasDetalhadas(in, false);
    EXPECT_DOUBLE_EQ(in.despesasAnuais, 3500);
    // Lines already filled are kept as they are.
    alternarDespesasDetalhadas(in, true);
    EXPECT_DOUBLE_EQ(in.despOutros, 3000);
    EXPECT_DOUBLE_EQ(in.despesasAnuaisEfetivas(), 3500);
}

TEST(VeiculoSim, NumberFields)
{
    // strict: what the page keeps; nothing means the field keeps its last good value.
    struct Case {
        // typed is the user's text, kept is what the filter leaves, and value is the lenient
        // reading of it.
        QString typed, kept;
        double value;
        std::optional<double> strict;
    };
    // The filter keeps only digits, commas and dots, so "-7" loses its sign and "1e3" becomes
    // "13". A single comma or dot is a decimal separator and a trailing one is ignored. Text with
    // several separators, or with no digit, reads 0 leniently and has no strict value, while empty
    // text is strictly 0.
    const Case cases[] = {
        {u"12,5"_s, u"12,5"_s, 12.5, 12.5},
        {u"1.5"_s, u"1.5"_s, 1.5, 1.5},
        {u"abc"_s, u""_s, 0, 0.0},
        {u"-7"_s, u"7"_s, 7, 7.0},
        {u"1e3"_s, u"13"_s, 13, 13.0},
        {u"1,2,3"_s, u"1,2,3"_s, 0, std::nullopt},
        {u"."_s, u"."_s, 0, std::nullopt},
        {u"12,"_s, u"12,"_s, 12, 12.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const QString kept = filtrarTextoNumero(c.typed);
        EXPECT_EQ(kept, c.kept);
        EXPECT_DOUBLE_EQ(lerNumeroCampo(kept), c.value);
        EXPECT_EQ(lerNumeroCampoValido(kept), c.strict);
    }
}

TEST(VeiculoSim, EnumNamesAndLabels)
{
    // Names round-trip for all four kinds.
    for (auto t : {TipoEnergia::gasolina, TipoEnergia::diesel, TipoEnergia::hibridoPlugIn, TipoEnergia::eletrico})
        EXPECT_EQ(tipoEnergiaFromName(tipoEnergiaName(t)), t);
    // Only the internal names parse; the capitalized display label does not.
    EXPECT_FALSE(tipoEnergiaFromName(u"Diesel").has_value());
    EXPECT_EQ(tipoEnergiaLabel(TipoEnergia::hibridoPlugIn, AppLang::en), u"Plug-in Hybrid"_s);
    EXPECT_EQ(regimeIvaFromName(u"setorComDeducao"), RegimeIvaEmpresa::setorComDeducao);
    EXPECT_EQ(regimeIvaLabel(RegimeIvaEmpresa::setorComDeducao, AppLang::pt), u"Setor com dedução"_s);
}
