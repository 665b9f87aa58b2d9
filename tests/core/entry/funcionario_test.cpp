// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/entry/funcionario.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

// An employee who joined in January 2026 with a base of 1000 and every other amount at zero.
Funcionario base1000()
{
    Funcionario f;
    f.id = u"f1"_s;
    f.nome = u"Ana"_s;
    f.funcao = u"Contabilista"_s;
    f.entradaAno = 2026;
    f.entradaMes = 1;
    f.precoBase = 1000;
    return f;
}

constexpr YearMonth kMar26{2026, 3};

} // namespace

// duodecimoFerias and duodecimoNatal each give 1000 / 12 ≈ 83.33, so gross pay is 1166.67.
// impostosEmpresaMensal is 23.75 % of that, 277.08, and seguroTrabalhoMensal is 1 %, 11.67. The
// total is 1166.67 × 1.2475 = 1455.42.
TEST(Funcionario, CostOfABaseSalaryOf1000)
{
    const Funcionario f = base1000();
    EXPECT_NEAR(f.duodecimoFerias(kMar26), 83.333333, 1e-6);
    EXPECT_NEAR(f.duodecimoNatal(kMar26), 83.333333, 1e-6);
    EXPECT_NEAR(f.remuneracaoBrutaMensal(kMar26), 1166.67, 0.005);
    EXPECT_NEAR(f.impostosEmpresaMensal(kMar26), 277.08, 0.005);
    EXPECT_NEAR(f.seguroTrabalhoMensal(kMar26), 11.67, 0.005);
    EXPECT_DOUBLE_EQ(f.totalFixosMensais(kMar26), 0.0);
    EXPECT_NEAR(f.custoTotalMensal(kMar26), 1455.42, 0.005);
    // Twelve months of a constant base give fourteen salaries.
    double bruto = 0;
    for (int m = 1; m <= 12; ++m)
        bruto += f.remuneracaoBrutaMensal({2026, m});
    EXPECT_NEAR(bruto, 14000.0, 1e-9);
    // With nothing varying by month, the cost through December is twelve times one month.
    EXPECT_NEAR(f.custoTotalAnualAte({2026, 12}), 12 * f.custoTotalMensal(kMar26), 1e-6);
}

// The expected cost is (base × 14/12 + commission + bonus + subsidioRefeicaoMensal) × 1.2475 +
// outrosMensal. The factor 1.2475 is the 23.75 % charge plus the 1 % insurance. For base 1500,
// 200, 50 and 120 that is (1750 + 370) × 1.2475 = 2644.70.
TEST(Funcionario, ClosedFormOfTheMonthlyCost)
{
    struct Case
    {
        double base, comissao, premio, refeicao, fixos;
    };
    const Case cases[] = {{1000, 0, 0, 0, 0}, {1500, 200, 50, 120, 0}, {800, 0, 0, 150, 75.5},
                          {2500, 1000, 300, 0, 400}};
    for (const Case &c : cases) {
        Funcionario f = base1000();
        f.precoBase = c.base;
        f.subsidioRefeicaoMensal = c.refeicao;
        f.outrosMensal = c.fixos;
        f.comissoesPorMes.insert(kMar26, c.comissao);
        f.premiosPorMes.insert(kMar26, c.premio);
        const double expected = (c.base * 14 / 12 + c.comissao + c.premio + c.refeicao) * 1.2475 + c.fixos;
        EXPECT_NEAR(f.custoTotalMensal(kMar26), expected, 1e-9) << c.base;
    }
}

// custoVeiculoEmpresaMensal counts only when temVeiculoEmpresa is set. combustivelMensal,
// portagensMensal and seguroAutomovelMensal count either way, so with the vehicle the total is 300
// + 100 + 20 + 30 = 450.
TEST(Funcionario, FixedCostsAndTheCompanyVehicle)
{
    struct Case
    {
        bool temVeiculo;
        double veiculo, combustivel, portagens, seguroAuto, expected;
    };
    const Case cases[] = {
        {false, 300, 0, 0, 0, 0},     // vehicle cost ignored without a company vehicle
        {false, 300, 100, 0, 0, 100}, // fuel counts anyway
        {true, 300, 100, 20, 30, 450},
        {false, 0, 0, 20, 30, 50},
    };
    for (const Case &c : cases) {
        Funcionario f = base1000();
        f.temVeiculoEmpresa = c.temVeiculo;
        f.custoVeiculoEmpresaMensal = c.veiculo;
        f.combustivelMensal = c.combustivel;
        f.portagensMensal = c.portagens;
        f.seguroAutomovelMensal = c.seguroAuto;
        EXPECT_DOUBLE_EQ(f.totalFixosMensais(kMar26), c.expected);
    }
}

TEST(Funcionario, MonthOverrideIsAllOrNothing)
{
    Funcionario f = base1000();
    f.subsidioRefeicaoMensal = 100;
    f.copiarFixosBaseParaMes(kMar26);
    // value() yields a pointer into the map here, so the month's copy is edited in place.
    f.fixosPorMes.value(kMar26)->precoBase = 2400;
    f.fixosPorMes.value(kMar26)->subsidioRefeicaoMensal = 0;

    // Later changes of the base do not reach the overridden month.
    f.precoBase = 1200;
    f.combustivelMensal = 50;

    // copiarFixosBaseParaMes snapshots every fixed component into the month, and that month uses
    // the snapshot whole. Neither the later base of 1200 nor the new fuel of 50 reaches it: gross
    // is 2400 + 2 × 200 = 2800 and fixed costs are 0.
    EXPECT_DOUBLE_EQ(f.duodecimoFerias(kMar26), 200.0); // the override's base
    EXPECT_DOUBLE_EQ(f.remuneracaoBrutaMensal(kMar26), 2400.0 + 400.0);
    EXPECT_DOUBLE_EQ(f.totalFixosMensais(kMar26), 0.0);
    // April follows the base: 1200 plus subsidioRefeicaoMensal of 100 plus two twelfths of 100.
    EXPECT_DOUBLE_EQ(f.remuneracaoBrutaMensal({2026, 4}), 1200.0 + 100.0 + 200.0);
    EXPECT_DOUBLE_EQ(f.totalFixosMensais({2026, 4}), 50.0);

    // Clearing the override makes March follow the base again.
    f.limparFixosDoMes(kMar26);
    EXPECT_DOUBLE_EQ(f.remuneracaoBrutaMensal(kMar26), f.remuneracaoBrutaMensal({2026, 4}));
}

// faturacaoAte sums the billing attributed in the given year up to and including the month,
// ignoring other years. Months with no entry read as 0.
TEST(Funcionario, MonthlyValuesAndYearToDate)
{
    Funcionario f = base1000();
    f.faturacaoAtribuidaPorMes.insert({2026, 1}, 500);
    f.faturacaoAtribuidaPorMes.insert({2026, 3}, 250);
    f.faturacaoAtribuidaPorMes.insert({2025, 2}, 9999); // another year
    f.horasTrabalhadasPorMes.insert(kMar26, 160);
    f.projetosPorMes.insert(kMar26, 3);
    EXPECT_DOUBLE_EQ(f.faturacaoAte({2026, 2}), 500.0);
    EXPECT_DOUBLE_EQ(f.faturacaoAte({2026, 12}), 750.0);
    EXPECT_DOUBLE_EQ(f.horas(kMar26), 160.0);
    EXPECT_EQ(f.projetos(kMar26), 3);
    EXPECT_EQ(f.projetos({2026, 4}), 0);
    EXPECT_DOUBLE_EQ(f.comissao({2026, 4}), 0.0);
}

// mesesCasaAte counts whole months after the joining month, giving 0 before and in it; November
// 2024 to February 2026 is 15. Out-of-range months roll into the neighbouring year.
TEST(Funcionario, MonthsOfTenure)
{
    struct Case
    {
        int entradaAno, entradaMes;
        YearMonth at;
        int expected;
    };
    const Case cases[] = {
        {2026, 5, {2026, 3}, 0},  // not yet joined
        {2026, 5, {2026, 5}, 0},  // the joining month
        {2026, 5, {2026, 12}, 7},
        {2024, 11, {2026, 2}, 15},
        {2026, 0, {2026, 1}, 1},  // month 0 is December of the year before
        {2025, 13, {2026, 1}, 0}, // month 13 is January of the next year
        {2025, 13, {2026, 3}, 2},
    };
    for (const Case &c : cases) {
        Funcionario f = base1000();
        f.entradaAno = c.entradaAno;
        f.entradaMes = c.entradaMes;
        EXPECT_EQ(f.mesesCasaAte(c.at), c.expected) << c.entradaAno << "-" << c.entradaMes << " at "
                                                    << c.at.text().toStdString();
    }
}

// text() zero-pads the month. fromKey clamps the month into 1 to 12, reads an unparsable part as
// year 1970 or month 1, and rejects a key with a third part entirely. The QString and string_view
// forms must agree.
TEST(YearMonth, TextAndKeyParsing)
{
    EXPECT_EQ(YearMonth({2026, 3}).text(), u"2026-03"_s);
    EXPECT_EQ(YearMonth({2026, 12}).text(), u"2026-12"_s);
    struct Case
    {
        QString key;
        YearMonth expected;
    };
    const Case cases[] = {
        {u"2026-03"_s, {2026, 3}}, {u"2026-3"_s, {2026, 3}},   {u"2026-15"_s, {2026, 12}},
        {u"2026-0"_s, {2026, 1}},  {u"abc"_s, {1970, 1}},      {u"2026-03-01"_s, {1970, 1}},
        {u"x-05"_s, {1970, 5}},    {u"2026-xx"_s, {2026, 1}},  {u""_s, {1970, 1}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(YearMonth::fromKey(c.key), c.expected) << c.key.toStdString();
        // The stored-text reading, with its shortcut for the usual spelling, agrees.
        EXPECT_EQ(YearMonth::fromKey(std::string_view(c.key.toStdString())), c.expected) << c.key.toStdString();
    }
    // The string_view form also clamps a two-digit zero month to 1.
    EXPECT_EQ(YearMonth::fromKey(std::string_view("2026-00")), (YearMonth{2026, 1}));
    // Equal year-months hash equally however the key was spelled.
    EXPECT_EQ(qHash(YearMonth{2026, 3}), qHash(YearMonth::fromKey(u"2026-3")));
}

// toJson writes members in a fixed order, amounts as reals even when whole, years and counts as
// integers, and month maps keyed by zero-padded text. A month override is written as a full object
// starting from the base's values.
TEST(FuncionarioJson, WritesKeysInOrderWithRealAmounts)
{
    Funcionario f = base1000();
    f.precoBase = 400000;
    f.comissoesPorMes.insert(kMar26, 150);
    f.projetosPorMes.insert(kMar26, 2);
    f.copiarFixosBaseParaMes({2026, 4});
    const Json j = f.toJson();
    QStringList keys;
    for (const auto &[k, v] : j.items())
        keys << toQ(k);
    EXPECT_EQ(keys.join(u','),
              u"id,nome,funcao,entradaAno,entradaMes,precoBase,subsidioRefeicaoMensal,temVeiculoEmpresa,"
              "custoVeiculoEmpresaMensal,combustivelMensal,portagensMensal,seguroAutomovelMensal,"
              "seguroVidaMensal,formacaoMensal,medicinaTrabalhoMensal,outrosMensal,fixosPorMes,"
              "comissoesPorMes,premiosPorMes,faturacaoAtribuidaPorMes,horasTrabalhadasPorMes,projetosPorMes"_s);
    const std::string text = j.dump();
    EXPECT_NE(text.find(R"("precoBase":400000.0)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("entradaAno":2026,)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("comissoesPorMes":{"2026-03":150.0})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("projetosPorMes":{"2026-03":2})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("fixosPorMes":{"2026-04":{"precoBase":400000.0,"subsidioRefeicaoMensal":0.0,)"),
              std::string::npos)
        << text;
}

// A round trip through dumped text must reproduce the same JSON and the same monthly cost. The
// error text is printed if reading fails.
TEST(FuncionarioJson, RoundTrip)
{
    Funcionario f = base1000();
    f.entradaAno = 2024;
    f.entradaMes = 7;
    f.temVeiculoEmpresa = true;
    f.custoVeiculoEmpresaMensal = 350.5;
    f.formacaoMensal = 12.25;
    f.copiarFixosBaseParaMes(kMar26);
    f.fixosPorMes.value(kMar26)->precoBase = 1234.56;
    f.comissoesPorMes.insert(kMar26, 10);
    f.premiosPorMes.insert({2026, 12}, 500);
    f.faturacaoAtribuidaPorMes.insert({2026, 1}, 3000);
    f.horasTrabalhadasPorMes.insert({2026, 1}, 168);
    f.projetosPorMes.insert({2026, 1}, 4);

    QString error;
    // Reading from dumped text rather than the Json object also puts number formatting through the
    // round trip.
    const auto back = Funcionario::fromJson(Json::parse(f.toJson().dump()), &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(back->toJson(), f.toJson());
    EXPECT_DOUBLE_EQ(back->custoTotalMensal(kMar26), f.custoTotalMensal(kMar26));
}

// A numeric id becomes text, and a numeric-string year is read while a non-numeric month falls
// back to 1. Nulls count as absent, non-object overrides and maps are skipped, and an unparsable
// month key lands where fromKey puts it. Counts accept numeric strings but not nulls.
TEST(FuncionarioJson, TolerantReads)
{
    const Json j = Json::parse(R"({
        "id": 17, "nome": "Rui",
        "entradaAno": "2024", "entradaMes": "x",
        "precoBase": 900, "temVeiculoEmpresa": null, "combustivelMensal": null,
        "fixosPorMes": {"2026-03": {"precoBase": 1100}, "2026-04": 5, "zz": {"outrosMensal": 7}},
        "comissoesPorMes": {"2026-3": 10, "2026-03": 20, "2026-05": null},
        "premiosPorMes": [1, 2],
        "projetosPorMes": {"2026-01": "4", "2026-02": "x", "2026-03": null, "2026-04": 2.0}
    })");
    QString error;
    const auto f = Funcionario::fromJson(j, &error);
    ASSERT_TRUE(f) << error.toStdString();
    EXPECT_EQ(f->id, u"17"_s);
    EXPECT_EQ(f->funcao, QString());
    EXPECT_EQ(f->entradaAno, 2024);
    EXPECT_EQ(f->entradaMes, 1);
    EXPECT_DOUBLE_EQ(f->precoBase, 900.0);
    EXPECT_FALSE(f->temVeiculoEmpresa);
    EXPECT_EQ(f->fixosPorMes.size(), 2); // 2026-04 (not an object) skipped
    EXPECT_DOUBLE_EQ(f->fixosPorMes.value(kMar26)->precoBase, 1100.0);
    EXPECT_DOUBLE_EQ(f->fixosPorMes.value({1970, 1})->outrosMensal, 7.0);
    EXPECT_DOUBLE_EQ(f->comissao(kMar26), 20.0); // the later key wins
    EXPECT_DOUBLE_EQ(f->comissao({2026, 5}), 0.0);
    EXPECT_TRUE(f->premiosPorMes.isEmpty());
    EXPECT_EQ(f->projetos({2026, 1}), 4);
    EXPECT_EQ(f->projetos({2026, 2}), 0);
    EXPECT_EQ(f->projetos({2026, 3}), 0);
    EXPECT_EQ(f->projetos({2026, 4}), 0); // a real is read through its text "2.0", which is no integer
}

// An empty object reads as an employee with no id who joined in January 2026 and costs nothing.
TEST(FuncionarioJson, DefaultsWhenKeysAreMissing)
{
    QString error;
    const auto f = Funcionario::fromJson(Json::object(), &error);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->entradaAno, 2026);
    EXPECT_EQ(f->entradaMes, 1);
    EXPECT_EQ(f->id, QString());
    EXPECT_DOUBLE_EQ(f->custoTotalMensal(kMar26), 0.0);
}

// Unlike id, dates and counts, amounts and flags with the wrong JSON type fail the read. The error
// names the key, with the month and member for nested values.
TEST(FuncionarioJson, WrongTypesFailWithTheKeyNamed)
{
    struct Case
    {
        const char *json;
        const char *keyInError;
    };
    const Case cases[] = {
        {R"({"precoBase": "1000"})", "precoBase"},
        {R"({"temVeiculoEmpresa": 1})", "temVeiculoEmpresa"},
        {R"({"outrosMensal": [1]})", "outrosMensal"},
        {R"({"comissoesPorMes": {"2026-03": "10"}})", "comissoesPorMes[2026-03]"},
        {R"({"fixosPorMes": {"2026-03": {"precoBase": true}}})", "fixosPorMes[2026-03].precoBase"},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(Funcionario::fromJson(Json::parse(c.json), &error)) << c.json;
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.keyInError))) << error.toStdString();
    }
}

// custosTotaisDoAno, custoMes and faturacaoDoAno must equal the per-month functions exactly, not
// just nearly. Overrides, commissions, bonuses and billing in 2025 and 2027 are set to show they
// never reach 2026.
TEST(Funcionario, YearAndTermFormsAgreeWithTheMonthlyFormulaToTheLastBit)
{
    Funcionario f = base1000();
    f.precoBase = 1234.56;
    f.subsidioRefeicaoMensal = 7.63 * 22;
    f.temVeiculoEmpresa = true;
    f.custoVeiculoEmpresaMensal = 333.33;
    f.combustivelMensal = 120.1;
    f.seguroVidaMensal = 9.99;
    FuncionarioFixosMensais abril = f.fixosBase();
    abril.precoBase = 1500.07;
    abril.temVeiculoEmpresa = false;
    abril.outrosMensal = 17.3;
    f.fixosPorMes.insert({2026, 4}, abril);
    // Entries of other years must not leak into 2026.
    FuncionarioFixosMensais outroAno = f.fixosBase();
    outroAno.precoBase = 99999;
    f.fixosPorMes.insert({2025, 6}, outroAno);
    f.comissoesPorMes.insert({2025, 2}, 5000);
    f.comissoesPorMes.insert({2026, 2}, 250.25);
    f.premiosPorMes.insert({2026, 12}, 999.99);
    f.premiosPorMes.insert({2027, 12}, 7777);
    f.faturacaoAtribuidaPorMes.insert({2026, 3}, 4200.5);
    f.faturacaoAtribuidaPorMes.insert({2027, 3}, 1);

    const auto custos = f.custosTotaisDoAno(2026);
    const auto fat = f.faturacaoDoAno(2026);
    for (int m = 1; m <= 12; ++m) {
        const YearMonth ym{2026, m};
        const FuncionarioCustoMes c = f.custoMes(ym);
        EXPECT_EQ(custos[static_cast<size_t>(m - 1)], f.custoTotalMensal(ym)) << m;
        EXPECT_EQ(c.total, f.custoTotalMensal(ym)) << m;
        EXPECT_EQ(c.remuneracaoBruta, f.remuneracaoBrutaMensal(ym)) << m;
        EXPECT_EQ(c.impostosEmpresa, f.impostosEmpresaMensal(ym)) << m;
        EXPECT_EQ(c.seguroTrabalho, f.seguroTrabalhoMensal(ym)) << m;
        EXPECT_EQ(c.totalFixos, f.totalFixosMensais(ym)) << m;
        EXPECT_EQ(fat[static_cast<size_t>(m - 1)], f.faturacao(ym)) << m;
    }
    // The April override replaces every fixed component, the vehicle included.
    EXPECT_NEAR(custos[3], (1500.07 * 14 / 12 + 7.63 * 22) * 1.2475 + 120.1 + 9.99 + 17.3, 1e-9);
    // February differs from January only by the 250.25 commission, which carries the same 1.2475
    // factor.
    EXPECT_NEAR(custos[1] - custos[0], 250.25 * 1.2475, 1e-9);
    EXPECT_EQ(custos[5], custos[0]); // June 2025's override is not June 2026's
    EXPECT_EQ(fat[2], 4200.5);
    EXPECT_EQ(fat[0], 0.0);

    // The cost through July is the plain sum of the first seven monthly costs, and month 0 gives
    // 0.
    double ate = 0;
    for (size_t i = 0; i < 7; ++i)
        ate += custos[i];
    EXPECT_EQ(f.custoTotalAnualAte({2026, 7}), ate);
    EXPECT_EQ(f.custoTotalAnualAte({2026, 0}), 0.0);
    EXPECT_EQ(f.faturacaoAte({2026, 12}), 4200.5);
}

namespace {

// A stored employee with every key set, each differently, so a key read from the wrong member shows.
Json everyKeySet()
{
    Funcionario f = base1000();
    f.entradaAno = 2021;
    f.entradaMes = 9;
    FuncionarioFixosMensais x;
    x.precoBase = 1001;
    x.subsidioRefeicaoMensal = 2;
    x.temVeiculoEmpresa = true;
    x.custoVeiculoEmpresaMensal = 3;
    x.combustivelMensal = 4;
    x.portagensMensal = 5;
    x.seguroAutomovelMensal = 6;
    x.seguroVidaMensal = 7;
    x.formacaoMensal = 8;
    x.medicinaTrabalhoMensal = 9;
    x.outrosMensal = 10;
    // setFixosBase sets every base component at once. The copy then gets another precoBase, so the
    // February override is told apart from the base.
    f.setFixosBase(x);
    x.precoBase = 2002;
    f.fixosPorMes.insert({2026, 2}, x);
    f.comissoesPorMes.insert({2026, 1}, 11);
    f.premiosPorMes.insert({2026, 2}, 12);
    f.faturacaoAtribuidaPorMes.insert({2026, 3}, 13);
    f.horasTrabalhadasPorMes.insert({2026, 4}, 14);
    f.projetosPorMes.insert({2026, 5}, 15);
    return f.toJson();
}

} // namespace

// Member order must not change what is read. Reversed, rotated, and interleaved with unknown keys,
// each variant must read equal to the original.
TEST(FuncionarioJson, ReadsTheSameWhateverTheKeyOrder)
{
    const Json stored = everyKeySet();
    const auto expected = Funcionario::fromJson(stored);
    ASSERT_TRUE(expected);
    // The stored form reads back to exactly itself, so it serves as the reference for the
    // variants.
    EXPECT_EQ(expected->toJson(), stored);

    const auto &members = stored.get_ref<const Json::object_t &>();
    // Reversed, rotated by a few places, and with foreign keys around every member.
    std::vector<Json> variants;
    for (const int kind : {0, 1, 2}) {
        Json o = Json::object();
        for (std::size_t i = 0; i < members.size(); ++i) {
            // Kind 0 reverses, kind 1 rotates by 7, and kind 2 keeps the order but puts an unknown
            // key before each member.
            const std::size_t k = kind == 0 ? members.size() - 1 - i : kind == 1 ? (i + 7) % members.size() : i;
            if (kind == 2)
                o[("x" + std::to_string(i)).c_str()] = 1;
            const auto &member = *(members.begin() + std::ptrdiff_t(k));
            o[member.first] = member.second;
        }
        variants.push_back(std::move(o));
    }
    for (const Json &v : variants) {
        const auto read = Funcionario::fromJson(v);
        ASSERT_TRUE(read) << v.dump();
        EXPECT_EQ(*read, *expected) << v.dump();
    }
}

// Each case either reads with the expected precoBase or fails with exactly the given message.
// Errors follow the reader's own order: outrosMensal comes first in the text, yet precoBase is
// named.
TEST(FuncionarioJson, RepeatedKeysAndTheFirstFailureInReadingOrder)
{
    struct Case
    {
        const char *json;
        double precoBase;         // when the read succeeds
        const char *errorStarts;  // when it fails
    };
    const Case cases[] = {
        // A repeated key keeps the last value, at the place of the first.
        {R"({"precoBase": 1, "nome": "a", "precoBase": 2})", 2, nullptr},
        {R"({"precoBase": "x", "precoBase": 3})", 3, nullptr},
        {R"({"precoBase": 3, "precoBase": "x"})", 0, "precoBase: expected a number, got string"},
        // Several wrong types: the one read first is named, whatever the members' order.
        {R"({"outrosMensal": "x", "precoBase": "y"})", 0, "precoBase: expected a number, got string"},
        {R"({"comissoesPorMes": {"2026-01": "x"}, "outrosMensal": true})", 0,
         "outrosMensal: expected a number, got boolean"},
        {R"({"horasTrabalhadasPorMes": {"2026-01": []}, "fixosPorMes": {"2026-02": {"formacaoMensal": {}}}})", 0,
         "fixosPorMes[2026-02].formacaoMensal: expected a number, got object"},
        {R"({"premiosPorMes": {"2026-01": "x"}, "comissoesPorMes": {"2026-02": false}})", 0,
         "comissoesPorMes[2026-02]: expected a number, got boolean"},
        {R"({"faturacaoAtribuidaPorMes": {"2026-01": 1, "2026-02": "b"}})", 0,
         "faturacaoAtribuidaPorMes[2026-02]: expected a number, got string"},
        {R"({"temVeiculoEmpresa": "true"})", 0, "temVeiculoEmpresa: expected a boolean, got string"},
        // Keys differing only in case or by a trailing blank are other keys.
        {R"({"PrecoBase": "x", "precoBase ": "y", "precobase": 5})", 0, nullptr},
    };
    for (const Case &c : cases) {
        // SCOPED_TRACE adds the case's JSON to every failure reported inside this iteration.
        SCOPED_TRACE(c.json);
        const auto parsed = parseJson(QByteArray(c.json));
        ASSERT_TRUE(parsed);
        QString error;
        const auto f = Funcionario::fromJson(*parsed, &error);
        if (c.errorStarts) {
            EXPECT_FALSE(f);
            EXPECT_EQ(error, QString::fromLatin1(c.errorStarts));
        } else {
            ASSERT_TRUE(f) << error.toStdString();
            EXPECT_DOUBLE_EQ(f->precoBase, c.precoBase);
        }
    }
}

// Any non-object reads as a default employee and default fixed components instead of failing.
TEST(FuncionarioJson, NotAnObjectAndOddMonthKeys)
{
    for (const Json &notObject : {Json(), Json::array({1}), Json("x"), Json(3)}) {
        const auto f = Funcionario::fromJson(notObject);
        ASSERT_TRUE(f);
        // Comparing the written JSON checks every member at once.
        EXPECT_EQ(f->toJson(), Funcionario().toJson());
        const auto fixos = FuncionarioFixosMensais::fromJson(notObject);
        ASSERT_TRUE(fixos);
        EXPECT_EQ(*fixos, FuncionarioFixosMensais());
    }
    // Month keys in other spellings land where YearMonth::fromKey puts them; later ones win.
    const auto f = Funcionario::fromJson(Json::parse(R"({
        "horasTrabalhadasPorMes": {"2026-3": 1, "2026-03": 2, " 2026-04": 3, "2026-04 ": 4, "+2026-05": 5,
                                   "２026-06": 6, "2026-13": 7, "12026-07": 8, "026-08": 9, "2026-x": 10},
        "projetosPorMes": {"2026-01": "4", "2026-02": 3.0, "2026-03": true, "2026-04": 99999999999},
        "entradaAno": 2.0, "entradaMes": " 7 "
    })"));
    ASSERT_TRUE(f);
    QStringList horas;
    for (const auto &[ym, h] : f->horasTrabalhadasPorMes)
        horas << u"%1=%2"_s.arg(ym.text()).arg(h);
    // 2026-3 and 2026-03 share a month, so 2 wins, and blanks around a key or a leading plus are
    // accepted. A full-width digit leaves the year at 1970, month 13 clamps to 12, and five-digit
    // or short years are kept. Entries stay in the order each month first appeared.
    EXPECT_EQ(horas.join(u' '), u"2026-03=2 2026-04=4 2026-05=5 1970-06=6 2026-12=7 12026-07=8 26-08=9 2026-01=10"_s);
    QStringList projetos;
    for (const auto &[ym, n] : f->projetosPorMes)
        projetos << u"%1=%2"_s.arg(ym.text()).arg(n);
    // A numeric string count is read and a real or boolean reads as 0. 99999999999 keeps only its
    // low 32 bits, 1215752191.
    EXPECT_EQ(projetos.join(u' '), u"2026-01=4 2026-02=0 2026-03=0 2026-04=1215752191"_s);
    // A real year of 2.0 is not taken, leaving the default 2026, while a padded month text is
    // read.
    EXPECT_EQ(f->entradaAno, 2026);
    EXPECT_EQ(f->entradaMes, 7);
}
