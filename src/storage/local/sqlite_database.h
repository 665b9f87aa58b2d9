// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QByteArray>
#include <QHashFunctions>
#include <QString>

#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace lumedra {

/// A value bound to or read from SQLite. QByteArray is text already in UTF-8 (bound only:
/// reading gives QString).
using SqlValue = std::variant<std::monostate, qint64, double, QString, QByteArray>;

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
    /// Same, but UTF-8 text is not copied: it must stay alive and unchanged until reset().
    void bindUnowned(int index, const SqlValue &value);
    /// Steps once: true while a row is available.
    bool step();
    int columnCount() const;
    QString columnName(int index) const;
    SqlValue column(int index) const;
    /// The column's SQLite type (SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL).
    int columnType(int index) const;
    qint64 columnInt64(int index) const;
    double columnDouble(int index) const;
    /// The column as UTF-8 text, without conversion; valid until the next step or reset.
    std::string_view columnText(int index) const;
    /// Back to the start with no values bound, ready to run again.
    void reset();
    /// For reading many columns in a loop without a call per accessor.
    sqlite3_stmt *handle() const { return m_stmt; }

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
    /// Called (on this connection's thread) whenever a write transaction commits; must not throw.
    void onCommit(std::function<void()> callback);
    /**
     * Copies the WAL into the main file without waiting for other connections, syncing both as
     * the synchronous setting asks. False when it failed or left frames behind (a reader of
     * another connection still needed them).
     */
    bool checkpoint() noexcept;

    /**
     * The statement for @p sql, prepared once and kept for the next call with the same text;
     * the handle resets it when it goes. A text whose statement is still in use gets a
     * statement of its own.
     */
    class Prepared
    {
    public:
        SqliteStatement *operator->() const { return m_statement; }
        SqliteStatement &operator*() const { return *m_statement; }
        ~Prepared();
        Prepared(const Prepared &) = delete;
        Prepared &operator=(const Prepared &) = delete;

    private:
        friend class SqliteDatabase;
        Prepared(SqliteStatement *statement, bool *inUse, std::unique_ptr<SqliteStatement> own);
        SqliteStatement *m_statement;
        bool *m_inUse;
        std::unique_ptr<SqliteStatement> m_own;
    };
    Prepared prepared(const QString &sql);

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
    struct Kept {
        std::unique_ptr<SqliteStatement> statement;
        bool inUse = false;
    };
    void run(const QString &sql);

    sqlite3 *m_db = nullptr;
    std::unordered_map<QString, Kept> m_kept;
    std::function<void()> m_onCommit;
};

} // namespace lumedra
