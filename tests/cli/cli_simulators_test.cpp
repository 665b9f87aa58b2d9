// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// Runs the built lumedra-cli on fixtures: the formatting and simulator commands.
#include "core/common/json_read.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the built binary's fmt, vehicle, eni and planner commands on fixtures in the simulators
// folder and checks the results. Formatting and CSV output must match exact text, the simulators'
// JSON is parsed and compared figure by figure, and bad input must give one stderr line with a
// non-zero exit. runCli collects the exit code and both streams. jsonOut parses stdout through
// parseJson, and num reads one numeric member through jsonMember. The expected figures are fixed
// numbers, so any change to a simulator's formula shows up here as a numeric mismatch.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Allows 60 seconds. A timeout returns exitCode -1 with empty streams, and an abnormal exit also
// reports -1.
CliRun runCli(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(LUMEDRA_CLI_BINARY), args);
    CliRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Builds a path in the simulators fixture folder without checking that the file exists, so the
// missing-file cases can use it too.
QString fixture(const char *name)
{
    return QStringLiteral(LUMEDRA_FIXTURES_DIR "/simulators/") + QString::fromLatin1(name);
}

// Unparsable output records a failure and returns an empty Json, so later lookups still run and
// report their own failures.
Json jsonOut(const CliRun &r)
{
    const auto j = parseJson(r.out.toUtf8());
    EXPECT_TRUE(j.has_value()) << r.out.toStdString();
    return j.value_or(Json());
}

// A missing or non-numeric member records a failure naming the key and reads as 0.
double num(const Json &o, const char *key)
{
    const Json &v = jsonMember(o, key);
    EXPECT_TRUE(v.is_number()) << key;
    return v.is_number() ? v.get<double>() : 0;
}

} // namespace

TEST(CliFmt, MoneyAndPercent)
{
    struct Case {
        QStringList args;
        QString out;
    };
    // Portuguese format: a space as the thousands separator, a decimal comma, and two decimals
    // after rounding. For example, 1234567.891 becomes 1 234 567,89 €, and -3.456 percent becomes
    // -3,46% with no space before the sign.
    const Case cases[] = {
        {{u"fmt"_s, u"eur"_s, u"1234567.891"_s}, u"1 234 567,89 €\n"_s},
        {{u"fmt"_s, u"eur"_s, u"-1500"_s}, u"-1 500,00 €\n"_s},
        {{u"fmt"_s, u"pct"_s, u"12.5"_s}, u"12,50%\n"_s},
        {{u"fmt"_s, u"pct"_s, u"-3.456"_s}, u"-3,46%\n"_s},
    };
    for (const auto &c : cases) {
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, c.out);
    }
}

TEST(CliSimulators, BadInputGivesOneLineOnStderrAndNonZeroExit)
{
    struct Case {
        const char *why;
        QStringList args;
        const char *mention;
    };
    // Each case gives only a fragment of the message, so the wording around it may change. The
    // same eni_bad_type.json fails differently per command: as vehicle input it has an unknown
    // top-level key, and as eni input it has a value of the wrong kind.
    const Case cases[] = {
        {"fmt: not a number", {u"fmt"_s, u"eur"_s, u"12,5x"_s}, "not a number"},
        {"fmt: unknown kind", {u"fmt"_s, u"usd"_s, u"1"_s}, "usage"},
        {"vehicle: missing file", {u"vehicle"_s, fixture("nope.json")}, "cannot read"},
        {"vehicle: invalid JSON", {u"vehicle"_s, fixture("broken.json")}, "not valid JSON"},
        {"vehicle: unknown top-level key", {u"vehicle"_s, fixture("eni_bad_type.json")}, "unknown key"},
        {"vehicle: energy by its label", {u"vehicle"_s, fixture("vehicle_bad_energy.json")}, "A.energia"},
        {"vehicle: unknown language", {u"vehicle"_s, fixture("vehicle_diesel_vs_electric.json"), u"--csv"_s,
                                       u"--lang"_s, u"fr"_s}, "--lang"},
        {"vehicle: --csv with a value", {u"vehicle"_s, fixture("vehicle_diesel_vs_electric.json"), u"--csv=yes"_s},
         "takes no value"},
        {"eni: missing file", {u"eni"_s, fixture("nope.json")}, "cannot read"},
        {"eni: invalid JSON", {u"eni"_s, fixture("broken.json")}, "not valid JSON"},
        {"eni: value of a wrong kind", {u"eni"_s, fixture("eni_bad_type.json")}, "number or a text"},
        {"eni: unknown option", {u"eni"_s, fixture("eni_empty.json"), u"--colour"_s}, "unknown option"},
        {"planner: unknown client", {u"planner"_s, fixture("planner_account_export.json"), u"--client"_s, u"999"_s,
                                     u"--year"_s, u"2026"_s}, "no client"},
        {"planner: missing export", {u"planner"_s, fixture("nope.json"), u"--client"_s, u"100"_s, u"--year"_s,
                                     u"2026"_s}, "Cannot open"},
        {"planner: invalid JSON", {u"planner"_s, fixture("broken.json"), u"--client"_s, u"100"_s, u"--year"_s,
                                   u"2026"_s}, "not valid JSON"},
        {"planner: no year", {u"planner"_s, fixture("planner_account_export.json"), u"--client"_s, u"100"_s}, "usage"},
        {"planner: language without a value", {u"planner"_s, fixture("planner_account_export.json"), u"--client"_s,
                                               u"100"_s, u"--year"_s, u"2026"_s, u"--csv"_s, u"--lang"_s},
         "needs a value"},
        {"planner: fractional horizon", {u"planner"_s, fixture("planner_account_export.json"), u"--client"_s, u"100"_s,
                                         u"--year"_s, u"2026"_s, u"--inputs"_s, fixture("planner_bad_inputs.json")},
         "whole number"},
        {"eni: bad --now", {u"eni"_s, fixture("eni_empty.json"), u"--report"_s, u"--now"_s, u"soon"_s}, "--now"},
    };
    // Every failure must leave stdout empty, so nothing partial is printed before the error.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        const CliRun r = runCli(c.args);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.mention))) << r.err.toStdString();
    }
}

TEST(CliVehicle, DieselAgainstElectric)
{
    const CliRun r = runCli({u"vehicle"_s, fixture("vehicle_diesel_vs_electric.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const Json out = jsonOut(r);
    const Json &a = out["A"];
    const Json &b = out["B"];
    // For A, the monthly equivalent is the horizon total spread over 48 months: 81044 / 48 ≈
    // 1688.42.
    EXPECT_NEAR(num(a, "custoTotalHorizonte"), 81044, 1e-6);
    EXPECT_NEAR(num(a, "custoLiquidoAnual"), 11036, 1e-6);
    EXPECT_NEAR(num(a, "taAnual"), 1240, 1e-6);
    EXPECT_TRUE(a["custoKm"].is_null()) << "no kilometres: undefined";
    EXPECT_NEAR(num(a, "custoMensalEq"), 81044.0 / 48, 1e-6);
    EXPECT_NEAR(num(b, "custoTotalHorizonte"), 60020, 1e-6);
    EXPECT_NEAR(num(b, "ivaCompraDedutivel"), 6900, 1e-6);
    EXPECT_NEAR(num(b, "ivaDespesasDedutivel"), 460, 1e-6);
    EXPECT_NEAR(num(b, "kmTotal"), 80000, 1e-9);
    // For B, 60020 over 80000 km gives 0.75025 per km.
    EXPECT_NEAR(num(b, "custoKm"), 60020.0 / 80000, 1e-9);
    EXPECT_NEAR(num(b, "vantagemFiscalAnual"), 1995, 1e-6);
    // The horizon tax advantage adds four years of deductible expense VAT and yearly advantage to
    // the one-off purchase VAT: 460 × 4 + 6900 + 4 × 1995 = 16720.
    EXPECT_NEAR(num(b, "vantagemFiscalHorizonte"), 460 * 4 + 6900 + 4 * 1995, 1e-6);
    // B must be reported as best. Its horizon cost, 60020, is below A's 81044.
    EXPECT_EQ(out["best"], "B");

    // The JSON must list A's members in exactly this order, which is not alphabetical. A new
    // output field has to be added here in its place.
    const char *keys[] = {"ivaCompraDedutivel", "ivaDespesasDedutivel", "baseCompraSemIva", "ivaCompra",
                          "custoCompraLiquido", "despesasAnuaisLiquidas", "amortizacaoAnual", "poupancaIrcAnual",
                          "taAnual", "custoLiquidoAnual", "custoTotalHorizonte", "residualUsado", "autoRes",
                          "kmTotal", "custoKm", "custoMensalEq", "vantagemFiscalAnual", "vantagemFiscalHorizonte"};
    std::vector<std::string> order;
    for (auto it = a.begin(); it != a.end(); ++it)
        order.push_back(it.key());
    EXPECT_EQ(order, std::vector<std::string>(std::begin(keys), std::end(keys)));
}

TEST(CliVehicle, CsvInEitherLanguage)
{
    // Header, ten rows, LF endings; the Portuguese decimal comma puts the numbers in quotes.
    CliRun r = runCli({u"vehicle"_s, fixture("vehicle_diesel_vs_electric.json"), u"--csv"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Ten data rows plus the header, with the empty piece after the final LF, make 12 pieces.
    QStringList lines = r.out.split(u'\n');
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines.first(), u"Campo;Diesel;Elétrico"_s);
    // Index 10 is the tenth data row, the horizon total.
    EXPECT_EQ(lines.at(10), u"Custo total no horizonte;\"81044,00\";\"60020,00\""_s);
    EXPECT_TRUE(lines.last().isEmpty());

    // The joined --lang=en form is accepted as well as a separate value.
    r = runCli({u"vehicle"_s, fixture("vehicle_diesel_vs_electric.json"), u"--csv"_s, u"--lang=en"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    lines = r.out.split(u'\n');
    EXPECT_EQ(lines.first(), u"Field;Diesel;Elétrico"_s) << "labels from the file stay as written";
    // English uses a decimal point, so the numbers carry no quotes.
    EXPECT_EQ(lines.at(10), u"Total horizon cost;81044.00;60020.00"_s);
}

TEST(CliEni, ValuesAndFigures)
{
    CliRun r = runCli({u"eni"_s, fixture("eni_empty.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    Json out = jsonOut(r);
    // Snake-case and camel-case members share one object. The total is pinned at 20 + 21, and
    // faturacao_anual must come first.
    ASSERT_EQ(out.size(), 20u + 21u);
    EXPECT_EQ(out.begin().key(), "faturacao_anual");
    EXPECT_DOUBLE_EQ(num(out, "eni_irs"), 63449.38);
    EXPECT_DOUBLE_EQ(num(out, "lda_irc"), 37175.25);
    EXPECT_DOUBLE_EQ(num(out, "taxa_ss_empresa_pct"), 23.75);
    EXPECT_NEAR(num(out, "poupanca"), 28575.13, 1e-9);
    EXPECT_TRUE(out.contains("faturacaoAnual") && out.contains("ldaImpostosTotais"));

    // The partial fixture covers the fallbacks: empty amounts, a zero rate text and a stored
    // computed value that must not be used as given.
    r = runCli({u"eni"_s, fixture("eni_partial.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    out = jsonOut(r);
    EXPECT_DOUBLE_EQ(num(out, "faturacao_anual"), 500000);
    EXPECT_DOUBLE_EQ(num(out, "taxa_irc_pct"), 0) << "the text stays \"0\"; the rate falls back to 21 %";
    EXPECT_DOUBLE_EQ(num(out, "eni_ss_mensal"), 0);
    EXPECT_DOUBLE_EQ(num(out, "eni_ss"), 4800) << "an empty amount means its default";
    EXPECT_DOUBLE_EQ(num(out, "eni_irs"), 90949.38);
    EXPECT_DOUBLE_EQ(num(out, "lda_custo_gerente"), 64440);
    EXPECT_DOUBLE_EQ(num(out, "lda_irc"), 55919.85) << "a stored computed value is recalculated";
    EXPECT_DOUBLE_EQ(num(out, "lda_irs_pessoal"), 2998.8);
    EXPECT_NEAR(num(out, "poupanca"), 36830.73, 1e-9);
    EXPECT_NEAR(num(out, "needAnual"), 36000, 1e-9);
}

TEST(CliEni, ReportText)
{
    // Both the --contact=value and the separate-argument forms appear. --now fixes the
    // generated-at line, so the output is stable.
    const CliRun r = runCli({u"eni"_s, fixture("eni_empty.json"), u"--report"_s, u"--company"_s, u"Padaria Sol"_s,
                             u"--contact=Ana Sá"_s, u"--year"_s, u"2025"_s, u"--now"_s, u"2025-03-01T14:05:00"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n');
    EXPECT_EQ(lines.at(0), u"Relatório Técnico"_s);
    // No author option is passed, so the report shows Utilizador. The --now value
    // 2025-03-01T14:05:00 prints as 2025-03-01 14:05.
    for (const QString &l : {u"Empresa: Padaria Sol"_s, u"Cliente: Ana Sá"_s, u"Autor: Utilizador"_s, u"Ano: 2025"_s,
                             u"Gerado em: 2025-03-01 14:05"_s, u"Diferença anual (poupança): 28 575,13 €"_s})
        EXPECT_TRUE(lines.contains(l)) << l.toStdString();
}

TEST(CliPlanner, WorkedExampleFromAnAccountExport)
{
    const CliRun r = runCli({u"planner"_s, fixture("planner_account_export.json"), u"--client"_s, u"100"_s,
                             u"--year"_s, u"2026"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const Json out = jsonOut(r);
    const Json &base = out["base"];
    // Base figures read from client 100's 2026 data in the export.
    const std::pair<const char *, double> figures[] = {{"R", 100000}, {"C", 40000}, {"F", 20000},
                                                       {"D", 5000},   {"O", 5000},  {"P", 20000}};
    for (const auto &[key, value] : figures)
        EXPECT_NEAR(num(base, key), value, 1e-6) << key;
    EXPECT_EQ(base["funcionarios"], 2);
    EXPECT_NEAR(num(out, "custoColaboradorMensal"), 2359.125, 1e-9);
    // Payback in months is the monthly employee cost divided by 1050: 2359.125 / 1050 ≈ 2.247.
    EXPECT_NEAR(num(out, "paybackMeses"), 2359.125 / 1050, 1e-9);
    EXPECT_NEAR(num(out, "receitaProjetada"), 120000, 1e-6);
    // Break-even is 42000 over a margin of 0.52, about 80769.23.
    EXPECT_NEAR(num(out, "breakEvenProjetado"), 42000 / 0.52, 1e-6);
    EXPECT_NEAR(num(out, "clientesNovos"), 20000 / 1200.0, 1e-9);
    EXPECT_NEAR(num(out, "investimentoCac"), 2500, 1e-6);
    EXPECT_NEAR(num(out, "diferencaMarketing"), 2500, 1e-6);
    EXPECT_NEAR(num(out, "solvabilidade"), 45000.0 / 61000, 1e-12);

    // Three DCF years in which revenue grows 20 % a year from 120000: 144000, then 172800. FCF and
    // PV are compared to the cent, hence the 0.005 tolerance.
    const double expected[3][4] = {{120000, 19500, 18596.78, 16604.27},
                                   {144000, 31400, 27636.14, 22031.36},
                                   {172800, 46180, 38878.36, 27672.85}};
    const Json &dcf = out["dcf"];
    ASSERT_EQ(dcf.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(dcf[i]["year"], i + 1);
        EXPECT_NEAR(num(dcf[i], "rev"), expected[i][0], 1e-6);
        EXPECT_NEAR(num(dcf[i], "ebit"), expected[i][1], 1e-6);
        EXPECT_NEAR(num(dcf[i], "fcf"), expected[i][2], 0.005);
        EXPECT_NEAR(num(dcf[i], "pv"), expected[i][3], 0.005);
    }
    EXPECT_NEAR(num(out, "valorEmpresa"), 348571.57, 0.005);
}

TEST(CliPlanner, CsvOfTheProjection)
{
    const CliRun r = runCli({u"planner"_s, fixture("planner_account_export.json"), u"--client"_s, u"100"_s,
                             u"--year"_s, u"2026"_s, u"--csv"_s, u"--lang"_s, u"en"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The English CSV has no quotes, and the file ends with a LF after the last row. Its numbers
    // match the JSON DCF rows of the worked example.
    EXPECT_EQ(r.out, u"Year;Revenue;EBIT;FCF;PV\n"
                     "1;120000.00;19500.00;18596.78;16604.27\n"
                     "2;144000.00;31400.00;27636.14;22031.36\n"
                     "3;172800.00;46180.00;38878.36;27672.85\n"_s);
}

TEST(CliPlanner, InputsFileAndAClientWithoutData)
{
    CliRun r = runCli({u"planner"_s, fixture("planner_account_export.json"), u"--client"_s, u"100"_s, u"--year"_s,
                       u"2026"_s, u"--inputs"_s, fixture("planner_inputs.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    Json out = jsonOut(r);
    // With these inputs payback comes out as null, and only one DCF row is produced.
    EXPECT_TRUE(out["paybackMeses"].is_null()) << "a margin of 0 never pays back";
    ASSERT_EQ(out["dcf"].size(), 1u);
    // Terminal growth above the discount rate: the value is the present value of year 1 alone.
    EXPECT_NEAR(num(out, "valorEmpresa"), num(out["dcf"][0], "fcf") / 1.1, 1e-9);
    EXPECT_NEAR(num(out["dcf"][0], "fcf"), 18596.78, 0.005);

    // Client 200 has no data, so every figure comes out as zero. Break-even is null, not a number.
    r = runCli({u"planner"_s, fixture("planner_account_export.json"), u"--client"_s, u"200"_s, u"--year"_s,
                u"2026"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    out = jsonOut(r);
    EXPECT_EQ(num(out["base"], "R"), 0);
    EXPECT_TRUE(out["breakEvenProjetado"].is_null());
    EXPECT_EQ(num(out, "solvabilidade"), 0);
    for (const Json &row : out["dcf"])
        EXPECT_EQ(num(row, "fcf"), 0);
    EXPECT_EQ(num(out, "valorEmpresa"), 0);
}
