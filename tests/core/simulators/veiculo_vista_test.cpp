// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/simulators/veiculo_vista.h"

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

// The worked example: a diesel at 36900 with 6150 of expenses against an electric car at 36900
// with 2460 and 20000 km a year.
VeiculoSimPar example(AppLang lang)
{
    // Only B gets kilometres, so only B has a cost per km.
    VeiculoSimPar par(lang);
    par.a.precoComIva = 36900;
    par.a.despesasAnuais = 6150;
    par.b.precoComIva = 36900;
    par.b.despesasAnuais = 2460;
    par.b.kmAno = 20000;
    return par;
}

} // namespace

TEST(VeiculoVista, DefaultsShowZerosAndTheDashes)
{
    for (const AppLang lang : {AppLang::pt, AppLang::en}) {
        // The default scenarios have no price or expenses, so every money figure shows 0 with two
        // decimals and the euro sign, and the devaluation shows only a dash.
        const VeiculoSimVista v = veiculoVista(VeiculoSimPar(lang), lang);
        for (const VeiculoCenarioVista *c : {&v.a, &v.b}) {
            for (const QString &money : {c->ivaCompraDedutivel, c->ivaDespesasDedutivel, c->poupancaIrcAnual,
                                         c->taAnual, c->custoLiquidoAnual, c->custoTotalHorizonte,
                                         c->vantagemFiscalAnual, c->vantagemFiscalHorizonte, c->custoMensalEq})
                EXPECT_EQ(money, u"0.00 €"_s);
            EXPECT_EQ(c->desvalorizacaoTotal, u"—"_s);
            EXPECT_EQ(c->usoProfissional, u"100%"_s);
        }
        EXPECT_EQ(v.melhor, VeiculoCenario::A) << "a tie names A";
        // Without kilometres the cost per km is a dash followed by a hint in the page language.
        EXPECT_EQ(v.a.custoKm, lang == AppLang::pt ? u"— (define km/ano)"_s : u"— (set km/year)"_s);
        EXPECT_EQ(v.b.nome, lang == AppLang::pt ? u"Elétrico"_s : u"Electric"_s);
    }
}

TEST(VeiculoVista, WorkedExampleAsThePageShowsIt)
{
    const VeiculoSimVista pt = veiculoVista(example(AppLang::pt), AppLang::pt);
    // Money strings use a dot as decimal separator in Portuguese too; only the cost per km follows
    // the language's CSV format.
    EXPECT_EQ(pt.a.custoTotalHorizonte, u"81044.00 €"_s);
    EXPECT_EQ(pt.a.taAnual, u"1240.00 €"_s);
    EXPECT_EQ(pt.b.custoTotalHorizonte, u"60020.00 €"_s);
    EXPECT_EQ(pt.b.ivaCompraDedutivel, u"6900.00 €"_s);
    EXPECT_EQ(pt.b.vantagemFiscalHorizonte, u"16720.00 €"_s); // 460 × 4 + 6900 + 4 × 1995
    EXPECT_EQ(pt.melhor, VeiculoCenario::B);
    // 60020 / 80000 km, three decimals in the CSV number format of the language.
    EXPECT_EQ(pt.b.custoKm, u"0,750 €/km"_s);
    EXPECT_EQ(veiculoVista(example(AppLang::en), AppLang::en).b.custoKm, u"0.750 €/km"_s);
    // 0.85⁴ = 0.52200625, so 47.799 % is lost, shown with one decimal.
    EXPECT_EQ(pt.a.desvalorizacaoTotal, u"47.8 %"_s); // 1 − 0.85⁴
    // 6250 / 12 = 520.833, rounded to cents.
    EXPECT_EQ(pt.a.amortizacaoMensal, u"520.83 €"_s);
    // The deductible expense VAT field shows the automatic share.
    EXPECT_EQ(pt.a.ivaDespesasPctCampo, 0);
    EXPECT_EQ(pt.b.ivaDespesasPctCampo, 100);
}

TEST(VeiculoVista, ResidualAndDetailedTotal)
{
    VeiculoSimPar par = example(AppLang::pt);
    par.a.residualManual = 5000;
    par.b.residualAuto = true;
    alternarDespesasDetalhadas(par.b, true);
    par.b.despSeguros = 540;
    const VeiculoSimVista v = veiculoVista(par, AppLang::pt);
    // A's manual 5000 is both the field and the residual used, while its automatic residual, 36900
    // × 0.52200625 = 19262.03, is still shown.
    EXPECT_EQ(v.a.residualCampo, 5000);
    EXPECT_EQ(v.a.residualUsado, u"5000.00 €"_s);
    EXPECT_EQ(v.a.residualAuto, u"19262.03 €"_s) << "always the computed value";
    // B's field shows the automatic value because residualAuto is on.
    EXPECT_NEAR(v.b.residualCampo, 36900 * 0.52200625, 1e-6) << "the automatic one is used";
    // Detailed mode moved the 2460 total into the other line, so adding 540 of insurance gives
    // 3000.
    EXPECT_EQ(v.b.totalDetalhado, u"3000.00 €"_s);
}

TEST(VeiculoVista, YearByYearTable)
{
    VeiculoSimPar par = example(AppLang::pt);
    // Holding years are common, so both scenarios get 6 before A alone is set back to 2.
    aplicarParametro(par, VeiculoCenario::A, VeiculoParametro::anosDetencao, 6);
    par.a.anosDetencao = 2; // A keeps two years, B six
    const VeiculoSimVista v = veiculoVista(par, AppLang::pt);
    // Rows 0 to 6, as many as the longer horizon needs.
    ASSERT_EQ(v.anos.size(), 7u);
    EXPECT_EQ(v.anos[0].mercadoA, u"36900.00 €"_s);
    EXPECT_EQ(v.anos[0].contabA, u"25000.00 €"_s) << "the combustion limit caps the base";
    // Market value 36900 × 0.85 = 31365; the book value follows the default four-year amortization
    // of the 25000 base, 25000 − 6250 = 18750, then 12500.
    EXPECT_EQ(v.anos[1].mercadoA, u"31365.00 €"_s);
    EXPECT_EQ(v.anos[1].contabA, u"18750.00 €"_s);
    EXPECT_EQ(v.anos[2].contabA, u"12500.00 €"_s);
    for (int i = 3; i <= 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v.anos[i].ano, i);
        // Beyond A's two years its columns show dashes, while the year number is still filled.
        EXPECT_EQ(v.anos[i].mercadoA, u"—"_s);
        EXPECT_EQ(v.anos[i].contabA, u"—"_s);
    }
    // B's 30000 base goes at 7500 a year.
    EXPECT_EQ(v.anos[4].contabB, u"0.00 €"_s) << "fully depreciated after four years";
    EXPECT_EQ(v.anos[6].contabB, u"0.00 €"_s);
    // B's market value runs on to its sixth year.
    EXPECT_NE(v.anos[6].mercadoB, u"—"_s);
}

TEST(VeiculoVista, CsvRowsInBothLanguages)
{
    // Eleven rows: a header with the scenario names, then ten figures with numbers in the
    // language's CSV format and no currency sign.
    const auto pt = veiculoCsvRows(example(AppLang::pt).a, example(AppLang::pt).b, AppLang::pt);
    ASSERT_EQ(pt.size(), 11u);
    EXPECT_EQ(pt[0], (QStringList{u"Campo"_s, u"Diesel"_s, u"Elétrico"_s}));
    EXPECT_EQ(pt[1], (QStringList{u"Base compra (sem IVA)"_s, u"30000,00"_s, u"30000,00"_s}));
    EXPECT_EQ(pt[3], (QStringList{u"IVA compra dedutível"_s, u"0,00"_s, u"6900,00"_s}));
    EXPECT_EQ(pt[10], (QStringList{u"Custo total no horizonte"_s, u"81044,00"_s, u"60020,00"_s}));

    const auto en = veiculoCsvRows(example(AppLang::en).a, example(AppLang::en).b, AppLang::en);
    ASSERT_EQ(en.size(), 11u);
    EXPECT_EQ(en[0], (QStringList{u"Field"_s, u"Diesel"_s, u"Electric"_s}));
    EXPECT_EQ(en[9], (QStringList{u"Net annual cost (after taxes)"_s, u"11036.00"_s, u"7505.00"_s}));
    const QString labels[] = {u"Purchase base (ex VAT)"_s, u"Purchase VAT"_s, u"Deductible purchase VAT"_s,
                              u"Net purchase cost"_s, u"Net annual expenses"_s, u"Annual fiscal depreciation"_s,
                              u"Annual CIT saving"_s, u"Annual autonomous tax"_s,
                              u"Net annual cost (after taxes)"_s, u"Total horizon cost"_s};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(en[i + 1].at(0), labels[i]);
}

TEST(VeiculoVista, FieldTexts)
{
    // A zero amount gives an empty field; other amounts get two decimals with a dot.
    EXPECT_EQ(veiculoCampoTexto(0), QString());
    EXPECT_EQ(veiculoCampoTexto(36900), u"36900.00"_s);
    // Rates are shown multiplied by 100, and a zero rate also gives an empty field.
    EXPECT_EQ(veiculoCampoPctTexto(0.21), u"21.00"_s);
    EXPECT_EQ(veiculoCampoPctTexto(0), QString());
    // Rounded to cents, keeping the sign, with a comma in Portuguese.
    EXPECT_EQ(veiculoCsvNumero(-1234.567, AppLang::pt), u"-1234,57"_s);
}
