// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/simulators/eni_lda_model.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

TEST(EniLdaModel, ParseNum)
{
    struct Case {
        QString text;
        double value;
    };
    // When a comma is present, dots are dropped as thousands separators and the comma becomes the
    // decimal point. For example, "1,234.5" becomes "1,2345", which is 1.2345. Without a comma, a
    // single dot is the decimal point. Spaces are removed. The whole text must parse: trailing
    // letters, two dots or an overflowing exponent give 0.
    const Case cases[] = {
        {u"1.234,5"_s, 1234.5},  {u"1234,5"_s, 1234.5},  {u"1234.5"_s, 1234.5},
        {u"1,234.5"_s, 1.2345},  {u"1.000,50"_s, 1000.5}, {u"1 000"_s, 1000},
        {u"  23,75 "_s, 23.75},  {u""_s, 0},              {u"   "_s, 0},
        {u"abc"_s, 0},           {u"12abc"_s, 0},         {u"-5"_s, -5},
        {u"1.2.3"_s, 0},         {u"1e3"_s, 1000},        {u"1e999"_s, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_DOUBLE_EQ(parseNum(c.text), c.value);
    }
    // The checked form tells the 0 of bad text from a typed or empty 0.
    for (const QString &bad : {u"abc"_s, u"12abc"_s, u"1.2.3"_s, u"1e999"_s, u","_s})
        EXPECT_FALSE(parseNumChecked(bad).has_value()) << bad.toStdString();
    // Empty text is a valid 0 in the checked form, unlike bad text, which gives no value.
    EXPECT_EQ(parseNumChecked(u""_s), 0.0);
    EXPECT_EQ(parseNumChecked(u"0"_s), 0.0);
    EXPECT_EQ(parseNumChecked(u"1.000,50"_s), 1000.5);
}

TEST(EniLdaModel, FmtNum)
{
    struct Case {
        double v;
        QString text;
    };
    // Values that round to a whole number are shown without decimals, such as 2499.0000000001 as
    // "2499". Other values get two decimals, such as 63449.375 as "63449.38" and -0.5 as "-0.50".
    // Tiny values, NaN and infinity show "0".
    const Case cases[] = {
        {23275, u"23275"_s},
        {63449.375, u"63449.38"_s},
        {2499.0000000001, u"2499"_s},
        {1e-10, u"0"_s},
        {-0.5, u"-0.50"_s},
        {3.14159, u"3.14"_s},
        {std::numeric_limits<double>::quiet_NaN(), u"0"_s},
        {std::numeric_limits<double>::infinity(), u"0"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(fmtNum(c.v), c.text);
    }
}

TEST(EniLdaModel, DefaultsGiveTheDocumentedFigures)
{
    const EniLdaModel m;
    // The figures fit these relations. Company SS is 0.2375 × 98000 = 23275. Costs are 98000 +
    // 23275 + 24000 + 24000 = 169275. The manager cost is 1.79 × 30000 = 53700. IRC is 21 % of
    // 177025 = 37175.25.
    const std::pair<EniLdaCampo, QString> computed[] = {
        {EniLdaCampo::ssEmpresa, u"23275"_s},     {EniLdaCampo::eniIrs, u"63449.38"_s},
        {EniLdaCampo::eniSs, u"4800"_s},          {EniLdaCampo::ldaCustoGerente, u"53700"_s},
        {EniLdaCampo::ldaIrc, u"37175.25"_s},     {EniLdaCampo::ldaIrsPessoal, u"2499"_s},
    };
    for (const auto &[campo, text] : computed)
        EXPECT_EQ(m.text(campo), text) << eniLdaJsonKey(campo);

    EXPECT_NEAR(m.totalGastosOperacionais(), 169275, 1e-9);
    EXPECT_NEAR(m.lucroOperacional(), 230725, 1e-9);
    // The ENI charges are IRS plus SS: 63449.38 + 4800 = 68249.38. Accumulated capital subtracts
    // those and the annual need: 230725 − 68249.38 − 30000 = 132475.62.
    EXPECT_NEAR(m.eniEncargos(), 68249.38, 1e-9);
    EXPECT_NEAR(m.eniCapitalAcum(), 132475.62, 1e-9);
    EXPECT_NEAR(m.ldaLucroTributavel(), 177025, 1e-9);
    EXPECT_NEAR(m.ldaLucroRetido(), 139849.75, 1e-9);
    EXPECT_NEAR(m.ldaImpostosTotais(), 39674.25, 1e-9);
    // The saving is the ENI charges minus the LDA taxes: 68249.38 − 39674.25 = 28575.13.
    EXPECT_NEAR(m.poupanca(), 28575.13, 1e-9);
    EXPECT_DOUBLE_EQ(m.needAnual(), 30000);
}

TEST(EniLdaModel, RatesAndEdgeCases)
{
    EniLdaModel m;
    // "0" cannot make a percent rate 0: the default comes back.
    m.setText(EniLdaCampo::taxaIrcPct, u"0"_s);
    EXPECT_EQ(m.text(EniLdaCampo::ldaIrc), u"37175.25"_s);
    m.setText(EniLdaCampo::taxaIrcPct, u"-3"_s);
    EXPECT_EQ(m.text(EniLdaCampo::ldaIrc), u"37175.25"_s);
    // "0" really zeroes an amount; an empty field means the default.
    m.setText(EniLdaCampo::eniSsMensal, u"0"_s);
    EXPECT_EQ(m.text(EniLdaCampo::eniSs), u"0"_s);
    m.setText(EniLdaCampo::eniSsMensal, u" "_s);
    EXPECT_EQ(m.text(EniLdaCampo::eniSs), u"4800"_s);
    m.setText(EniLdaCampo::ldaGerenteFactor, u"x"_s);
    EXPECT_EQ(m.text(EniLdaCampo::ldaCustoGerente), u"0"_s) << "text that is not a number counts as 0";

    EniLdaModel loss;
    // A turnover of 100000 is below the 169275 of costs. The operating result goes negative and
    // both income taxes stay 0, while the fixed monthly SS of 12 × 400 is still due.
    loss.setText(EniLdaCampo::faturacao, u"100000"_s);
    EXPECT_LT(loss.lucroOperacional(), 0);
    EXPECT_EQ(loss.text(EniLdaCampo::eniIrs), u"0"_s);
    EXPECT_EQ(loss.text(EniLdaCampo::ldaIrc), u"0"_s);
    EXPECT_EQ(loss.text(EniLdaCampo::eniSs), u"4800"_s);

    EniLdaModel need;
    // A monthly need of 20000 gives 240000 a year, and 1.79 × 240000 = 429600 of manager cost.
    // That exceeds the operating profit, so IRC is 0 and the retained profit goes negative.
    need.setText(EniLdaCampo::needMensal, u"20000"_s);
    EXPECT_EQ(need.text(EniLdaCampo::ldaIrc), u"0"_s);
    EXPECT_LT(need.ldaLucroRetido(), 0);

    EniLdaModel pt;
    pt.setText(EniLdaCampo::faturacao, u"1.000,50"_s);
    EXPECT_DOUBLE_EQ(pt.faturacaoAnual(), 1000.5);
}

TEST(EniLdaModel, OnlyChangedComputedFieldsAreWrittenAndNoFieldRecalculates)
{
    EniLdaModel m;
    std::vector<EniLdaCampo> heard;
    // onChanged is called once for each field whose text actually changed: first the field that
    // was set, then each recalculated field whose text differs, in a fixed order.
    m.onChanged = [&heard](EniLdaCampo c) { heard.push_back(c); };

    m.setText(EniLdaCampo::renda, u"24000"_s);
    EXPECT_TRUE(heard.empty()) << "the same text is no change";

    m.setText(EniLdaCampo::needMensal, u"3000"_s);
    // need changes the manager cost, IRC and personal tax; the other computed fields stay.
    const std::vector<EniLdaCampo> expected = {EniLdaCampo::needMensal, EniLdaCampo::ldaCustoGerente,
                                               EniLdaCampo::ldaIrc, EniLdaCampo::ldaIrsPessoal};
    EXPECT_EQ(heard, expected);

    heard.clear();
    m.setText(EniLdaCampo::crescimento1, u"35"_s);
    EXPECT_EQ(heard, std::vector<EniLdaCampo>{EniLdaCampo::crescimento1}) << "growth fields do not recalculate";

    // A computed field typed by another path is used unchanged until the next calculation.
    m.setText(EniLdaCampo::eniIrs, u"1"_s);
    EXPECT_DOUBLE_EQ(m.eniIrsVal(), 1);
    m.setText(EniLdaCampo::faturacao, u"400000,0"_s);
    EXPECT_EQ(m.text(EniLdaCampo::eniIrs), u"63449.38"_s);
}

TEST(EniLdaModel, ResetAndClear)
{
    EniLdaModel m;
    m.setText(EniLdaCampo::taxaIrcPct, u"30"_s);
    m.setText(EniLdaCampo::ldaGerenteFactor, u"2"_s);
    // The reset puts the assumptions back to their default texts and recalculates. IRC returns to
    // the default figure.
    m.resetAssumptionsToDefaults();
    EXPECT_EQ(m.text(EniLdaCampo::taxaIrcPct), u"21"_s);
    EXPECT_EQ(m.text(EniLdaCampo::ldaGerenteFactor), u"1,79"_s);
    EXPECT_EQ(m.text(EniLdaCampo::ldaIrc), u"37175.25"_s);

    m.setText(EniLdaCampo::eniSsMensal, u"350"_s);
    // clearAll empties every input, growth fields included, but keeps the rates. Cleared inputs
    // then count as 0, while eniSs is 12 × 350 = 4200 from the kept monthly rate.
    m.clearAll();
    for (auto c : {EniLdaCampo::faturacao, EniLdaCampo::salarios14, EniLdaCampo::renda, EniLdaCampo::outros,
                   EniLdaCampo::needMensal, EniLdaCampo::crescimento1, EniLdaCampo::crescimento2,
                   EniLdaCampo::custosCrescimentoPct})
        EXPECT_TRUE(m.text(c).isEmpty()) << eniLdaJsonKey(c);
    EXPECT_EQ(m.text(EniLdaCampo::eniSsMensal), u"350"_s) << "rates are kept";
    EXPECT_EQ(m.text(EniLdaCampo::ssEmpresa), u"0"_s);
    EXPECT_EQ(m.text(EniLdaCampo::eniIrs), u"0"_s);
    EXPECT_EQ(m.text(EniLdaCampo::eniSs), u"4200"_s);
    EXPECT_EQ(m.text(EniLdaCampo::ldaCustoGerente), u"0"_s);
    EXPECT_EQ(m.text(EniLdaCampo::ldaIrc), u"0"_s);
    EXPECT_EQ(m.text(EniLdaCampo::ldaIrsPessoal), u"0"_s);
}

TEST(EniLdaModel, StoredObject)
{
    EniLdaModel m;
    const Json stored = m.toJson();
    // The stored object has 20 keys in the order of eniLdaCampos(). Every value is a float, even
    // whole numbers, which is why the turnover dumps as "400000.0".
    ASSERT_EQ(stored.size(), 20u);
    std::size_t i = 0;
    for (auto it = stored.begin(); it != stored.end(); ++it, ++i) {
        EXPECT_EQ(it.key(), eniLdaJsonKey(eniLdaCampos()[i])) << "keys in the fixed order";
        EXPECT_TRUE(it->is_number_float());
    }
    EXPECT_EQ(dumpJson(stored["faturacao_anual"]), "400000.0");
    EXPECT_EQ(stored["taxa_ss_empresa_pct"].get<double>(), 23.75);
    EXPECT_EQ(stored["eni_irs"].get<double>(), 63449.38);

    // An older object without the growth keys loads what it has and keeps the rest.
    EniLdaModel loaded;
    loaded.setText(EniLdaCampo::crescimento1, u"55"_s);
    const Json old = {{"faturacao_anual", 250000.0}, {"renda", "12 000"}, {"outros", nullptr},
                      {"need_mensal", 1800}, {"taxa_irc_pct", 17.0}};
    // Only keys present in the object are applied. Numbers become text in JSON style, so a real
    // keeps ".0". Strings are taken as they are, and null skips the key. Absent keys such as
    // crescimento1 keep their current value.
    loaded.aplicarGuardado(old);
    EXPECT_EQ(loaded.text(EniLdaCampo::faturacao), u"250000.0"_s) << "a stored real shows as a real";
    EXPECT_EQ(loaded.text(EniLdaCampo::renda), u"12 000"_s);
    EXPECT_EQ(loaded.text(EniLdaCampo::outros), u"24000"_s) << "null leaves the field";
    EXPECT_EQ(loaded.text(EniLdaCampo::needMensal), u"1800"_s);
    EXPECT_EQ(loaded.text(EniLdaCampo::taxaIrcPct), u"17.0"_s);
    EXPECT_EQ(loaded.text(EniLdaCampo::crescimento1), u"55"_s);
    // 250000 - 98000*1.2375 - 12000 - 24000 - 1.79*21600 = 54061; IRC 17 %.
    EXPECT_NEAR(loaded.ldaIrcVal(), 0.17 * 54061, 0.005);

    // Very large and very small numbers keep exponent notation. Ordinary reals keep a fractional
    // part even when it is zero.
    EXPECT_EQ(eniLdaTextoDeJson(Json(1e21)), u"1e+21"_s);
    EXPECT_EQ(eniLdaTextoDeJson(Json(1e-7)), u"1e-7"_s);
    EXPECT_EQ(eniLdaTextoDeJson(Json(0.1)), u"0.1"_s);
    EXPECT_EQ(eniLdaTextoDeJson(Json(-2.0)), u"-2.0"_s);

    EniLdaModel untouched;
    // A stored value that is not an object changes nothing. The model still serialises exactly
    // like a fresh one.
    untouched.aplicarGuardado(Json::array({1, 2}));
    EXPECT_EQ(untouched.toJson(), EniLdaModel().toJson());
}
