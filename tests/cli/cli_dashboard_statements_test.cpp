// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// Runs the built lumedra-cli's dashboard and statements commands and checks their JSON against
// the core's figures for the same export.
#include "core/analysis/dashboard_figures.h"
#include "core/analysis/demonstracoes.h"
#include "core/clients/account_export.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace lumedra;

namespace {

// Checks the dashboard and statements commands of the built binary by parsing their JSON output
// and comparing it field by field with what the core computes from the same export. The core side
// reads the export with readAccountExportFile and calls dashboard::calcular, top5Clientes, the
// statement line builders and balancoSnapshot. The final test passes bad arguments and expects a
// non-zero exit, empty stdout and one error line. kNow must match the --now text passed to the
// binary, or the two sides would compute against different dates.
const QString kExport = QStringLiteral(LUMEDRA_FIXTURES_DIR "/analysis-golden/account_export.json");
const QString kOficina = u"1767312000000"_s;
const QString kOutro = u"1767225600000"_s;
const QDateTime kNow(QDate(2026, 5, 20), QTime(10, 30));

struct CliRun
{
    int code = -1;
    QString out;
    QString err;
    // Parse errors don't throw. The result then fails the following is_object check instead of
    // ending the test with an exception.
    Json json() const { return Json::parse(out.toStdString(), nullptr, false); }
};

// Waits up to 60 seconds. A timeout returns code -1 with empty streams, and an abnormal exit also
// reports -1, so neither passes as success.
CliRun cli(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(LUMEDRA_CLI_BINARY), args);
    CliRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Positions in this list: 1 is the export path, 3 the year, 5 the month, 7 the language, and 8 and
// 9 are --now and its value. The failure cases patch or trim these by index.
QStringList dashboardArgs(int month, const QString &lang = u"en"_s)
{
    return {u"dashboard"_s, kExport, u"--year"_s, u"2026"_s, u"--month"_s, QString::number(month),
            u"--lang"_s, lang, u"--now"_s, u"2026-05-20T10:30:00"_s};
}

QList<Cliente> clientes()
{
    return readAccountExportFile(kExport, kNow).value->clientes;
}

// Copies the twelve monthly values into a JSON array in order, so a whole series can be compared
// in one check.
Json numbers(const std::array<double, 12> &a)
{
    Json j = Json::array();
    for (double v : a)
        j.push_back(v);
    return j;
}

} // namespace

TEST(CliDashboard, PrintsTheCoreFiguresUnroundedWithNullForAbsentValues)
{
    const CliRun r = cli(dashboardArgs(4));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty());
    const Json j = r.json();
    ASSERT_TRUE(j.is_object()) << r.out.toStdString();

    const QList<Cliente> cs = clientes();
    // With no --client the binary reports the all-clients selection as __ALL__, so the core is
    // asked for that same selection here.
    const DashboardFiguras d =
        dashboard::calcular(cs, {2026, 4, QString::fromUtf16(kTodosClientes), 0}, AppLang::en, kNow);
    EXPECT_EQ(j["client"], "__ALL__");
    EXPECT_EQ(j["tiles"]["clients"]["value"], 2);
    EXPECT_EQ(j["tiles"]["employees"]["value"], d.funcionarios);
    EXPECT_EQ(j["tiles"]["revenue"]["value"], d.mesAtual.receita);
    // April has a previous month, so mesAnterior is present here. The January test covers the case
    // where it is absent.
    EXPECT_EQ(j["tiles"]["revenue"]["previousMonth"], d.mesAnterior->receita);
    EXPECT_EQ(j["tiles"]["revenue"]["ytd"], d.ytd.receita);
    EXPECT_EQ(j["tiles"]["ebitda"]["value"], d.mesAtual.ebitda());
    EXPECT_EQ(j["tiles"]["profit"]["ytd"], d.ytd.lucro());
    EXPECT_EQ(j["tiles"]["cashflow"]["previousMonth"], d.mesAnterior->caixa);
    EXPECT_EQ(j["tiles"]["payroll"]["value"], d.mesAtual.pessoal);
    EXPECT_EQ(j["tiles"]["payroll"]["employeeRevenue"], d.receitaFuncionarios);
    // The wallet value is a fixed figure from the fixture, not a result of a core call.
    EXPECT_EQ(j["tiles"]["wallet"]["value"], 4260.0);
    EXPECT_EQ(j["tiles"]["wallet"]["profitLoss"], *d.carteira.lucro);
    EXPECT_EQ(j["ebitdaMarginPct"], d.margemEbitdaPct);
    EXPECT_EQ(j["series"]["revenue"], numbers(d.series.receita));
    EXPECT_EQ(j["series"]["cumulativeCash"], numbers(d.series.caixaAcumulada));
    EXPECT_EQ(j["series"]["staff"], numbers(d.series.pessoal));
    EXPECT_EQ(j["costStructure"]["total"], d.custosMes);
    EXPECT_EQ(j["completeness"]["withStaff"], 2);
    EXPECT_EQ(j["completeness"]["withWallet"], 1);
    ASSERT_EQ(j["alerts"].size(), static_cast<size_t>(d.alertas.size()));
    EXPECT_EQ(j["alerts"][0]["title"], toStd(d.alertas[0].title));
    EXPECT_EQ(j["alerts"][0]["level"], d.alertas[0].level);
    const auto top = dashboard::top5Clientes(cs, 2026, 4, 1);
    ASSERT_EQ(j["rankings"]["ebitda"].size(), static_cast<size_t>(top.size()));
    EXPECT_EQ(j["rankings"]["ebitda"][0]["name"], toStd(top[0].nome));
    EXPECT_EQ(j["rankings"]["ebitda"][0]["value"], top[0].v);
    EXPECT_EQ(j["wallet"]["stockPositions"], 1);
    EXPECT_EQ(j["wallet"]["currentValue"], 4260.0);
}

TEST(CliDashboard, JanuaryHasNoPreviousMonthAndTheFilterLeavesRankingAndCompleteness)
{
    CliRun r = cli(dashboardArgs(1, u"pt"_s));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    Json all = r.json();
    // In January every previousMonth field is JSON null, not zero.
    for (const char *tile : {"revenue", "ebitda", "profit", "cashflow", "payroll"})
        EXPECT_TRUE(all["tiles"][tile]["previousMonth"].is_null()) << tile;

    r = cli(dashboardArgs(4) << u"--client"_s << kOutro);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const Json one = r.json();
    // all is run again for April in English, so the filtered run is compared like for like and not
    // with the January run above.
    all = cli(dashboardArgs(4)).json();
    EXPECT_EQ(one["client"], toStd(kOutro));
    // Filtering by one client changes the tiles. Rankings and completeness are still computed over
    // all clients.
    EXPECT_EQ(one["rankings"], all["rankings"]);
    EXPECT_EQ(one["completeness"], all["completeness"]);
    EXPECT_NE(one["tiles"]["payroll"], all["tiles"]["payroll"]);
    EXPECT_TRUE(one["tiles"]["wallet"]["value"].is_null()) << "that client has no wallet";
    EXPECT_TRUE(one["wallet"]["profitLoss"].is_null());
}

TEST(CliStatements, PrintsTheThreeStatementsOfTheCore)
{
    CliRun r = cli({u"statements"_s, kExport, u"--client"_s, kOficina, u"--year"_s, u"2026"_s, u"--month"_s, u"4"_s,
                    u"--lang"_s, u"en"_s});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const Json j = r.json();
    Cliente c = *findCliente(clientes(), kOficina);
    EXPECT_EQ(j["month"], 4);

    // Only rows of type linha appear in the JSON, in the same order as the core's list; the other
    // row kinds are skipped. The final count check makes sure the JSON holds no extra rows.
    const auto check = [](const Json &rows, const QList<LinhaDemonstracao> &linhas) {
        size_t i = 0;
        for (const LinhaDemonstracao &l : linhas) {
            if (l.tipo != LinhaDemonstracao::Tipo::linha)
                continue;
            ASSERT_LT(i, rows.size());
            EXPECT_EQ(rows[i]["key"], toStd(l.chave));
            EXPECT_EQ(rows[i]["label"], toStd(l.label));
            EXPECT_EQ(rows[i]["month"], l.valorMes);
            // A missing year-to-date value must print as null.
            EXPECT_EQ(rows[i]["ytd"], l.valorYtd ? Json(*l.valorYtd) : Json(nullptr));
            ++i;
        }
        EXPECT_EQ(i, rows.size());
    };
    check(j["incomeStatement"], drNaturezaLinhas(c, 2026, 4, AppLang::en));
    check(j["cashFlow"], fluxoCaixaLinhas(c, 2026, 4, AppLang::en));
    EXPECT_EQ(j["incomeStatement"][0]["label"], "Income");

    const BalancoSnapshot b = balancoSnapshot(c, 2026, 4);
    EXPECT_EQ(j["balanceSheet"]["caixa"], b.caixa);
    EXPECT_EQ(j["balanceSheet"]["capitalProprio"], b.capitalProprio);
    EXPECT_EQ(j["balanceSheet"]["trafficLight"], toStd(semaforoBalancoTexto(semaforoBalanco(b))));

    // The cash-flow rows add up: the month's change is closing minus opening cash.
    std::map<std::string, Json> byKey;
    for (const Json &row : j["cashFlow"])
        byKey[row["key"].get<std::string>()] = row;
    EXPECT_NEAR(byKey["variacaoCaixa"]["month"].get<double>(),
                byKey["caixaFinal"]["month"].get<double>() - byKey["caixaInicial"]["month"].get<double>(), 1e-6);
    // Closing cash has no year-to-date figure, and its month value must equal the cash on the
    // balance sheet.
    EXPECT_TRUE(byKey["caixaFinal"]["ytd"].is_null());
    EXPECT_EQ(byKey["caixaFinal"]["month"], j["balanceSheet"]["caixa"]);

    // The same call without --month, so the output must report month 12 and use the Portuguese
    // labels.
    r = cli({u"statements"_s, kExport, u"--client"_s, kOficina, u"--year"_s, u"2026"_s, u"--lang"_s, u"pt"_s});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.json()["month"], 12) << "without --month the statements cover the year";
    EXPECT_EQ(r.json()["incomeStatement"][0]["label"], "Proveitos");
}

TEST(CliDashboardStatements, BadInputGivesOneLineAndNonZeroExit)
{
    QTemporaryDir dir;
    // The same invalid export file is used for both commands' cannot-read cases.
    const QString broken = QStringLiteral(LUMEDRA_FIXTURES_DIR "/simulators/broken.json");
    const QStringList statements = {u"statements"_s, kExport, u"--client"_s, kOficina, u"--year"_s, u"2026"_s,
                                    u"--lang"_s, u"pt"_s};
    struct Case {
        QStringList args;
        QString fragment;
    };
    // Each copy patches one position of a base list. For statements, 1 is the export path, 3 the
    // client id and 5 the year.
    QStringList badMonth = dashboardArgs(13);
    QStringList emptyYear = dashboardArgs(4);
    emptyYear[3] = u"2024"_s;
    QStringList statementsOther = statements;
    statementsOther[3] = u"nobody"_s;
    QStringList statementsYear = statements;
    statementsYear[5] = u"2027"_s;
    QStringList statementsBroken = statements;
    statementsBroken[1] = broken;
    QStringList dashboardBroken = dashboardArgs(4);
    dashboardBroken[1] = broken;
    QStringList noNow = dashboardArgs(4);
    noNow.removeLast();
    noNow.removeLast();
    // statements.mid(0, 6) keeps everything up to the year and drops --lang and its value. This
    // gives the missing-language case and the base for the month-0 case.
    const Case cases[] = {
        {badMonth, u"--month must be 1 to 12"_s},
        {emptyYear, u"no data for 2024"_s},
        {dashboardArgs(4) << u"--client"_s << u"nobody"_s, u"no client with id \"nobody\""_s},
        {dashboardArgs(4, u"fr"_s), u"--lang must be pt or en"_s},
        {dashboardBroken, u"cannot read"_s},
        {noNow, u"missing --now"_s},
        {statementsOther, u"no client with id \"nobody\""_s},
        {statementsYear, u"no data for 2027"_s},
        {statements.mid(0, 6) << u"--month"_s << u"0"_s << u"--lang"_s << u"pt"_s, u"--month must be 1 to 12"_s},
        {statementsBroken, u"cannot read"_s},
        {statements.mid(0, 6), u"--lang must be pt or en"_s},
    };
    for (const Case &c : cases) {
        const CliRun r = cli(c.args);
        EXPECT_NE(r.code, 0) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(c.fragment)) << r.err.toStdString();
        EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
    }
}
