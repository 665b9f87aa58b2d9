// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// Loading and saving the sole trader versus company comparison on the embedded store.
#include "core/clients/cliente.h"
#include "storage/client_rows.h"
#include "storage/eni_lda_storage.h"
#include "storage/local/sqlite_database.h"
#include "storage/year_rows.h"
#include "support/local_backend_fixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace lumedra::test {
namespace {

// Each test starts signed in with a client row whose id matches the one storageFor uses.
class EniLdaStorageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Cliente cliente;
        cliente.id = u"1700000000001"_s;
        cliente.nome = u"Oficina"_s;
        await(store->from(u"clientes"_s).upsert(cliente.toDb(store.userId()), clientesConflictTarget).execute());
    }

    std::unique_ptr<EniLdaStorage> storageFor(EniLdaModel &model, AppLang lang = AppLang::pt)
    {
        // Bound to client "1700000000001" and year 2026; the injected clock returns localNow, so
        // lastSavedAt can be compared exactly.
        auto s = std::make_unique<EniLdaStorage>(store.backend(), model, u"1700000000001"_s, 2026, lang);
        s->setClock([this] { return localNow; });
        return s;
    }

    // Opens its own connection to the same database file to change the schema behind the back end.
    void rawSql(const QString &sql)
    {
        SqliteDatabase db(store.databasePath());
        db.exec(sql);
    }

    SignedInLocalBackend store;
    QDateTime localNow = QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9));
};

TEST_F(EniLdaStorageTest, SavedComparisonLoadsIntoAFreshModel)
{
    EniLdaModel model;
    model.setText(EniLdaCampo::faturacao, u"500000"_s);
    auto storage = storageFor(model);
    QSignalSpy notices(storage.get(), &EniLdaStorage::notice);
    EXPECT_TRUE(await(storage->save()));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0][0].toString(), u"Guardado.");
    EXPECT_EQ(storage->lastSavedAt(), localNow);

    EniLdaModel fresh;
    // A new storage reports loading until load() finishes, whatever language it uses.
    auto loader = storageFor(fresh, AppLang::en);
    EXPECT_TRUE(loader->loading());
    await(loader->load());
    EXPECT_FALSE(loader->loading());
    EXPECT_TRUE(loader->error().isEmpty());
    // The value is stored as a number, so "500000" comes back as "500000.0"; fields never set keep
    // their defaults, as with 23.75.
    EXPECT_EQ(fresh.text(EniLdaCampo::faturacao), u"500000.0");
    EXPECT_EQ(fresh.text(EniLdaCampo::taxaSsEmpresaPct), u"23.75");
    EXPECT_DOUBLE_EQ(fresh.poupanca(), model.poupanca());
    EXPECT_EQ(loader->lastSavedAt(), localNow);

    // Saving again replaces the one row.
    model.setText(EniLdaCampo::renda, u"1000"_s);
    EXPECT_TRUE(await(storage->save()));
    // After a second save the client and year still have exactly one row.
    const Json rows = await(store->from(YearTables::eniLda).select(u"data"_s).execute());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["data"]["renda"], 1000.0);
    // The row holds 20 keys, not only the fields that were set.
    EXPECT_EQ(rows[0]["data"].size(), 20u);
}

TEST_F(EniLdaStorageTest, MissingKeysKeepTheirDefaultsAndNoRowChangesNothing)
{
    EniLdaModel model;
    auto storage = storageFor(model);
    await(storage->load());
    EXPECT_TRUE(storage->error().isEmpty());
    // With no row, load reports no error, leaves lastSavedAt empty and keeps the defaults.
    EXPECT_FALSE(storage->lastSavedAt());
    EXPECT_EQ(model.text(EniLdaCampo::faturacao), u"400000");

    await(upsertYearRow(store.backend(), YearTables::eniLda, u"1700000000001"_s, 2026,
                        Json{{"faturacao_anual", 250000.0}, {"renda", nullptr}}));
    await(storage->load());
    EXPECT_EQ(model.text(EniLdaCampo::faturacao), u"250000.0");
    EXPECT_EQ(model.text(EniLdaCampo::renda), u"24000");
    EXPECT_EQ(model.text(EniLdaCampo::crescimento1), u"20");
}

TEST_F(EniLdaStorageTest, SaveFallsBackToDeleteThenInsertOnATableKeyedDifferently)
{
    // Rebuilds the table with an integer primary key and a unique constraint; both saves still
    // succeed and end with one row holding the newer value.
    rawSql(uR"sql(
DROP TABLE eni_lda_por_ano;
CREATE TABLE eni_lda_por_ano (id INTEGER PRIMARY KEY, owner_id TEXT NOT NULL, cliente_id TEXT NOT NULL,
  ano INTEGER NOT NULL, data JSONTEXT, updated_at TEXT, UNIQUE (owner_id, cliente_id, ano));
)sql"_s);
    EniLdaModel model;
    auto storage = storageFor(model);
    EXPECT_TRUE(await(storage->save()));
    model.setText(EniLdaCampo::outros, u"1"_s);
    EXPECT_TRUE(await(storage->save()));
    const Json rows = await(store->from(YearTables::eniLda).select(u"data"_s).execute());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["data"]["outros"], 1.0);
}

TEST_F(EniLdaStorageTest, FailuresAndNoSessionShowTheirLines)
{
    EniLdaModel model;
    auto storage = storageFor(model, AppLang::en);
    // Without the table, load and save both fail with messages while the model keeps its values.
    rawSql(u"DROP TABLE eni_lda_por_ano"_s);
    await(storage->load());
    EXPECT_FALSE(storage->loading());
    EXPECT_EQ(storage->error(), u"Could not load saved data. (If first time, ignore.)");
    EXPECT_FALSE(await(storage->save()));
    EXPECT_EQ(storage->error(), u"Save failed. Check table/policies.");
    // Changing language retranslates the current error without another save.
    storage->setLang(AppLang::pt);
    EXPECT_EQ(storage->error(), u"Falha ao guardar. Verifica permissões/tabela.");
    EXPECT_EQ(model.text(EniLdaCampo::faturacao), u"400000") << "values survive a failure";

    await(store->signOut());
    await(storage->load());
    EXPECT_EQ(storage->error(), u"Sessão inválida. Faz login novamente.");
    EXPECT_FALSE(await(storage->save()));
    EXPECT_EQ(storage->error(), u"Sessão inválida. Faz login novamente.");
}

} // namespace
} // namespace lumedra::test
