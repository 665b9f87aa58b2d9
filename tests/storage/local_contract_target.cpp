// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "backend_contract.h"

#include "storage/local/local_backend.h"
#include "storage/local/sqlite_database.h"

#include "support/await_task.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace lumedra::test {

namespace {

// A ContractStore backed by one SQLite file inside a QTemporaryDir. Every client it hands out
// opens that same file, so data written through one client is seen by the next. The directory and
// file go away with the store.
class LocalStore final : public ContractStore
{
public:
    // The constructor cannot return a failure, so a temporary directory that could not be made is
    // reported with a non-fatal check.
    LocalStore() { EXPECT_TRUE(m_dir.isValid()); }

    std::unique_ptr<Backend> newClient() override
    {
        LocalBackend::Options options;
        options.databasePath = path();
        options.passwordIterations = 1000; // the default count is tested once on its own
        // Each call builds a fresh LocalBackend on the shared path. The calls that reshape the
        // schema below rely on this first open to create the tables.
        return std::make_unique<LocalBackend>(std::move(options));
    }

    void createConfirmedUser(const QString &email, const QString &password) override
    {
        auto client = newClient();
        // Signs up with an empty JSON object and an empty string as the last two arguments, and
        // blocks until the task finishes.
        await(client->signUp(email, password, Json::object(), QString()));
    }

    void dropStaffUniqueConstraint() override
    {
        newClient(); // makes the schema first
        // This is a second connection to the same file, made after the backend has written its
        // schema, so the raw SQL acts on existing tables.
        SqliteDatabase db(path());
        // Recreates the staff table without a UNIQUE constraint on (owner_id, cliente_id, ano).
        // Any rows it held are lost.
        db.exec(uR"sql(
DROP TABLE pessoal_por_ano;
CREATE TABLE pessoal_por_ano (
  id INTEGER PRIMARY KEY,
  owner_id TEXT NOT NULL,
  cliente_id TEXT NOT NULL,
  ano INTEGER NOT NULL,
  data JSONTEXT,
  updated_at TEXT);
)sql"_s);
    }

    void dropClientUpdatedAt() override
    {
        newClient();
        SqliteDatabase db(path());
        // Removes the column in place. The rest of the clientes table and its rows stay as they
        // are.
        db.exec(u"ALTER TABLE clientes DROP COLUMN updated_at"_s);
    }

private:
    QString path() const { return m_dir.filePath(u"store.sqlite3"_s); }
    QTemporaryDir m_dir;
};

} // namespace

ContractTarget localContractTarget()
{
    // The label and a factory. Each run of a contract test gets a new LocalStore, and with it an
    // empty database.
    return {"Local", [] { return std::make_unique<LocalStore>(); }};
}

} // namespace lumedra::test
