// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/clients/cliente.h"
#include "core/files/backup_envelope.h"
#include "core/files/backup_payload.h"
#include "core/files/backup_reader.h"
#include "core/common/iso8601.h"

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a backend-style client row with a fixed owner, a null nif and the given anos, which may
// be any Json.
Json row(const char *id, Json anos)
{
    Json r = Json::object();
    r["id"] = id;
    r["owner_id"] = "u1";
    r["nome"] = std::string("Cliente ") + id;
    r["nif"] = nullptr;
    r["anos"] = std::move(anos);
    r["created_at"] = "2025-01-01T10:00:00+00:00";
    return r;
}

// Sets up three clients. Client 1's years are given as text, an invalid "x" and a number; client 2
// has 2023 and 2024; client 3's anos is not a list. The export time has milliseconds so their
// formatting can be checked.
BackupPayloadInput baseInput()
{
    BackupPayloadInput in;
    in.rows = Json::array({row("1", Json::array({"2024", "x", 2025})), row("2", Json::array({2023, 2024})),
                           row("3", "not a list")});
    in.ownerEmail = u"Ana@X.pt"_s;
    in.exportedAt = QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9, 120), Qt::LocalTime);
    return in;
}

// Returns the client ids in payload order.
std::vector<std::string> ids(const Json &payload)
{
    std::vector<std::string> out;
    for (const Json &c : payload.at("clientes"))
        out.push_back(c.at("id").get<std::string>());
    return out;
}

} // namespace

TEST(BackupPayload, FullBackupWithoutSelectionKeepsEveryRowAndItsColumns)
{
    const Json p = buildClientesBackupPayload(baseInput());
    std::vector<std::string> keys;
    for (const auto &[k, v] : p.items())
        keys.push_back(k);
    // Keys are expected in this fixed file order, not alphabetically.
    EXPECT_EQ(keys, (std::vector<std::string>{"schema", "app", "exported_at", "mode", "since", "years", "owner_email",
                                              "settings", "clientes", "pessoal_por_ano", "pressupostos_por_ano",
                                              "carteira_digital_por_ano", "eni_lda_por_ano"}));
    EXPECT_EQ(p.at("schema"), 1);
    EXPECT_EQ(p.at("app"), "Lumedra");
    // exported_at is local time with milliseconds and no offset.
    EXPECT_EQ(p.at("exported_at"), "2026-03-07T14:05:09.120");
    EXPECT_EQ(p.at("mode"), "full");
    EXPECT_TRUE(p.at("since").is_null());
    EXPECT_EQ(p.at("owner_email"), "Ana@X.pt");
    // With no selection, years is the sorted union of every client's years.
    EXPECT_EQ(p.at("years"), Json::array({2023, 2024, 2025}));
    EXPECT_EQ(ids(p), (std::vector<std::string>{"1", "2", "3"}));
    const Json &first = p.at("clientes")[0];
    // Text years become numbers, and "x" is dropped.
    EXPECT_EQ(first.at("anos"), Json::array({2024, 2025}));
    EXPECT_TRUE(first.at("nif").is_null()) << "columns are kept as the backend gave them";
    EXPECT_EQ(first.at("created_at"), "2025-01-01T10:00:00+00:00");
    EXPECT_EQ(p.at("clientes")[2].at("anos"), Json::array()) << "a non-list anos gives an empty list";
}

TEST(BackupPayload, SelectionFiltersYearsAndDropsClientsWithoutThem)
{
    struct Case {
        const char *why;
        QList<int> selection;
        std::vector<std::string> ids;
        Json years;
    };
    // An empty selection keeps every client but writes an empty years list, unlike leaving the
    // selection unset. A selection leaves out clients with none of its years, including client 3.
    const Case cases[] = {
        {"2025 only: client 2 (2023, 2024) is left out", {2025}, {"1"}, Json::array({2025})},
        {"unsorted selection is written sorted", {2024, 2023}, {"1", "2"}, Json::array({2023, 2024})},
        {"an empty selection drops no client", {}, {"1", "2", "3"}, Json::array()},
        {"a year nobody has keeps nobody", {1999}, {}, Json::array({1999})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        auto in = baseInput();
        in.selectedYears = c.selection;
        const Json p = buildClientesBackupPayload(in);
        EXPECT_EQ(ids(p), c.ids);
        EXPECT_EQ(p.at("years"), c.years);
    }
}

TEST(BackupPayload, IncrementalCarriesSinceAndTheQueriesFallBack)
{
    auto in = baseInput();
    in.incremental = true;
    // since is local time, and it is written into the file as local digits with no offset.
    in.since = QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::LocalTime);
    const Json p = buildClientesBackupPayload(in);
    EXPECT_EQ(p.at("mode"), "incremental");
    EXPECT_EQ(p.at("since"), "2026-03-01T08:00:00.000");

    // An incremental backup runs two queries on since: updated_at first, then created_at as the
    // fallback.
    const auto incremental = clientesBackupQueries(in.since);
    ASSERT_EQ(incremental.size(), 2);
    EXPECT_EQ(incremental[0].filterColumn, u"updated_at"_s);
    EXPECT_EQ(incremental[0].orderColumn, u"updated_at"_s);
    // The same local digits as the file's since, with the offset that places them in time.
    EXPECT_TRUE(incremental[0].sinceIso.startsWith(u"2026-03-01T08:00:00.000"_s)) << incremental[0].sinceIso.toStdString();
    // Parsing sinceIso must give the same instant as since.
    const auto instant = parseIsoDateTime(incremental[0].sinceIso);
    ASSERT_TRUE(instant);
    EXPECT_EQ(instant->toMSecsSinceEpoch(), in.since->toMSecsSinceEpoch());
    EXPECT_EQ(incremental[1].filterColumn, u"created_at"_s);
    EXPECT_EQ(incremental[1].orderColumn, u"created_at"_s);
    // A full backup runs one query with no filter, ordered by created_at.
    const auto full = clientesBackupQueries(std::nullopt);
    ASSERT_EQ(full.size(), 1);
    EXPECT_TRUE(full[0].filterColumn.isEmpty());
    EXPECT_EQ(full[0].orderColumn, u"created_at"_s);
}

TEST(BackupPayload, SettingsSnapshotsInFileOrder)
{
    BackupSettingsSnapshot s;
    s.backupFolder = u"/b"_s;
    s.userEmail = u"ana@x.pt"_s;
    s.userFolder = u"ana@x.pt"_s;
    s.effectiveFolder = u"/b/ana@x.pt"_s;
    s.keepLastN = 7;
    // toPageJson keeps a fixed key order with defaults: auto_weekly false, auto_cleanup true,
    // encryption and remembered password off, export_last_at null.
    EXPECT_EQ(dumpJson(s.toPageJson()),
              R"({"backup_folder":"/b","backup_user_email":"ana@x.pt","backup_user_folder":"ana@x.pt",)"
              R"("backup_effective_folder":"/b/ana@x.pt","auto_weekly":false,"auto_cleanup":true,"keep_last_n":7,)"
              R"("encrypt_enabled":false,"remember_password":false,"export_last_at":null})");
    // toAutoJson leaves out the effective folder and export_last_at.
    EXPECT_EQ(dumpJson(s.toAutoJson()),
              R"({"backup_folder":"/b","backup_user_email":"ana@x.pt","backup_user_folder":"ana@x.pt",)"
              R"("auto_weekly":false,"auto_cleanup":true,"keep_last_n":7,"encrypt_enabled":false,)"
              R"("remember_password":false})");
}

TEST(BackupPayload, SerialisedFileReadsBackAsTheSameContents)
{
    auto in = baseInput();
    BackupSettingsSnapshot s;
    // Default snapshot settings; the default keep_last_n of 20 is read back below.
    in.settings = s.toAutoJson();
    // Serialisation indents by two spaces and keeps schema and app first.
    const QByteArray text = serializeBackupPayload(buildClientesBackupPayload(in));
    EXPECT_TRUE(text.startsWith("{\n  \"schema\": 1,\n  \"app\": \"Lumedra\",")) << text.left(60).toStdString();
    // A nullopt password reads the file as plain JSON.
    const auto r = readBackup(text, std::nullopt, AppLang::pt);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.contents.mode, u"full"_s);
    EXPECT_EQ(r.contents.years, (QList<int>{2023, 2024, 2025}));
    EXPECT_EQ(r.contents.clientes.size(), 3u);
    ASSERT_TRUE(r.contents.settings.has_value());
    EXPECT_EQ(r.contents.settings->at("keep_last_n"), 20);
}

TEST(BackupPayload, ClientRowsSurviveTheRoundTripThroughAProtectedFile)
{
    Cliente c;
    c.id = u"1700000000123"_s;
    c.nif = u"123456789"_s;
    c.nome = u"Café Ção, Lda"_s;
    c.email = u"geral@cafe.pt"_s;
    c.tipoCliente = u"software"_s;
    c.idiomaPreferido = AppLang::en;
    c.anos = {2026, 2024, 2025};
    Json dbRow = c.toDb(u"owner-1"_s);
    // Adds the created_at column that the backend would supply, so the reader gets a full row.
    dbRow["created_at"] = "2025-01-01T10:00:00+00:00";

    BackupPayloadInput in;
    in.rows = Json::array({dbRow});
    in.selectedYears = QList<int>{2024, 2026};
    in.exportedAt = QDateTime::currentDateTime();
    const QByteArray text = serializeBackupPayload(buildClientesBackupPayload(in));
    // Encrypts the serialised text with 1000 iterations; readBackup is given the password to
    // decrypt it before reading.
    const auto env = encryptJsonEnvelopeFromPlaintext(u"pw"_s, text, 1000);
    const auto read = readBackup(env.bytes, u"pw"_s, AppLang::pt);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    ASSERT_EQ(read.contents.clientes.size(), 1u);

    const Json &row = read.contents.clientes[0];
    EXPECT_EQ(row.at("created_at"), "2025-01-01T10:00:00+00:00");
    // Columns that toDb writes as null come back as null.
    EXPECT_TRUE(row.at("responsavel").is_null());
    const Cliente back = Cliente::fromDb(row, 2030);
    EXPECT_EQ(back.id, c.id);
    EXPECT_EQ(back.nome, c.nome);
    EXPECT_EQ(back.nif, c.nif);
    EXPECT_EQ(back.email, c.email);
    EXPECT_EQ(back.tipoCliente, c.tipoCliente);
    EXPECT_EQ(back.idiomaPreferido, AppLang::en);
    // The client's years 2026, 2024, 2025 are filtered by the selection {2024, 2026} but keep the
    // client's own order.
    EXPECT_EQ(back.anos, (QList<int>{2026, 2024})) << "selected years, in the client's own order";
}

TEST(BackupPayload, PerYearRowsFollowTheirClientsAndTheSelection)
{
    auto in = baseInput();
    // Builds a per-year row; every row shares id 7, so rows are told apart by client and year.
    const auto yearRow = [](const char *cliente, Json ano) {
        return Json{{"id", 7}, {"owner_id", "u1"}, {"cliente_id", cliente}, {"ano", std::move(ano)},
                    {"data", Json::array({1})}, {"updated_at", "2026-03-01T08:00:00.000"}};
    };
    // The row for client 9 (no such client) and the row with year "x" are expected to drop out in
    // every case.
    in.yearRows["pessoal_por_ano"] = Json::array({yearRow("1", 2024), yearRow("1", 2025), yearRow("2", 2024),
                                                  yearRow("9", 2024), yearRow("1", "x")});
    in.yearRows["eni_lda_por_ano"] = Json::array({yearRow("2", 2023)});

    struct Case {
        const char *why;
        std::optional<QList<int>> selection;
        std::vector<std::pair<std::string, int>> staff;
        std::vector<std::pair<std::string, int>> eni;
    };
    // With {2024}, client 2 stays, but its 2023 eni row falls outside the selection. With {2025},
    // client 2 is left out altogether, so its 2024 staff row goes too.
    const Case cases[] = {
        {"no selection: every row of a kept client", std::nullopt, {{"1", 2024}, {"1", 2025}, {"2", 2024}}, {{"2", 2023}}},
        {"a selection keeps its years only", QList<int>{2024}, {{"1", 2024}, {"2", 2024}}, {}},
        {"a client left out takes its rows along", QList<int>{2025}, {{"1", 2025}}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        in.selectedYears = c.selection;
        const Json p = buildClientesBackupPayload(in);
        const auto pairs = [&](const char *table) {
            std::vector<std::pair<std::string, int>> out;
            for (const Json &r : p.at(table))
                out.emplace_back(r.at("cliente_id").get<std::string>(), r.at("ano").get<int>());
            return out;
        };
        EXPECT_EQ(pairs("pessoal_por_ano"), c.staff);
        EXPECT_EQ(pairs("eni_lda_por_ano"), c.eni);
        // No pressupostos rows were given, so that table is an empty array.
        EXPECT_TRUE(p.at("pressupostos_por_ano").empty());
    }

    // And the reader brings them back.
    in.selectedYears.reset();
    // Without a selection, the reader gets back 3 staff rows and 1 eni row.
    const auto read = readBackup(serializeBackupPayload(buildClientesBackupPayload(in)), std::nullopt, AppLang::en);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.contents.yearRows.at("pessoal_por_ano").size(), 3u);
    EXPECT_EQ(read.contents.yearRows.at("eni_lda_por_ano").size(), 1u);
}
