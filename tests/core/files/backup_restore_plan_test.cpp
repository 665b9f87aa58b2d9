// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/files/backup_restore_plan.h"

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

// Every client row carries a foreign owner_id, so the tests can see the plan rewrite it to the
// target account.
Json cliente(const char *id, const char *nome, Json anos)
{
    return Json{{"id", id}, {"owner_id", "someone-else"}, {"nome", nome}, {"anos", std::move(anos)},
                {"created_at", "2025-01-01T10:00:00+00:00"}};
}

// A year row with identity id 41 and a foreign owner. The ano argument may be a number or text, so
// duplicates written both ways can be built.
Json yearRow(const char *cliente, Json ano)
{
    return Json{{"id", 41}, {"owner_id", "someone-else"}, {"cliente_id", cliente}, {"ano", std::move(ano)},
                {"data", Json::array()}, {"updated_at", "2026-01-01T00:00:00.000"}};
}

// The fixture covers the hard cases: client "1" listed twice, an empty id, a blank name, an entry
// that is not an object, and client "4" with a null year list. The year rows include a client "9"
// that is not in the list, and a second 2025 row for client "1" with the year given as text.
BackupContents contents()
{
    BackupContents c;
    c.schema = 1;
    c.clientes = Json::array({cliente("1", "Café", Json::array({2024, "2025"})), cliente("2", "Talho", Json::array({2023})),
                              cliente("", "Sem id", Json::array({2025})), cliente("3", "   ", Json::array({2025})),
                              "not an object", cliente("4", "Sem lista", nullptr),
                              cliente("1", "Café (mais recente)", Json::array({2025}))});
    c.yearRows["pessoal_por_ano"] = Json::array({yearRow("1", 2025), yearRow("1", 2024), yearRow("2", 2023),
                                                 yearRow("9", 2025), yearRow("1", "2025")});
    c.yearRows["eni_lda_por_ano"] = Json::array({yearRow("1", 2025)});
    return c;
}

} // namespace

TEST(BackupRestorePlan, TakesTheSelectedYearsIntoTheAccountClientsFirst)
{
    // Only 2025 is selected. Client "1" is kept, using its later copy. Client "4" is kept because
    // it has no year list. Client "2" has only 2023, and the empty id and the blank name are
    // dropped. That gives rows = 2 clients + 1 pessoal row + 1 eni row = 4.
    const RestorePlan plan = planRestore(contents(), u"me"_s, {2025});
    EXPECT_EQ(plan.clienteIds, (QStringList{u"1"_s, u"4"_s}));
    EXPECT_EQ(plan.clientes, 2);
    EXPECT_EQ(plan.years, 1) << "client 1 in 2025, in two tables";
    EXPECT_EQ(plan.rows, 4);

    // The plan holds three tables, and the clientes table comes before the per-year tables.
    ASSERT_EQ(plan.tables.size(), 3);
    EXPECT_EQ(plan.tables[0].table, u"clientes"_s);
    EXPECT_TRUE(plan.tables[0].onConflict.isEmpty()) << "the primary key id decides";
    const Json &first = plan.tables[0].rows[0];
    EXPECT_EQ(first.at("owner_id"), "me");
    EXPECT_EQ(first.at("nome"), "Café (mais recente)") << "a client listed twice: the later copy wins";
    EXPECT_EQ(first.at("anos"), Json::array({2025}));
    EXPECT_TRUE(plan.tables[0].rows[1].at("anos").is_null()) << "a client without a year list is kept as it is";

    EXPECT_EQ(plan.tables[1].table, u"pessoal_por_ano"_s);
    EXPECT_EQ(plan.tables[1].onConflict, u"owner_id,cliente_id,ano"_s);
    // The two 2025 rows for client "1" (numeric and text year) merge into one. The 2024 row is not
    // selected, and client "9" is not among the planned clients.
    ASSERT_EQ(plan.tables[1].rows.size(), 1u) << "one row per client and year";
    const Json &staff = plan.tables[1].rows[0];
    EXPECT_FALSE(staff.contains("id")) << "identity values mean nothing in another account";
    EXPECT_EQ(staff.at("owner_id"), "me");
    EXPECT_EQ(staff.at("ano"), 2025);
    EXPECT_EQ(plan.tables[2].table, u"eni_lda_por_ano"_s);
    // Unlike pessoal_por_ano, this table is given no conflict columns.
    EXPECT_TRUE(plan.tables[2].onConflict.isEmpty());
}

TEST(BackupRestorePlan, NothingToRestoreWhenNoYearIsSelected)
{
    // With no year, or a year no client has, only client "4" survives, because a client without a
    // year list is never filtered by year.
    const RestorePlan plan = planRestore(contents(), u"me"_s, {});
    EXPECT_EQ(plan.clienteIds, QStringList{u"4"_s});
    EXPECT_EQ(planRestore(contents(), u"me"_s, {1999}).clienteIds, QStringList{u"4"_s});
    BackupContents onlyListed = contents();
    // Index 5 is client "4" ("Sem lista"). Removing it leaves no client, so the plan is empty.
    onlyListed.clientes.erase(5);
    EXPECT_TRUE(planRestore(onlyListed, u"me"_s, {1999}).isEmpty());
}

TEST(BackupRestorePlan, CountsClientsTheAccountAlreadyHolds)
{
    // With every year selected the planned ids are 1, 2 and 4. Only "2" is also in the account's
    // set; "7" is not planned, so it does not count.
    const RestorePlan plan = planRestore(contents(), u"me"_s, {2023, 2024, 2025});
    EXPECT_EQ(countExistingClientes(plan, {u"2"_s, u"7"_s}), 1);
    EXPECT_EQ(countExistingClientes(plan, {}), 0);
}

TEST(BackupRestorePlan, TheSummarySaysWhatWasWrittenAndWhatWasNot)
{
    RestoreReport ok;
    ok.clientes = 3;
    ok.years = 3;
    ok.rows = 12;
    EXPECT_EQ(restoreSummary(ok, AppLang::pt),
              u"Importação concluída. Clientes restaurados/atualizados: 3\nAnos: 3 • Linhas: 12"_s);

    // On failure the summary opens with the error, then gives the counts written before it, the
    // client ids written, and the ids that the named table did not get.
    RestoreReport stopped = ok;
    stopped.years = 1;
    stopped.rows = 5;
    stopped.writtenClienteIds = {u"1"_s, u"2"_s, u"3"_s};
    stopped.failedTable = u"pressupostos_por_ano"_s;
    stopped.failedIds = {u"2"_s, u"3"_s};
    stopped.error = u"connection reset"_s;
    const QString text = restoreSummary(stopped, AppLang::en);
    EXPECT_TRUE(text.startsWith(u"Import failed: connection reset\n"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Written before the failure: 3 clients, 1 years, 5 rows."_s));
    EXPECT_TRUE(text.contains(u"Clients written: 1, 2, 3"_s));
    EXPECT_TRUE(text.contains(u"Not written (pressupostos_por_ano): 2, 3"_s));
}
