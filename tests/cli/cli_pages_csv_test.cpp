// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// lumedra-cli --csv prints the very bytes the simulator pages export for the same inputs.
#include "core/clients/account_export.h"
#include "support/page_test_context.h"
#include "ui/kit/choice_chip.h"
#include "ui/simulators/future_planner_page.h"
#include "ui/simulators/simuladores_veiculos_page.h"

#include <QAction>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace lumedra;
using namespace lumedra::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Checks that the binary's --csv output is exactly, byte for byte, the file a simulator page
// exports when the same inputs are typed into it. Each test writes a JSON inputs file and builds
// the page in a PageTestContext. It types the values, triggers the page's exportAction, and waits
// for the exported path to show up in the context's shown-in-folder list. It then runs the binary
// in both Portuguese and English. cliStdout records a timeout or a non-zero exit as a failure,
// prints stderr, and returns whatever stdout was read.
QByteArray cliStdout(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(LUMEDRA_CLI_BINARY), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// A missing exported file reads as empty bytes, so the comparison that follows fails.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString writeJson(const QTemporaryDir &dir, const char *name, const QByteArray &json)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(json);
    return path;
}

// The number of shown paths is taken before the trigger, so the wait ends only when this export
// adds a new one. The newest shown path is then returned as the exported file.
QString exportOnce(PageTestContext &t, Page *page)
{
    const qsizetype before = t.desktop.shownInFolder().size();
    child<QAction>(page, u"exportAction"_s)->trigger();
    EXPECT_TRUE(waitUntil([&] { return t.desktop.shownInFolder().size() > before; }));
    return t.desktop.shownInFolder().isEmpty() ? QString() : t.desktop.shownInFolder().last();
}

} // namespace

TEST(CliPagesCsv, VehicleCsvIsTheVehiclePagesExport)
{
    QTemporaryDir dir;
    // The page's own defaults fill what the file leaves out, B's label included.
    const QString inputs = writeJson(dir, "vehicle.json", R"({
      "A": {"precoComIva": 36900, "despesasAnuais": 6150, "kmAno": 15000.5, "taxaIrc": 0.3, "anosDetencao": 5},
      "B": {"energia": "eletrico", "precoComIva": 36900, "despesasAnuais": 2460, "taxaTa": 0, "kmAno": 20000,
            "taxaIrc": 0.3, "anosDetencao": 5}
    })");
    // Both languages use the same inputs, and for each one the page and the binary must agree on
    // labels and number format.
    for (const AppLang lang : {AppLang::pt, AppLang::en}) {
        SCOPED_TRACE(appLangCode(lang).toStdString());
        PageTestContext t;
        Cliente c;
        c.id = u"1"_s;
        c.nome = u"Oficina"_s;
        t.clientes << c;
        SimuladoresVeiculosPage page(t.ctx, t.clientes, u"1"_s, 2026, lang, t.host);
        PageTestContext::show(&page);
        const auto type = [&](const char *name, const QString &value) {
            typeInto(child<QLineEdit>(&page, QString::fromLatin1(name)), value);
        };
        type("precoComIvaA", u"36900"_s);
        type("despesasAnuaisA", u"6150"_s);
        // The page takes a decimal comma: 15000,5 matches kmAno 15000.5 in the inputs file.
        type("kmAnoA", u"15000,5"_s);
        type("precoComIvaB", u"36900"_s);
        type("despesasAnuaisB", u"2460"_s);
        type("kmAnoB", u"20000"_s);
        // Opening the advanced panel makes the common-parameter fields available to type into.
        page.setAdvancedOpen(true);
        // Common parameters: the panel sets them in both scenarios, so the file does the same.
        type("avTaxaIrc", u"30"_s);
        type("avAnosDetencao", u"5"_s);
        const QString exported = exportOnce(t, &page);
        const QByteArray fromCli = cliStdout({u"vehicle"_s, inputs, u"--csv"_s, u"--lang"_s, appLangCode(lang)});
        ASSERT_FALSE(fromCli.isEmpty());
        EXPECT_EQ(fromCli, readAll(exported));
    }
}

TEST(CliPagesCsv, PlannerCsvIsThePlannerPagesExport)
{
    QTemporaryDir dir;
    const QString fixture = QStringLiteral(LUMEDRA_FIXTURES_DIR "/simulators/planner_account_export.json");
    // The discount 0.1 and capex 1200.5 in the file match the 10 percent and 1200,5 typed below.
    // The horizon 2 matches the horizonte2 chip clicked on the page.
    const QString inputs = writeJson(dir, "planner.json", R"({"taxaDesconto": 0.1, "horizonteAnos": 2, "capexAnual": 1200.5})");
    for (const AppLang lang : {AppLang::pt, AppLang::en}) {
        SCOPED_TRACE(appLangCode(lang).toStdString());
        PageTestContext t;
        const AccountExportResult read = readAccountExportFile(fixture, PageTestContext::fixedNow());
        ASSERT_TRUE(read.value);
        t.clientes = read.value->clientes;
        // Client 100 of the fixture export, year 2026; the binary is given the same client and
        // year.
        FuturePlannerPage page(t.ctx, t.clientes, u"100"_s, 2026, lang, t.host, std::nullopt);
        PageTestContext::show(&page);
        typeInto(child<QLineEdit>(&page, u"taxaDesconto"_s), u"10"_s);
        typeInto(child<QLineEdit>(&page, u"capexAnual"_s), u"1200,5"_s);
        QTest::mouseClick(child<ChoiceChip>(&page, u"horizonte2"_s), Qt::LeftButton);
        const QString exported = exportOnce(t, &page);
        const QByteArray fromCli = cliStdout({u"planner"_s, fixture, u"--client"_s, u"100"_s, u"--year"_s, u"2026"_s,
                                              u"--inputs"_s, inputs, u"--csv"_s, u"--lang"_s, appLangCode(lang)});
        ASSERT_FALSE(fromCli.isEmpty());
        EXPECT_EQ(fromCli, readAll(exported));
    }
}
