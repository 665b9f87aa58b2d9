// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/local/sqlite_database.h"

#include <sqlite3.h>

#include <QFile>

namespace lumedra {

namespace {

// With a connection, this reports that connection's extended code and message; without one, it
// reports the generic text for code.
[[noreturn]] void failWith(sqlite3 *db, int code)
{
    throw SqliteFailure{db ? sqlite3_extended_errcode(db) : code,
                        QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code))};
}

} // namespace

SqliteStatement::SqliteStatement(sqlite3 *db, const QString &sql)
    : m_db(db)
{
    const QByteArray utf8 = sql.toUtf8();
    // Only the first statement in the text is compiled; because the tail pointer is null, anything
    // after it is silently ignored.
    if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr) != SQLITE_OK)
        fail();
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::fail() const
{
    failWith(m_db, SQLITE_ERROR);
}

// The QString case converts into a local buffer, so SQLITE_TRANSIENT is needed to make SQLite copy
// it before that buffer is destroyed.
void SqliteStatement::bind(int index, const SqlValue &value)
{
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::monostate>(value)) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else if (const auto *i = std::get_if<qint64>(&value)) {
        rc = sqlite3_bind_int64(m_stmt, index, *i);
    } else if (const auto *d = std::get_if<double>(&value)) {
        rc = sqlite3_bind_double(m_stmt, index, *d);
    } else if (const auto *bytes = std::get_if<QByteArray>(&value)) {
        rc = sqlite3_bind_text(m_stmt, index, bytes->constData(), int(bytes->size()), SQLITE_TRANSIENT);
    } else {
        const QByteArray utf8 = std::get<QString>(value).toUtf8();
        rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        fail();
}

// Only QByteArray is bound without a copy; every other alternative goes through bind and is copied
// as usual.
void SqliteStatement::bindUnowned(int index, const SqlValue &value)
{
    const auto *bytes = std::get_if<QByteArray>(&value);
    if (!bytes) {
        bind(index, value);
        return;
    }
    // A year's staff is tens of kilobytes; SQLite reads it where it is instead of copying it.
    if (sqlite3_bind_text(m_stmt, index, bytes->constData(), int(bytes->size()), SQLITE_STATIC) != SQLITE_OK)
        fail();
}

// Any code other than ROW or DONE throws, including SQLITE_BUSY once the connection's 3000 ms busy
// timeout runs out.
bool SqliteStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail();
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString SqliteStatement::columnName(int index) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, index));
}

// TEXT and BLOB columns both fall to the default case and are read as UTF-8 text.
SqlValue SqliteStatement::column(int index) const
{
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(m_stmt, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, index);
    case SQLITE_NULL:
        return std::monostate{};
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index));
        return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, index));
    }
    }
}

int SqliteStatement::columnType(int index) const
{
    return sqlite3_column_type(m_stmt, index);
}

qint64 SqliteStatement::columnInt64(int index) const
{
    return sqlite3_column_int64(m_stmt, index);
}

double SqliteStatement::columnDouble(int index) const
{
    return sqlite3_column_double(m_stmt, index);
}

std::string_view SqliteStatement::columnText(int index) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index));
    // A NULL column gives an empty view; otherwise the bytes belong to the statement, not to the
    // caller.
    return text ? std::string_view(text, std::size_t(sqlite3_column_bytes(m_stmt, index))) : std::string_view();
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_stmt);
    // Bindings are cleared as well as reset, so the next user of a kept statement starts with
    // every parameter NULL.
    sqlite3_clear_bindings(m_stmt);
}

SqliteDatabase::SqliteDatabase(const QString &path)
{
    const QByteArray file = QFile::encodeName(path);
    // SQLITE_OPEN_NOMUTEX turns off SQLite's locking on the connection, so one connection must not
    // be used from two threads at once.
    const int rc = sqlite3_open_v2(file.constData(), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        // SQLite may hand back a handle even when opening fails, so the handle is closed here
        // before the failure is thrown.
        SqliteFailure failure{rc, QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc))};
        sqlite3_close(m_db);
        m_db = nullptr;
        throw failure;
    }
    // Extended result codes make SqliteFailure::code carry the detailed variant, for example a
    // specific constraint code rather than plain SQLITE_CONSTRAINT.
    sqlite3_extended_result_codes(m_db, 1);
    // A second copy of the program on the same file waits briefly instead of failing at once.
    sqlite3_busy_timeout(m_db, 3000);
}

SqliteDatabase::~SqliteDatabase()
{
    m_kept.clear(); // a connection with statements left does not close
    sqlite3_close(m_db);
}

// A null statement means this handle uses its own statement; m_inUse is then null, so the
// destructor does not reset it, and m_own finalizes it.
SqliteDatabase::Prepared::Prepared(SqliteStatement *statement, bool *inUse, std::unique_ptr<SqliteStatement> own)
    : m_statement(statement ? statement : own.get()), m_inUse(inUse), m_own(std::move(own))
{
}

SqliteDatabase::Prepared::~Prepared()
{
    if (m_inUse) {
        // Reset at once: a read left open would pin its snapshot of the file.
        m_statement->reset();
        *m_inUse = false;
    }
}

SqliteDatabase::Prepared SqliteDatabase::prepared(const QString &sql)
{
    // Texts differ by table and column list; a bound keeps odd callers from growing it forever.
    constexpr std::size_t kMaxKept = 128;
    auto it = m_kept.find(sql);
    if (it == m_kept.end()) {
        // The statement is prepared before anything is evicted, so text that fails to compile
        // throws and leaves the cache untouched.
        auto statement = std::make_unique<SqliteStatement>(m_db, sql);
        if (m_kept.size() >= kMaxKept) {
            // When the cache is full, every entry not in use is dropped, not just the oldest. For
            // example, 128 entries with 2 in use shrink to 2, and the new one makes 3. In-use
            // entries must survive, because live handles point at them.
            for (auto k = m_kept.begin(); k != m_kept.end();)
                k = k->second.inUse ? std::next(k) : m_kept.erase(k);
        }
        // unordered_map never moves its nodes on insert, so the &kept.inUse pointers held by
        // earlier handles stay valid.
        it = m_kept.emplace(sql, Kept{std::move(statement), false}).first;
    }
    Kept &kept = it->second;
    if (kept.inUse)
        return Prepared(nullptr, nullptr, std::make_unique<SqliteStatement>(m_db, sql));
    kept.inUse = true;
    return Prepared(kept.statement.get(), &kept.inUse, nullptr);
}

// Steps the statement until it is done and throws the rows away. It is used for BEGIN, COMMIT and
// ROLLBACK.
void SqliteDatabase::run(const QString &sql)
{
    Prepared statement = prepared(sql);
    while (statement->step()) {
    }
}

void SqliteDatabase::exec(const QString &sql)
{
    char *error = nullptr;
    // sqlite3_exec runs every statement in the text, unlike run. The error text it allocates is
    // copied and then released with sqlite3_free.
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        SqliteFailure failure{sqlite3_extended_errcode(m_db),
                              QString::fromUtf8(error ? error : sqlite3_errstr(rc))};
        sqlite3_free(error);
        throw failure;
    }
}

int SqliteDatabase::changes() const
{
    return sqlite3_changes(m_db);
}

void SqliteDatabase::onCommit(std::function<void()> callback)
{
    m_onCommit = std::move(callback);
    int (*hook)(void *) = nullptr;
    if (m_onCommit) {
        // A lambda with no captures converts to a C function pointer; the object comes back
        // through the context argument. An empty callback installs no hook.
        hook = [](void *self) {
            static_cast<SqliteDatabase *>(self)->m_onCommit();
            // A nonzero result would make SQLite turn the commit into a rollback.
            return 0; // the commit goes ahead
        };
    }
    sqlite3_commit_hook(m_db, hook, this);
}

bool SqliteDatabase::checkpoint() noexcept
{
    int logFrames = 0;
    int copiedFrames = 0;
    const int rc = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
    // Equal frame counts mean everything in the log reached the main file.
    return rc == SQLITE_OK && logFrames == copiedFrames;
}

SqliteDatabase::Transaction::Transaction(SqliteDatabase &db)
    : m_db(db)
{
    // IMMEDIATE takes the write lock at the start, so any busy wait or SQLITE_BUSY happens here
    // rather than at the first write.
    m_db.run(QStringLiteral("BEGIN IMMEDIATE"));
}

SqliteDatabase::Transaction::~Transaction()
{
    if (!m_done) {
        try {
            // ROLLBACK failures are swallowed because this runs in a destructor.
            m_db.run(QStringLiteral("ROLLBACK"));
        } catch (const SqliteFailure &) {
            // A failed statement may already have ended the transaction.
        }
    }
}

void SqliteDatabase::Transaction::commit()
{
    m_db.run(QStringLiteral("COMMIT"));
    // m_done is set only after COMMIT succeeds, so a COMMIT that throws still leads to a ROLLBACK
    // attempt when the transaction is destroyed.
    m_done = true;
}

} // namespace lumedra
