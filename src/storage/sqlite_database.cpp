// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/sqlite_database.h"

#include <sqlite3.h>

#include <QFile>

namespace lumedra {

namespace {

[[noreturn]] void failWith(sqlite3 *db, int code)
{
    // With a connection, its extended code and message describe the last failure; with a null
    // handle the given code is turned into text by sqlite3_errstr.
    throw SqliteFailure{db ? sqlite3_extended_errcode(db) : code,
                        QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code))};
}

} // namespace

SqliteStatement::SqliteStatement(sqlite3 *db, const QString &sql)
    : m_db(db)
{
    const QByteArray utf8 = sql.toUtf8();
    // Passing the byte count lets SQLite stop at the real end of the UTF-8 text; a failure throws
    // out of the constructor, so the destructor does not run for it.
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

void SqliteStatement::bind(int index, const SqlValue &value)
{
    int rc = SQLITE_OK;
    // Tried in this order: empty binds NULL, qint64 an integer, double a real; the final branch
    // relies on QString being the only alternative left.
    if (std::holds_alternative<std::monostate>(value)) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else if (const auto *i = std::get_if<qint64>(&value)) {
        rc = sqlite3_bind_int64(m_stmt, index, *i);
    } else if (const auto *d = std::get_if<double>(&value)) {
        rc = sqlite3_bind_double(m_stmt, index, *d);
    } else {
        const QByteArray utf8 = std::get<QString>(value).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed
        // at the end of this block.
        rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        fail();
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    // Any other code, such as a busy database after the time-out or a constraint failure, throws;
    // fail() never returns, so nothing follows it.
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

SqlValue SqliteStatement::column(int index) const
{
    // SQLite types each value, not each column, so the same column may yield different
    // alternatives on different rows.
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(m_stmt, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, index);
    case SQLITE_NULL:
        return std::monostate{};
    // Text and blobs both land here; sqlite3_column_text is called before sqlite3_column_bytes so
    // the count is of the UTF-8 text, and a blob is read as if it were UTF-8.
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index));
        return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, index));
    }
    }
}

SqliteDatabase::SqliteDatabase(const QString &path)
{
    const QByteArray file = QFile::encodeName(path);
    // NOMUTEX gives the connection no lock of its own, so it must be used from one thread at a
    // time.
    const int rc = sqlite3_open_v2(file.constData(), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        // Built before closing: SQLite may hand back a handle even when opening fails, and its
        // message goes once sqlite3_close runs; a null handle falls back to the code's text.
        SqliteFailure failure{rc, QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc))};
        sqlite3_close(m_db);
        m_db = nullptr;
        throw failure;
    }
    // Extended codes on, so SqliteFailure::code carries the detailed result code rather than only
    // the primary one.
    sqlite3_extended_result_codes(m_db, 1);
    // A second copy of the program on the same file waits briefly instead of failing at once.
    sqlite3_busy_timeout(m_db, 3000);
}

SqliteDatabase::~SqliteDatabase()
{
    sqlite3_close(m_db);
}

void SqliteDatabase::exec(const QString &sql)
{
    char *error = nullptr;
    // Runs each semicolon-separated statement in turn and stops at the first failure; with no
    // callback, any rows a SELECT yields are dropped.
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        SqliteFailure failure{sqlite3_extended_errcode(m_db),
                              QString::fromUtf8(error ? error : sqlite3_errstr(rc))};
        // The message buffer belongs to SQLite and must be freed with sqlite3_free; it was copied
        // into the failure first.
        sqlite3_free(error);
        throw failure;
    }
}

int SqliteDatabase::changes() const
{
    return sqlite3_changes(m_db);
}

SqliteDatabase::Transaction::Transaction(SqliteDatabase &db)
    : m_db(db)
{
    // IMMEDIATE takes the write lock at once, so a second writer waits out the busy time-out or
    // fails here rather than at its first write.
    m_db.exec(QStringLiteral("BEGIN IMMEDIATE"));
}

SqliteDatabase::Transaction::~Transaction()
{
    if (!m_done) {
        try {
            m_db.exec(QStringLiteral("ROLLBACK"));
        } catch (const SqliteFailure &) {
            // A failed statement may already have ended the transaction.
        }
    }
}

void SqliteDatabase::Transaction::commit()
{
    m_db.exec(QStringLiteral("COMMIT"));
    // Set only after COMMIT succeeded; a failed COMMIT throws first, so the destructor still tries
    // ROLLBACK.
    m_done = true;
}

} // namespace lumedra
