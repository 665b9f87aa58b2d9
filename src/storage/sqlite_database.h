// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QByteArray>
#include <QString>

#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace lumedra {

/// A value bound to or read from SQLite.
using SqlValue = std::variant<std::monostate, qint64, double, QString>;

/// The SQLite failure as SQLite reports it; LocalBackend turns it into a BackendError.
struct SqliteFailure {
    int code = 0;          ///< extended result code
    QString message;
};

/// A prepared statement (RAII). Throws SqliteFailure.
class SqliteStatement
{
public:
    SqliteStatement(sqlite3 *db, const QString &sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    /// Binds @p value to the 1-based parameter @p index.
    void bind(int index, const SqlValue &value);
    /// Steps once: true while a row is available.
    bool step();
    int columnCount() const;
    QString columnName(int index) const;
    SqlValue column(int index) const;

private:
    [[noreturn]] void fail() const;
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

/// One SQLite connection. Throws SqliteFailure.
class SqliteDatabase
{
public:
    explicit SqliteDatabase(const QString &path);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    sqlite3 *handle() const { return m_db; }
    /// Runs one or more statements without parameters.
    void exec(const QString &sql);
    /// Rows changed by the last statement.
    int changes() const;

    /// BEGIN IMMEDIATE … COMMIT; rolled back when destroyed uncommitted.
    class Transaction
    {
    public:
        explicit Transaction(SqliteDatabase &db);
        ~Transaction();
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;
        void commit();

    private:
        SqliteDatabase &m_db;
        bool m_done = false;
    };

private:
    sqlite3 *m_db = nullptr;
};

} // namespace lumedra
