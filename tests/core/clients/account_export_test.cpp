// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/clients/account_export.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

// The same fixed clock is passed to every read.
const QDateTime kNow(QDate(2026, 3, 15), QTime(10, 30, 0));

} // namespace

TEST(AccountExport, ReadsClientsAndTheirYears)
{
    // The fixture path is built from the LUMEDRA_FIXTURES_DIR macro. If the read fails, the error
    // text is printed.
    const AccountExportResult r =
        readAccountExportFile(QStringLiteral(LUMEDRA_FIXTURES_DIR "/account_export/two_clients.json"), kNow);
    ASSERT_TRUE(r.value) << r.error.toStdString();
    const AccountExport &e = *r.value;
    EXPECT_EQ(e.email, u"ana@example.pt"_s);
    ASSERT_EQ(e.clientes.size(), 2);

    const Cliente &lua = e.clientes[0];
    EXPECT_EQ(lua.nome, u"Padaria Lua"_s);
    EXPECT_EQ(lua.anos, (QList<int>{2025, 2026}));
    ASSERT_TRUE(lua.pessoalPorAno.value(2026));
    EXPECT_EQ(lua.pessoalPorAno.value(2026)->at(0).entradaMes, 3);
    const PressupostosMeses *meses = lua.pressupostosPorAnoMes.value(2026);
    ASSERT_TRUE(meses);
    EXPECT_EQ(meses->keysAs<QList<int>>(), (QList<int>{1, 3})); // 13 and the automatic line dropped
    EXPECT_DOUBLE_EQ(meses->value(3)->at(0).valor, 4500.5);

    const Cliente &sol = e.clientes[1];
    // The language is taken from the client's own entry in the file.
    EXPECT_EQ(sol.idiomaPreferido, AppLang::en);
    EXPECT_EQ(sol.anos, (QList<int>{2026}));
    EXPECT_FALSE(sol.pessoalPorAno.contains(2026)); // its staff row failed to read
    ASSERT_TRUE(sol.carteiraPorAno.value(2026));
    EXPECT_EQ(sol.carteiraPorAno.value(2026)->valorAtualEur, 25000.0);

    // Three warnings, in order: a bad precoBase, a row for a client that is not in the file, and a
    // client with no valid year.
    ASSERT_EQ(e.warnings.size(), 3) << e.warnings.join(u'\n').toStdString();
    EXPECT_TRUE(e.warnings[0].contains(u"precoBase"_s));
    EXPECT_TRUE(e.warnings[1].contains(u"unknown client"_s));
    EXPECT_TRUE(e.warnings[2].contains(u"no valid year"_s));
}

TEST(AccountExport, RejectsFilesThatAreNoExport)
{
    struct Case
    {
        QByteArray content;
        const char *inError;
    };
    // The three cases are a top-level array, a clientes key that is not an array, and malformed
    // JSON. Each names a part of the error it must produce.
    const Case cases[] = {
        {"[1, 2]", "not a JSON object"},
        {R"({"clientes": {}})", "no \"clientes\" array"},
        {"{not json", "not valid JSON"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case &c : cases) {
        const QString path = dir.filePath(u"export.json"_s);
        QFile f(path);
        // Truncate is needed because every case reuses the same path, so no bytes from a longer
        // earlier case can remain.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.content);
        f.close();
        const AccountExportResult r = readAccountExportFile(path, kNow);
        EXPECT_FALSE(r.value) << c.content.constData();
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.inError))) << r.error.toStdString();
    }
    // A file that does not exist gives an error starting with "Cannot open" rather than an empty
    // result.
    EXPECT_TRUE(readAccountExportFile(dir.filePath(u"missing.json"_s), kNow).error.startsWith(u"Cannot open"_s));

    // readAccountExport takes an already-parsed document. An empty clientes array is a valid
    // export with no clients and no warnings.
    const AccountExportResult empty = readAccountExport(Json::parse(R"({"clientes": []})"), kNow);
    ASSERT_TRUE(empty.value);
    EXPECT_TRUE(empty.value->clientes.isEmpty());
    EXPECT_TRUE(empty.value->warnings.isEmpty());
}
