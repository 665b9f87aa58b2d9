// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace lumedra::devserver {

/// A failed statement, with the server's own fields (SQLSTATE, message, detail, hint).
class PgError : public std::runtime_error {
public:
    PgError(QByteArray sqlState, const QString &message, QString detail, QString hint)
        : std::runtime_error(message.toStdString()), sqlState(std::move(sqlState)),
          message(message), detail(std::move(detail)), hint(std::move(hint))
    {
    }
    QByteArray sqlState;
    QString message;
    QString detail;
    QString hint;
};

/// A statement parameter: text, or SQL NULL.
using PgParam = std::optional<QByteArray>;

/// Rows of a result in text form; a null field reads as nothing.
class PgResult {
public:
    PgResult() = default;
    explicit PgResult(PGresult *result);

    int rows() const;
    int columns() const;
    bool isNull(int row, int column) const;
    QByteArray value(int row, int column) const;
    QString text(int row, int column) const { return QString::fromUtf8(value(row, column)); }

private:
    std::shared_ptr<PGresult> m_result;
};

/// One connection; every statement uses bound parameters (text format, types inferred).
class PgConnection {
public:
    /// @p conninfo may be a key=value string or a URI; @p overrides (key, value) win over it.
    explicit PgConnection(const QByteArray &conninfo,
                          QList<std::pair<QByteArray, QByteArray>> overrides = {});
    ~PgConnection();
    PgConnection(const PgConnection &) = delete;
    PgConnection &operator=(const PgConnection &) = delete;

    PgResult exec(const QByteArray &sql, const std::vector<PgParam> &params = {});
    /// Runs a script of several statements (no parameters).
    void execScript(const QByteArray &sql);
    /// Quotes an identifier the server's way.
    QByteArray quoteIdentifier(const QByteArray &name) const;
    /// Statements run now and after every reconnect (session settings, LISTEN).
    void setSessionSetup(QList<QByteArray> statements);
    /// True when a notification arrived since the last call (reads what the socket holds).
    bool takeNotifications();
    bool ok() const;
    void reconnect();

private:
    QByteArray m_conninfo;
    QList<std::pair<QByteArray, QByteArray>> m_overrides;
    QList<QByteArray> m_sessionSetup;
    PGconn *m_conn = nullptr;
};

/// BEGIN on creation, ROLLBACK on destruction unless commit() was called.
class PgTransaction {
public:
    explicit PgTransaction(PgConnection &connection);
    ~PgTransaction();
    PgTransaction(const PgTransaction &) = delete;
    PgTransaction &operator=(const PgTransaction &) = delete;
    void commit();

private:
    PgConnection &m_connection;
    bool m_done = false;
};

} // namespace lumedra::devserver
