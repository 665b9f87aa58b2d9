// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "devserver_instance.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QUrl>
#include <QUuid>

#include <libpq-fe.h>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

#include <stdexcept>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace lumedra::test {

namespace {

// The four connection settings read from the fixture file; any key the file lacks stays an empty
// string.
struct FixtureEnv {
    QString host;
    QString port;
    QString user;
    QString passFile;
};

// Reads KEY=VALUE lines from the file named by LUMEDRA_DEVSERVER_ENV, falling back to the built-in
// path. The value is everything after the first '=', so "PGPASSFILE=/a=b" yields "/a=b". Unknown
// keys are ignored, and a later duplicate overrides an earlier one. Only the port is required; an
// empty host, user or passfile is passed on as it is.
FixtureEnv readFixture()
{
    const QString path = qEnvironmentVariable("LUMEDRA_DEVSERVER_ENV", QStringLiteral(LUMEDRA_DEVSERVER_ENV_FILE));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the devserver fixture is not running (LUMEDRA_DEVSERVER_ENV=" + path.toStdString() + ")");
    FixtureEnv env;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line);
        const QString key = text.section(u'=', 0, 0);
        const QString value = text.section(u'=', 1);
        if (key == u"LUMEDRA_DEV_PG_HOST"_s)
            env.host = value;
        else if (key == u"LUMEDRA_DEV_PG_PORT"_s)
            env.port = value;
        else if (key == u"LUMEDRA_DEV_PG_USER"_s)
            env.user = value;
        else if (key == u"PGPASSFILE"_s)
            env.passFile = value;
    }
    if (env.port.isEmpty())
        throw std::runtime_error("incomplete devserver fixture file " + path.toStdString());
    return env;
}

// Builds a libpq keyword/value string. For example, port 54321 and database "postgres" give
// "host=… port=54321 user=… dbname=postgres passfile=…".
QString conninfo(const FixtureEnv &env, const QString &database)
{
    return u"host=%1 port=%2 user=%3 dbname=%4 passfile=%5"_s.arg(env.host, env.port, env.user, database, env.passFile);
}

// Returns an open connection that the caller must PQfinish. On failure the connection is freed
// before throwing, and the error text is copied first because it belongs to the connection. The
// no-op notice processor keeps server notices out of the test output.
PGconn *connect(const QString &info)
{
    PGconn *conn = PQconnectdb(info.toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        const std::string why = PQerrorMessage(conn);
        PQfinish(conn);
        throw std::runtime_error("cannot reach the fixture's PostgreSQL: " + why);
    }
    PQsetNoticeProcessor(conn, [](void *, const char *) {}, nullptr);
    return conn;
}

void execOrThrow(PGconn *conn, const QByteArray &sql)
{
    PGresult *res = PQexec(conn, sql.constData());
    // Command and row-returning statuses both count as success. The message is copied before
    // PQclear, because it points into the result.
    const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK || PQresultStatus(res) == PGRES_TUPLES_OK;
    const std::string why = PQresultErrorMessage(res);
    PQclear(res);
    if (!ok)
        throw std::runtime_error(why);
}

} // namespace

DevServerInstance::DevServerInstance(DevServerOptions options)
{
    const FixtureEnv env = readFixture();
    // QUuid::Id128 gives 32 hex digits without braces or dashes; the first 16 make a name like
    // lumedra_t_ followed by 16 hex digits.
    m_database = u"lumedra_t_"_s + QUuid::createUuid().toString(QUuid::Id128).left(16);
    {
        // The database is created from the "postgres" maintenance database, and that connection is
        // closed on both the failure and the success path. It must exist before the server starts
        // and before m_admin connects to it.
        PGconn *maintenance = connect(conninfo(env, u"postgres"_s));
        try {
            execOrThrow(maintenance, "create database " + m_database.toUtf8());
        } catch (...) {
            PQfinish(maintenance);
            throw;
        }
        PQfinish(maintenance);
    }

    QProcessEnvironment processEnv = QProcessEnvironment::systemEnvironment();
    processEnv.insert(u"LUMEDRA_DEV_PG"_s, conninfo(env, m_database));
    // A signing key of its own, kept for restarts: sessions issued before a restart stay valid.
    processEnv.insert(u"LUMEDRA_DEV_JWT_SECRET"_s, QUuid::createUuid().toString(QUuid::Id128)
                                                       + QUuid::createUuid().toString(QUuid::Id128));
    // Any inherited value is dropped, so the first start prints a key of its own; restart() later
    // inserts the key that launch() read.
    processEnv.remove(u"LUMEDRA_DEV_ANON_KEY"_s);
    m_process.setProcessEnvironment(processEnv);
    // Stderr is forwarded to the test's stderr; stdout stays readable so that launch() can parse
    // the URL and key lines.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Kept in m_args so that restart() starts the server with the same flags.
    m_args = QStringList{u"--token-lifetime"_s, QString::number(options.tokenLifetime), u"--email-frequency"_s,
                         QString::number(options.emailFrequency)};
    if (options.autoConfirm)
        m_args.append(u"--auto-confirm"_s);
#ifdef Q_OS_LINUX
    // A test that crashes must not leave its server behind.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
#endif
    launch(m_args);
    m_admin = connect(conninfo(env, m_database));
}

void DevServerInstance::launch(const QStringList &args)
{
    // Cleared so that a URL from an earlier run cannot pass the check below.
    m_url.clear();
    m_process.start(QStringLiteral(LUMEDRA_DEVSERVER_BIN), args);

    // Test code may wait: this is set-up before the event loop's work starts.
    QDeadlineTimer deadline(60000);
    QByteArray out;
    QByteArray seen;
    QString key;
    // The loop ends as soon as the key line is seen. The URL line must therefore arrive no later
    // than the read that carries the key; otherwise m_url stays empty and the launch fails.
    while (key.isEmpty() && !deadline.hasExpired()) {
        // The wait is at least 1 ms because remainingTime() can reach 0. A false return, from a
        // timeout or the process ending, stops reading.
        if (!m_process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
            break;
        out += m_process.readAllStandardOutput();
        // Takes out each complete line and leaves a partial line in out for the next read. seen
        // keeps the consumed output for the error message. 21 and 26 are the lengths of the two
        // prefixes.
        for (qsizetype end = out.indexOf('\n'); end >= 0; end = out.indexOf('\n')) {
            const QByteArray line = out.left(end).trimmed();
            seen += out.left(end + 1);
            out.remove(0, end + 1);
            if (line.startsWith("LUMEDRA_SUPABASE_URL="))
                m_url = QString::fromUtf8(line.mid(21));
            else if (line.startsWith("LUMEDRA_SUPABASE_ANON_KEY="))
                key = QString::fromUtf8(line.mid(26));
        }
    }
    if (key.isEmpty() || m_url.isEmpty())
        throw std::runtime_error("lumedra-devserver did not start: " + QByteArray(seen + out).toStdString());
    m_anonKey = key;
}

// Does nothing when the server is not running. Otherwise it asks the process to terminate, waits 5
// s, then kills it and waits up to 2 s more.
void DevServerInstance::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

// Requires stop() first. The saved key is put into the environment, and the previous URL's port is
// passed on; a URL without a port gives -1. Coming back on a different URL counts as a failure.
void DevServerInstance::restart()
{
    if (m_process.state() != QProcess::NotRunning)
        throw std::runtime_error("restart: the server is still running");
    const QString previousUrl = m_url;
    QProcessEnvironment processEnv = m_process.processEnvironment();
    processEnv.insert(u"LUMEDRA_DEV_ANON_KEY"_s, m_anonKey);
    m_process.setProcessEnvironment(processEnv);
    launch(m_args + QStringList{u"--port"_s, QString::number(QUrl(previousUrl).port())});
    if (m_url != previousUrl)
        throw std::runtime_error("restart: the server came back on " + m_url.toStdString());
}

DevServerInstance::~DevServerInstance()
{
    // The admin connection is closed and the server stopped before the drop; "with (force)" also
    // ends any connections still open. The fixture file is read again, and every error is
    // swallowed so the destructor cannot throw.
    if (m_admin)
        PQfinish(m_admin);
    stop();
    try {
        const FixtureEnv env = readFixture();
        PGconn *maintenance = connect(conninfo(env, u"postgres"_s));
        PGresult *res = PQexec(maintenance, QByteArray("drop database if exists " + m_database.toUtf8() + " with (force)").constData());
        PQclear(res);
        PQfinish(maintenance);
    } catch (const std::exception &) {
        // The fixture's cleanup removes the whole cluster anyway.
    }
}

QList<QStringList> DevServerInstance::sql(const QString &sql, const QStringList &params)
{
    std::vector<QByteArray> values;
    std::vector<const char *> raw;
    // Both loops are needed: raw is filled only after values is complete, so growth of values
    // cannot move the bytes that raw points to.
    for (const QString &p : params)
        values.push_back(p.toUtf8());
    for (const QByteArray &v : values)
        raw.push_back(v.constData());
    // Every parameter is sent as text with types inferred by the server, and the result is asked
    // for in text format (0).
    PGresult *res = PQexecParams(m_admin, sql.toUtf8().constData(), int(raw.size()), nullptr, raw.data(), nullptr,
                                 nullptr, 0);
    const ExecStatusType status = PQresultStatus(res);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const std::string why = PQresultErrorMessage(res);
        PQclear(res);
        throw std::runtime_error(why);
    }
    QList<QStringList> rows;
    for (int r = 0; r < PQntuples(res); ++r) {
        QStringList row;
        for (int c = 0; c < PQnfields(res); ++c)
            row.append(QString::fromUtf8(PQgetvalue(res, r, c)));
        rows.append(row);
    }
    PQclear(res);
    return rows;
}

std::optional<DevMail> DevServerInstance::lastMail(const QString &recipient, const QString &kind)
{
    // The highest id is taken as the newest mail. The column order matches the DevMail fields, and
    // a NULL link or otp becomes an empty string.
    const auto rows = sql(u"select subject, body, link, otp from devserver.mailbox where recipient = $1 and kind = $2 "
                          "order by id desc limit 1"_s,
                          {recipient, kind});
    if (rows.isEmpty())
        return std::nullopt;
    return DevMail{rows[0][0], rows[0][1], rows[0][2], rows[0][3]};
}

} // namespace lumedra::test
