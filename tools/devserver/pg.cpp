// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "pg.h"

using namespace Qt::Literals::StringLiterals;

namespace lumedra::devserver {

namespace {

// A diagnostic field the server did not send comes back as an empty string. restError later turns
// empty details and hints into JSON null.
QString field(const PGresult *result, int code)
{
    const char *text = PQresultErrorField(result, code);
    return text ? QString::fromUtf8(text) : QString();
}

[[noreturn]] void throwConnectionError(PGconn *conn)
{
    // SQLSTATE 08006 is connection failure. Using it for every client-side connection problem
    // makes RestApi::pgError answer these with 503.
    throw PgError("08006", QString::fromUtf8(PQerrorMessage(conn)).trimmed(), {}, {});
}

} // namespace

PgResult::PgResult(PGresult *result)
    : m_result(result, &PQclear)
{
}

int PgResult::rows() const { return m_result ? PQntuples(m_result.get()) : 0; }
int PgResult::columns() const { return m_result ? PQnfields(m_result.get()) : 0; }

bool PgResult::isNull(int row, int column) const
{
    // There is no range check here; callers must keep row and column inside rows() and columns().
    return PQgetisnull(m_result.get(), row, column) != 0;
}

QByteArray PgResult::value(int row, int column) const
{
    // Both SQL NULL and an empty string read as an empty array; only isNull tells them apart.
    if (isNull(row, column))
        return {};
    return QByteArray(PQgetvalue(m_result.get(), row, column), PQgetlength(m_result.get(), row, column));
}

PgConnection::PgConnection(const QByteArray &conninfo, QList<std::pair<QByteArray, QByteArray>> overrides)
    : m_conninfo(conninfo), m_overrides(std::move(overrides))
{
    reconnect();
}

PgConnection::~PgConnection()
{
    if (m_conn)
        PQfinish(m_conn);
}

void PgConnection::reconnect()
{
    if (m_conn)
        PQfinish(m_conn);
    // The whole conninfo string is passed as the value of "dbname" with expand_dbname set to 1, so
    // libpq parses it as a full connection string or URI. Override keys come later in the arrays
    // and therefore win over what conninfo sets.
    std::vector<const char *> keys{"dbname"};
    std::vector<const char *> values{m_conninfo.constData()};
    for (const auto &[key, value] : m_overrides) {
        keys.push_back(key.constData());
        values.push_back(value.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // libpq returns a connection object even when the connection fails. It is kept in m_conn, so
    // the destructor or the next reconnect frees it.
    m_conn = PQconnectdbParams(keys.data(), values.data(), 1);
    if (PQstatus(m_conn) != CONNECTION_OK)
        throwConnectionError(m_conn);
    // Results are read with QString::fromUtf8, so the client encoding is pinned to UTF-8.
    PQsetClientEncoding(m_conn, "UTF8");
    // Notices ("extension already exists", ...) are expected and not worth a console line.
    PQsetNoticeProcessor(m_conn, [](void *, const char *) {}, nullptr);
    // Replays the session setup, so a reconnected REST connection is again the switching role and
    // listening.
    for (const QByteArray &sql : m_sessionSetup)
        exec(sql);
}

bool PgConnection::ok() const { return m_conn && PQstatus(m_conn) == CONNECTION_OK; }

PgResult PgConnection::exec(const QByteArray &sql, const std::vector<PgParam> &params)
{
    if (!ok())
        reconnect();
    std::vector<const char *> values;
    values.reserve(params.size());
    for (const PgParam &p : params)
        values.push_back(p ? p->constData() : nullptr);
    PGresult *raw = PQexecParams(m_conn, sql.constData(), int(values.size()), nullptr, values.data(),
                                 nullptr, nullptr, 0);
    if (!raw)
        throwConnectionError(m_conn);
    // The result is wrapped before its status is checked, so PQclear also runs when the code below
    // throws.
    PgResult result(raw);
    const ExecStatusType status = PQresultStatus(raw);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        QByteArray state = field(raw, PG_DIAG_SQLSTATE).toLatin1();
        if (state.isEmpty())
            state = "08006";
        throw PgError(state, field(raw, PG_DIAG_MESSAGE_PRIMARY), field(raw, PG_DIAG_MESSAGE_DETAIL),
                      field(raw, PG_DIAG_MESSAGE_HINT));
    }
    return result;
}

void PgConnection::execScript(const QByteArray &sql)
{
    if (!ok())
        reconnect();
    // PQexec, unlike PQexecParams, accepts several semicolon-separated statements in one string.
    // An empty query, such as a script made only of comments, is accepted.
    PGresult *raw = PQexec(m_conn, sql.constData());
    if (!raw)
        throwConnectionError(m_conn);
    PgResult result(raw);
    const ExecStatusType status = PQresultStatus(raw);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY)
        throw PgError(field(raw, PG_DIAG_SQLSTATE).toLatin1(), field(raw, PG_DIAG_MESSAGE_PRIMARY),
                      field(raw, PG_DIAG_MESSAGE_DETAIL), field(raw, PG_DIAG_MESSAGE_HINT));
}

QByteArray PgConnection::quoteIdentifier(const QByteArray &name) const
{
    // The result carries the surrounding double quotes and doubles any embedded quote: my"t
    // becomes "my""t". It needs a live connection, because escaping depends on the connection's
    // encoding.
    char *quoted = PQescapeIdentifier(m_conn, name.constData(), size_t(name.size()));
    if (!quoted)
        throw PgError("22023", QString::fromUtf8(PQerrorMessage(m_conn)).trimmed(), {}, {});
    QByteArray out(quoted);
    PQfreemem(quoted);
    return out;
}

void PgConnection::setSessionSetup(QList<QByteArray> statements)
{
    m_sessionSetup = std::move(statements);
    // The statements run at once as well as on later reconnects. If one fails, the list stays
    // stored and the exception propagates.
    for (const QByteArray &sql : m_sessionSetup)
        exec(sql);
}

bool PgConnection::takeNotifications()
{
    if (!ok())
        return false;
    // Reads whatever the socket already holds without waiting. The loop then frees every queued
    // notification, so their payloads are dropped and only "something arrived" is reported.
    PQconsumeInput(m_conn);
    bool any = false;
    while (PGnotify *n = PQnotifies(m_conn)) {
        any = true;
        PQfreemem(n);
    }
    return any;
}

PgTransaction::PgTransaction(PgConnection &connection)
    : m_connection(connection)
{
    // Goes through exec, so a dropped connection is reconnected before BEGIN.
    m_connection.exec("begin");
}

PgTransaction::~PgTransaction()
{
    if (m_done)
        return;
    // A destructor must not throw, so a failure of the rollback is swallowed.
    try {
        m_connection.exec("rollback");
    } catch (const PgError &) {
        // The connection is gone; the server has dropped the transaction with it.
    }
}

void PgTransaction::commit()
{
    m_connection.exec("commit");
    // m_done is set only after COMMIT succeeded; if commit throws, the destructor still sends
    // ROLLBACK.
    m_done = true;
}

} // namespace lumedra::devserver
