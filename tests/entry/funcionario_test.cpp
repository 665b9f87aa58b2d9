// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "entry/funcionario.h"

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

// An employee joining in January 2026 with a base salary of 1000 and no other pay or fixed cost.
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

// March 2026, a month with no override or monthly entries unless a test adds them.
constexpr YearMonth kMar26{2026, 3};

} // namespace

TEST(Funcionario, CostOfABaseSalaryOf1000)
{
    const Funcionario f = base1000();
    // The holiday and Christmas allowances are each paid as a twelfth of the base every month:
    // 1000 / 12 = 83.33.
    EXPECT_NEAR(f.duodecimoFerias(kMar26), 83.333333, 1e-6);
    EXPECT_NEAR(f.duodecimoNatal(kMar26), 83.333333, 1e-6);
    // Gross pay is 1000 + 2 × 83.33 = 1166.67. Employer charges of 23.75 % give 277.08 and work
    // insurance of 1 % gives 11.67, so the total is 1166.67 × 1.2475 = 1455.42.
    EXPECT_NEAR(f.remuneracaoBrutaMensal(kMar26), 1166.67, 0.005);
    EXPECT_NEAR(f.impostosEmpresaMensal(kMar26), 277.08, 0.005);
    EXPECT_NEAR(f.seguroTrabalhoMensal(kMar26), 11.67, 0.005);
    EXPECT_DOUBLE_EQ(f.totalFixosMensais(kMar26), 0.0);
    EXPECT_NEAR(f.custoTotalMensal(kMar26), 1455.42, 0.005);
    // Twelve months of a constant base give fourteen salaries.
    double bruto = 0;
    // 12 × 1166.67 = 14000: the twelve bases plus the two allowances spread over the year.
    for (int m = 1; m <= 12; ++m)
        bruto += f.remuneracaoBrutaMensal({2026, m});
    EXPECT_NEAR(bruto, 14000.0, 1e-9);
    // With constant pay every month costs the same, so the year to December is twelve times March.
    EXPECT_NEAR(f.custoTotalAnualAte({2026, 12}), 12 * f.custoTotalMensal(kMar26), 1e-6);
}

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
        // The base with its two twelfths, commissions, prizes and the meal allowance are all
        // charged at 1.2475, while fixed costs are added without charges. For example, 1500 × 14 /
        // 12 + 200 + 50 + 120 = 2120, and 2120 × 1.2475 = 2644.70.
        const double expected = (c.base * 14 / 12 + c.comissao + c.premio + c.refeicao) * 1.2475 + c.fixos;
        EXPECT_NEAR(f.custoTotalMensal(kMar26), expected, 1e-9) << c.base;
    }
}

TEST(Funcionario, FixedCostsAndTheCompanyVehicle)
{
    struct Case
    {
        bool temVeiculo;
        double veiculo, combustivel, portagens, seguroAuto, expected;
    };
    // The company vehicle cost counts only when temVeiculoEmpresa is set; fuel, tolls and car
    // insurance count regardless, e.g. 300 + 100 + 20 + 30 = 450.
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
    // Copies the current base values into a March override, which is then edited in place; the
    // override holds every fixed component, not just the ones changed.
    f.copiarFixosBaseParaMes(kMar26);
    f.fixosPorMes.value(kMar26)->precoBase = 2400;
    f.fixosPorMes.value(kMar26)->subsidioRefeicaoMensal = 0;

    // Later changes of the base do not reach the overridden month.
    f.precoBase = 1200;
    f.combustivelMensal = 50;

    // March reads everything from its override: 2400 / 12 = 200 per twelfth, and a gross of 2400 +
    // 2 × 200 with no meal allowance. It has no fuel because the copy was taken before fuel was
    // set. April follows the new base: 1200 + 100 of meal allowance + 2 × 100.
    EXPECT_DOUBLE_EQ(f.duodecimoFerias(kMar26), 200.0); // the override's base
    EXPECT_DOUBLE_EQ(f.remuneracaoBrutaMensal(kMar26), 2400.0 + 400.0);
    EXPECT_DOUBLE_EQ(f.totalFixosMensais(kMar26), 0.0);
    EXPECT_DOUBLE_EQ(f.remuneracaoBrutaMensal({2026, 4}), 1200.0 + 100.0 + 200.0);
    EXPECT_DOUBLE_EQ(f.totalFixosMensais({2026, 4}), 50.0);

    // Removing the override makes March fall back to the base values, like April.
    f.limparFixosDoMes(kMar26);
    EXPECT_DOUBLE_EQ(f.remuneracaoBrutaMensal(kMar26), f.remuneracaoBrutaMensal({2026, 4}));
}

TEST(Funcionario, MonthlyValuesAndYearToDate)
{
    Funcionario f = base1000();
    f.faturacaoAtribuidaPorMes.insert({2026, 1}, 500);
    f.faturacaoAtribuidaPorMes.insert({2026, 3}, 250);
    f.faturacaoAtribuidaPorMes.insert({2025, 2}, 9999); // another year
    f.horasTrabalhadasPorMes.insert(kMar26, 160);
    f.projetosPorMes.insert(kMar26, 3);
    // Year-to-date sums only the months of the same year up to the given one. February counts
    // January's 500, December adds March's 250, and the 2025 entry is never counted.
    EXPECT_DOUBLE_EQ(f.faturacaoAte({2026, 2}), 500.0);
    EXPECT_DOUBLE_EQ(f.faturacaoAte({2026, 12}), 750.0);
    EXPECT_DOUBLE_EQ(f.horas(kMar26), 160.0);
    EXPECT_EQ(f.projetos(kMar26), 3);
    // Months without an entry read 0.
    EXPECT_EQ(f.projetos({2026, 4}), 0);
    EXPECT_DOUBLE_EQ(f.comissao({2026, 4}), 0.0);
}

TEST(Funcionario, MonthsOfTenure)
{
    struct Case
    {
        int entradaAno, entradaMes;
        YearMonth at;
        int expected;
    };
    // Tenure counts whole months from the joining month and is 0 before it or in it; 2024-11 to
    // 2026-02 gives 15. Months outside 1 to 12 roll into the neighbouring year before counting.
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

TEST(YearMonth, TextAndKeyParsing)
{
    EXPECT_EQ(YearMonth({2026, 3}).text(), u"2026-03"_s);
    EXPECT_EQ(YearMonth({2026, 12}).text(), u"2026-12"_s);
    struct Case
    {
        QString key;
        YearMonth expected;
    };
    // fromKey takes "year-month" with or without a leading zero and clamps the month into 1 to 12.
    // Any part that does not parse falls back to year 1970 or month 1, and a key with more than
    // two parts gives 1970-01.
    const Case cases[] = {
        {u"2026-03"_s, {2026, 3}}, {u"2026-3"_s, {2026, 3}},   {u"2026-15"_s, {2026, 12}},
        {u"2026-0"_s, {2026, 1}},  {u"abc"_s, {1970, 1}},      {u"2026-03-01"_s, {1970, 1}},
        {u"x-05"_s, {1970, 5}},    {u"2026-xx"_s, {2026, 1}},  {u""_s, {1970, 1}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(YearMonth::fromKey(c.key), c.expected) << c.key.toStdString();
    // Both key forms read back to an equal value with the same hash, so maps keyed by month find
    // entries written under either form.
    EXPECT_EQ(qHash(YearMonth{2026, 3}), qHash(YearMonth::fromKey(u"2026-3")));
}

TEST(FuncionarioJson, WritesKeysInOrderWithRealAmounts)
{
    Funcionario f = base1000();
    // A whole-number amount, so the dump shows whether it is written as a real.
    f.precoBase = 400000;
    f.comissoesPorMes.insert(kMar26, 150);
    f.projetosPorMes.insert(kMar26, 2);
    f.copiarFixosBaseParaMes({2026, 4});
    const Json j = f.toJson();
    QStringList keys;
    for (const auto &[k, v] : j.items())
        keys << toQ(k);
    // Keys follow a fixed order, with the monthly maps after the fixed fields.
    EXPECT_EQ(keys.join(u','),
              u"id,nome,funcao,entradaAno,entradaMes,precoBase,subsidioRefeicaoMensal,temVeiculoEmpresa,"
              "custoVeiculoEmpresaMensal,combustivelMensal,portagensMensal,seguroAutomovelMensal,"
              "seguroVidaMensal,formacaoMensal,medicinaTrabalhoMensal,outrosMensal,fixosPorMes,"
              "comissoesPorMes,premiosPorMes,faturacaoAtribuidaPorMes,horasTrabalhadasPorMes,projetosPorMes"_s);
    const std::string text = j.dump();
    // Money is written as a real with ".0" even when whole, while years and project counts stay
    // integers. Monthly maps use "yyyy-mm" keys, and an override is written as an object of all
    // fixed fields.
    EXPECT_NE(text.find(R"("precoBase":400000.0)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("entradaAno":2026,)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("comissoesPorMes":{"2026-03":150.0})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("projetosPorMes":{"2026-03":2})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("fixosPorMes":{"2026-04":{"precoBase":400000.0,"subsidioRefeicaoMensal":0.0,)"),
              std::string::npos)
        << text;
}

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
    // Goes through text so that both writing and parsing are covered; equal JSON on the way back
    // stands for equal fields.
    const auto back = Funcionario::fromJson(Json::parse(f.toJson().dump()), &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(back->toJson(), f.toJson());
    EXPECT_DOUBLE_EQ(back->custoTotalMensal(kMar26), f.custoTotalMensal(kMar26));
}

TEST(FuncionarioJson, TolerantReads)
{
    // Mixes wrong values the reader tolerates with values it drops.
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
    // A numeric id becomes text, a missing funcao becomes empty, a year given as a numeric string
    // is read, an unreadable month becomes 1, and null falls back to the default.
    EXPECT_EQ(f->id, u"17"_s);
    EXPECT_EQ(f->funcao, QString());
    EXPECT_EQ(f->entradaAno, 2024);
    EXPECT_EQ(f->entradaMes, 1);
    EXPECT_DOUBLE_EQ(f->precoBase, 900.0);
    EXPECT_FALSE(f->temVeiculoEmpresa);
    EXPECT_EQ(f->fixosPorMes.size(), 2); // 2026-04 (not an object) skipped
    EXPECT_DOUBLE_EQ(f->fixosPorMes.value(kMar26)->precoBase, 1100.0);
    // The override under the bad key "zz" is kept under 1970-01, the fallback of fromKey.
    EXPECT_DOUBLE_EQ(f->fixosPorMes.value({1970, 1})->outrosMensal, 7.0);
    // "2026-3" and "2026-03" are the same month, and the later value is kept. A null entry reads
    // as 0, and an array in place of a map leaves the map empty.
    EXPECT_DOUBLE_EQ(f->comissao(kMar26), 20.0); // the later key wins
    EXPECT_DOUBLE_EQ(f->comissao({2026, 5}), 0.0);
    EXPECT_TRUE(f->premiosPorMes.isEmpty());
    // Project counts accept integers written as strings; any other value reads 0.
    EXPECT_EQ(f->projetos({2026, 1}), 4);
    EXPECT_EQ(f->projetos({2026, 2}), 0);
    EXPECT_EQ(f->projetos({2026, 3}), 0);
    EXPECT_EQ(f->projetos({2026, 4}), 0); // a real is read through its text "2.0", which is no integer
}

TEST(FuncionarioJson, DefaultsWhenKeysAreMissing)
{
    QString error;
    // An empty object is valid: every amount is 0 and the joining date is January 2026.
    const auto f = Funcionario::fromJson(Json::object(), &error);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->entradaAno, 2026);
    EXPECT_EQ(f->entradaMes, 1);
    EXPECT_EQ(f->id, QString());
    EXPECT_DOUBLE_EQ(f->custoTotalMensal(kMar26), 0.0);
}

TEST(FuncionarioJson, WrongTypesFailWithTheKeyNamed)
{
    struct Case
    {
        const char *json;
        const char *keyInError;
    };
    // A present amount or flag of the wrong type is an error, unlike the lenient project counts.
    // The message names the path to the key, including the month and the nested field.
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

TEST(Funcionario, YearAndTermFormsAgreeWithTheMonthlyFormulaToTheLastBit)
{
    // Amounts with no exact binary form make the exact comparisons below sensitive to how each sum
    // is formed.
    Funcionario f = base1000();
    f.precoBase = 1234.56;
    f.subsidioRefeicaoMensal = 7.63 * 22;
    f.temVeiculoEmpresa = true;
    f.custoVeiculoEmpresaMensal = 333.33;
    f.combustivelMensal = 120.1;
    f.seguroVidaMensal = 9.99;
    // The April override starts from the base, so it keeps fuel 120.1 and life insurance 9.99, but
    // it drops the vehicle and adds 17.3 of other costs.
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

    // The year forms return twelve values, January first, that must equal the monthly functions
    // bit for bit.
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
    // February differs from January only by the 250.25 commission, charged at 1.2475.
    EXPECT_NEAR(custos[1] - custos[0], 250.25 * 1.2475, 1e-9);
    EXPECT_EQ(custos[5], custos[0]); // June 2025's override is not June 2026's
    EXPECT_EQ(fat[2], 4200.5);
    EXPECT_EQ(fat[0], 0.0);

    // Year-to-date through July is the sum of the first seven monthly costs in month order; month
    // 0 sums nothing.
    double ate = 0;
    for (size_t i = 0; i < 7; ++i)
        ate += custos[i];
    EXPECT_EQ(f.custoTotalAnualAte({2026, 7}), ate);
    EXPECT_EQ(f.custoTotalAnualAte({2026, 0}), 0.0);
    EXPECT_EQ(f.faturacaoAte({2026, 12}), 4200.5);
}
