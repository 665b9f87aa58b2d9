// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// lumedra-devserver: the hosted protocol on loopback over a real PostgreSQL, for tests and
// development. Never a product back end.
#include "dev_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcessEnvironment>

#include <csignal>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;
using namespace lumedra;
using namespace lumedra::devserver;

namespace {

// Reads a whole file, here always a Qt resource path (":/..."). A missing file throws, and the try
// block in main turns that into exit code 1.
QByteArray resource(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing resource " + path.toStdString());
    return f.readAll();
}

/// The auth shim, then the project's migrations in name order, once per database.
void install(PgConnection &admin)
{
    PgTransaction tx(admin);
    // The lock is transaction-scoped, so commit releases it. It is held only while the schema
    // check runs, not while the scripts below run.
    admin.exec("select pg_advisory_xact_lock(7305521)");
    // to_regnamespace yields SQL NULL when no schema named devserver exists. A non-null value is
    // taken to mean the scripts already ran against this database, so they are skipped.
    const bool installed = !admin.exec("select to_regnamespace('devserver')").isNull(0, 0);
    tx.commit();
    if (installed)
        return;
    admin.execScript(resource(u":/devserver/sql/auth_shim.sql"_s));
    // QDir::Name sorts by file name, so migrations run in lexical order: "0001_a.sql" runs before
    // "0002_b.sql". A script that fails throws out of execScript, and the scripts after it do not
    // run.
    QStringList migrations = QDir(u":/migrations"_s).entryList(QDir::Files, QDir::Name);
    for (const QString &name : migrations)
        admin.execScript(resource(u":/migrations/"_s + name));
}

// Installed below for SIGINT and SIGTERM. It makes app.exec() return, so main leaves normally and
// the connection objects are destroyed.
void quit(int) { QCoreApplication::quit(); }

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"lumedra-devserver"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Local stand-in of the hosted back end (tests and development only)."_s);
    parser.addHelpOption();
    const QCommandLineOption pgOpt(u"pg"_s, u"PostgreSQL connection of the administering role (default: $LUMEDRA_DEV_PG)."_s, u"conninfo"_s);
    const QCommandLineOption listenOpt(u"listen"_s, u"Loopback address to listen on."_s, u"address"_s, u"127.0.0.1"_s);
    const QCommandLineOption portOpt(u"port"_s, u"Port (0: any free port)."_s, u"port"_s, u"0"_s);
    const QCommandLineOption lifetimeOpt(u"token-lifetime"_s, u"Access token lifetime in seconds."_s, u"seconds"_s, u"3600"_s);
    const QCommandLineOption confirmOpt(u"auto-confirm"_s, u"Sign-up answers with a session; no confirmation e-mail."_s);
    const QCommandLineOption frequencyOpt(u"email-frequency"_s, u"Seconds between two e-mails of a kind to a user."_s, u"seconds"_s, u"60"_s);
    const QCommandLineOption siteOpt(u"site-url"_s, u"Where e-mail links lead without an accepted redirect."_s, u"url"_s);
    const QCommandLineOption allowOpt(u"redirect-allow"_s, u"Accepted redirect prefix (repeatable); loopback is always accepted."_s, u"prefix"_s);
    parser.addOptions({pgOpt, listenOpt, portOpt, lifetimeOpt, confirmOpt, frequencyOpt, siteOpt, allowOpt});
    parser.process(app);

    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // --pg wins over the environment variable. If neither is set, the value is empty and the
    // program exits with 2 before touching any database.
    const QByteArray conninfo = (parser.isSet(pgOpt) ? parser.value(pgOpt) : env.value(u"LUMEDRA_DEV_PG"_s)).toUtf8();
    if (conninfo.isEmpty()) {
        std::fprintf(stderr, "lumedra-devserver: no database (--pg or LUMEDRA_DEV_PG)\n");
        return 2;
    }
    // An unparseable address such as "localhost" gives a null QHostAddress, which is not loopback,
    // so it is refused here as well.
    const QHostAddress address(parser.value(listenOpt));
    if (!address.isLoopback()) {
        std::fprintf(stderr, "lumedra-devserver: refusing to listen on a non-loopback address\n");
        return 2;
    }

    DevSettings settings;
    // The signing key comes from the environment (never the command line, which others can
    // read) or is made fresh for this run.
    settings.jwtSecret = env.value(u"LUMEDRA_DEV_JWT_SECRET"_s).toUtf8();
    if (settings.jwtSecret.isEmpty())
        settings.jwtSecret = randomToken(32);
    // toInt gives 0 for text that is not a number. The clamp then makes the lifetime at least 1
    // second: "--token-lifetime abc" becomes 1. The e-mail spacing is only clamped at 0, so a
    // negative value becomes 0.
    settings.tokenLifetime = std::max(1, parser.value(lifetimeOpt).toInt());
    settings.autoConfirm = parser.isSet(confirmOpt);
    settings.emailFrequency = std::max(0, parser.value(frequencyOpt).toInt());
    settings.redirectAllow = parser.values(allowOpt);

    try {
        PgConnection admin(conninfo);
        install(admin);
        // The REST side acts as the switching role for the whole connection; every request then
        // narrows it to anon or authenticated inside its transaction.
        PgConnection rest(conninfo);
        // These statements are stored and run again after every reconnect, so a new session gets
        // back the role and the LISTEN. The LISTEN on pgrst is what RestApi::handle polls through
        // takeNotifications to reload its schema cache.
        rest.setSessionSetup({"set session authorization authenticator", "listen pgrst"});

        const qint64 now = QDateTime::currentSecsSinceEpoch();
        // A restarted server keeps the project key its clients already hold (given with the
        // same signing key); otherwise a fresh one is made.
        const QByteArray givenKey = env.value(u"LUMEDRA_DEV_ANON_KEY"_s).toUtf8();
        if (!givenKey.isEmpty()) {
            // The key must pass signature and expiry checks under this run's secret. A key signed
            // with another secret fails, and so does any given key when the secret was generated
            // randomly above; both cases exit with 2.
            const Jwt::Verified checked = Jwt(settings.jwtSecret).verify(givenKey, now);
            if (checked.check != Jwt::Check::valid || checked.claims.value("role", "") != "anon") {
                std::fprintf(stderr, "lumedra-devserver: LUMEDRA_DEV_ANON_KEY is not an anon key of this signing key\n");
                return 2;
            }
            settings.anonKey = givenKey;
        } else {
            // The expiry is ten years ahead: 10 * 365 * 24 * 3600 = 315,360,000 seconds after now.
            // The LL suffix keeps the product in 64 bits.
            settings.anonKey = Jwt(settings.jwtSecret)
                                   .sign(Json{{"iss", "supabase"}, {"ref", "lumedra-dev"}, {"role", "anon"},
                                              {"iat", now}, {"exp", now + 10LL * 365 * 24 * 3600}});
        }

        DevServer server(settings, admin, rest);
        // Runs after install(), so tables created by the migrations are in the cache before the
        // first request arrives.
        server.rest().loadSchema();
        // Port 0 asks the system for any free port. A returned 0 means listening failed.
        const quint16 port = server.listenPromptly(address, quint16(parser.value(portOpt).toUInt()));
        if (port == 0) {
            std::fprintf(stderr, "lumedra-devserver: cannot listen on %s:%s\n",
                         qPrintable(parser.value(listenOpt)), qPrintable(parser.value(portOpt)));
            return 1;
        }
        const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
                                 ? u"["_s + address.toString() + u"]"_s
                                 : address.toString();
        settings.externalUrl = u"http://%1:%2"_s.arg(host).arg(port);
        settings.siteUrl = parser.isSet(siteOpt) ? parser.value(siteOpt) : settings.externalUrl + u"/"_s;

        std::signal(SIGINT, quit);
        std::signal(SIGTERM, quit);
        std::printf("lumedra-devserver: serving on %s (token lifetime %d s%s)\n", qPrintable(settings.externalUrl),
                    settings.tokenLifetime, settings.autoConfirm ? ", auto-confirm" : "");
        // These two KEY=VALUE lines let a parent process read the URL and anon key from stdout.
        // The flush pushes them out before the event loop blocks, which matters when stdout is a
        // pipe.
        std::printf("LUMEDRA_SUPABASE_URL=%s\n", qPrintable(settings.externalUrl));
        std::printf("LUMEDRA_SUPABASE_ANON_KEY=%s\n", settings.anonKey.constData());
        std::fflush(stdout);
        return app.exec();
    } catch (const std::exception &e) {
        // Exceptions thrown while installing, connecting or loading the schema all end here with
        // exit code 1.
        std::fprintf(stderr, "lumedra-devserver: %s\n", e.what());
        return 1;
    }
}
