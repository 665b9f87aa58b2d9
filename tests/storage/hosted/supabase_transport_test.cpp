// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The hosted back end's transport against scripted servers on the loopback address: the
// whole-exchange time-out, the limit on an answer's size, certificates, proxies and the rule that
// a call answered "JWT expired" refreshes only while its token is still the session's.
#include "storage/hosted/supabase_backend.h"

#include "support/await_task.h"
#include "support/ci_skip.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QNetworkProxy>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace lumedra {
namespace {

using test::await;

// Compresses the whole input in a single deflate call with Z_FINISH and returns an empty array if
// setup fails or the stream does not reach its end.
QByteArray gzip(QByteArrayView plain)
{
    z_stream zs{};
    // 16 + window bits: a gzip wrapper, as servers send.
    if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // deflateBound gives the worst-case output size for the whole input, so one Z_FINISH pass fits
    // in this buffer. The buffer is then trimmed to total_out.
    QByteArray out(qsizetype(deflateBound(&zs, uLong(plain.size()))), '\0');
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.data()));
    zs.avail_in = uInt(plain.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    out.truncate(qsizetype(zs.total_out));
    deflateEnd(&zs);
    // Z_STREAM_END means all input was consumed and the gzip trailer was written. Any other result
    // gives an empty array rather than a partial stream.
    return rc == Z_STREAM_END ? out : QByteArray();
}

// Builds a complete HTTP answer. The head holds the status line and headers, each ending in CRLF;
// this appends Content-Length, the blank line and the body. For example, head "HTTP/1.1 200
// OK\r\n" with body "ok" gives "…Content-Length: 2\r\n\r\nok".
QByteArray sized(QByteArrayView head, QByteArrayView body)
{
    return head.toByteArray() + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// ---- A scripted server on the loopback address --------------------------------------------------

/// The parts of one request as the server received it.
struct Received {
    // The first line with its trailing CR trimmed, such as "POST /auth/v1/recover HTTP/1.1".
    QByteArray requestLine;
    // Kept as an ordered list, not a map, so repeated headers keep every value and their order.
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // The index of the connection in accept order, starting at 0. It stays -1 until onData fills
    // it in.
    int connection = -1;

    // Matches header names case-insensitively, as HTTP requires, and returns every value in
    // arrival order. The list is empty when the header is absent.
    QList<QByteArray> valuesOf(QByteArrayView name) const
    {
        QList<QByteArray> out;
        for (const auto &[key, value] : headers) {
            if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0)
                out.append(value);
        }
        return out;
    }
};

struct Reply {
    // Written to the socket exactly as given, so a case controls the status line, the headers and
    // the framing.
    QByteArray bytes;
    bool close = false; ///< close the connection once written
    bool hold = false;  ///< written only by releaseHeld()
    bool never = false; ///< no answer at all
};

// A 200 text/plain answer whose Content-Length matches the body; the default body is "ok".
Reply ok(QByteArrayView body = "ok")
{
    return {sized("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n", body)};
}

/// Answers each complete request with what the case's script says; plain or TLS.
class ScriptedServer final : public QTcpServer
{
public:
    // Listens on the loopback address on a free port. A failure is recorded as a test failure
    // instead of throwing, so the case still runs and reports its own expectations.
    explicit ScriptedServer(std::optional<QSslConfiguration> tls = std::nullopt) : m_tls(std::move(tls))
    {
        if (!listen(QHostAddress::LocalHost))
            ADD_FAILURE() << "cannot listen: " << errorString().toStdString();
    }

    // Called once for each complete request. The default answers ok(); cases replace it before the
    // client sends anything.
    std::function<Reply(const Received &)> script = [](const Received &) { return ok(); };
    // Every parsed request, across all connections, in the order each was completed.
    QList<Received> received;
    // Counts accepted connections and also supplies each connection's index.
    int accepted = 0;
    // Counts disconnects the server did not start, meaning sockets that are not in m_closedHere.
    int closedByClient = 0;

    QByteArray origin(QByteArrayView scheme = "http") const
    {
        return scheme.toByteArray() + "://127.0.0.1:" + QByteArray::number(serverPort());
    }

    /// Closes every connection from this side.
    void closeAll()
    {
        for (QTcpSocket *s : std::as_const(m_sockets)) {
            // The socket is marked before the disconnect, so the disconnected handler does not
            // count this close as the client's.
            m_closedHere.insert(s);
            s->disconnectFromHost();
        }
    }

    void releaseHeld()
    {
        // std::exchange empties m_held first, and the held answers are then written in the order
        // they were held.
        for (const auto &[socket, reply] : std::exchange(m_held, {}))
            answer(socket, reply);
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        // Sockets are children of the server, so they are destroyed with it. The index is read
        // before the increment, so the first connection gets 0.
        QTcpSocket *socket = m_tls ? new QSslSocket(this) : new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        const int index = accepted++;
        m_sockets.append(socket);
        connect(socket, &QIODevice::readyRead, this, [this, socket, index] { onData(socket, index); });
        connect(socket, &QAbstractSocket::disconnected, this, [this, socket] {
            if (!m_closedHere.contains(socket))
                ++closedByClient;
        });
        // Encryption starts only after the signals are connected. On a QSslSocket, readyRead
        // delivers decrypted bytes, so onData parses plain HTTP in both modes.
        if (auto *secure = qobject_cast<QSslSocket *>(socket)) {
            secure->setSslConfiguration(*m_tls);
            secure->startServerEncryption();
        }
    }

private:
    // Adds new bytes to the buffer for this socket and loops, so several pipelined requests in one
    // read are each handled. It returns while the headers or the body are incomplete, and the
    // bytes wait for the next readyRead.
    void onData(QTcpSocket *socket, int index)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        while (true) {
            const qsizetype end = buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            Received r;
            r.connection = index;
            // Splits on LF and trims each line, so CRLF endings leave no stray CR. The first line
            // is the request line; the rest are headers.
            const QList<QByteArray> lines = buffer.first(end).split('\n');
            r.requestLine = lines.front().trimmed();
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                r.headers.emplaceBack(lines[i].first(colon), lines[i].sliced(colon + 1).trimmed());
            }
            const QList<QByteArray> length = r.valuesOf("Content-Length");
            // The total is the header block, plus 4 for the blank line, plus Content-Length (0
            // when absent). With end 100 and Content-Length 20, total is 124 and the body is bytes
            // 104 to 123.
            const qsizetype total = end + 4 + (length.isEmpty() ? 0 : length.front().toLongLong());
            if (buffer.size() < total)
                return;
            r.body = buffer.sliced(end + 4, total - end - 4);
            // Drops the consumed request, so the next loop starts at the following one.
            buffer.remove(0, total);
            received.append(r);
            // A held reply waits for releaseHeld. A "never" reply leaves the request unanswered,
            // so only the client's own time-out can end the call.
            const Reply reply = script(r);
            if (reply.hold)
                m_held.append({socket, reply});
            else if (!reply.never)
                answer(socket, reply);
        }
    }

    void answer(QTcpSocket *socket, const Reply &reply)
    {
        socket->write(reply.bytes);
        // A closing reply is marked as closed here first, so closedByClient does not count it.
        if (reply.close) {
            m_closedHere.insert(socket);
            socket->disconnectFromHost();
        }
    }

    std::optional<QSslConfiguration> m_tls;
    QList<QTcpSocket *> m_sockets;
    QSet<QTcpSocket *> m_closedHere;
    // Unparsed bytes for each socket, kept between readyRead signals.
    QHash<QTcpSocket *, QByteArray> m_buffers;
    // Each held reply is paired with the socket it must go to.
    QList<std::pair<QTcpSocket *, Reply>> m_held;
};

// Points the backend at the scripted server. autoRefresh is off, so no refresh request arrives
// that the script did not cause. The time-out defaults to 20 s.
SupabaseBackend::Options optionsFor(const ScriptedServer &server, std::chrono::milliseconds timeout = 20s)
{
    SupabaseBackend::Options options;
    options.url = QString::fromLatin1(server.origin());
    options.anonKey = u"anon-key"_s;
    options.autoRefresh = false;
    options.requestTimeout = timeout;
    return options;
}

/// The error of a password-reset request, the simplest call that needs no session.
std::optional<BackendError> recoverFailure(SupabaseBackend &backend)
{
    // Returns the BackendError thrown by the reset call, or nullopt on success. Any other
    // exception propagates out of the test.
    try {
        await(backend.resetPasswordForEmail(u"ana@example.pt"_s));
    } catch (const BackendError &e) {
        return e;
    }
    return std::nullopt;
}

TEST(HostedTransport, AServerThatNeverAnswersEndsTheCallAtItsTimeOut)
{
    ScriptedServer server;
    server.script = [](const Received &) {
        Reply silence;
        silence.never = true;
        return silence;
    };
    // A 300 ms time-out, so the call must end long before the 10 s bound checked below.
    SupabaseBackend backend(optionsFor(server, 300ms));
    QElapsedTimer clock;
    clock.start();
    const std::optional<BackendError> failure = recoverFailure(backend);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), u"timeout");
    // Generous: only a call left to the default 30 s would go past this.
    EXPECT_LT(clock.elapsed(), 10000);
}

/// @p size bytes of base64 text from random bytes: it compresses to about three quarters, so a
/// compressed answer can stay under the limit on the wire and pass it once inflated.
QByteArray randomText(qsizetype size)
{
    // Base64 turns 3 bytes into 4 characters, so size*3/4+3 raw bytes always encode to at least
    // size characters. For size 10, 10 raw bytes give 16 characters, and the result is cut to 10.
    QByteArray raw(size * 3 / 4 + 3, Qt::Uninitialized);
    // A fixed seed gives the same text on every run.
    QRandomGenerator gen(7);
    for (char &c : raw)
        c = char(gen.bounded(256));
    return raw.toBase64().left(size);
}

TEST(HostedTransport, AnAnswerPastTheLimitIsRefusedAlsoWhenItArrivesCompressed)
{
    // One MiB past the limit, so the plain answer exceeds it by a clear margin.
    const qsizetype past = SupabaseBackend::kMaxAnswerBytes + 1024 * 1024;
    // The quotes make the text a JSON string, so the answer would parse if it were read whole.
    const QByteArray text = QByteArray('"' + randomText(past) + '"');
    const QByteArray packed = gzip(text);
    // This precondition makes sure the gzip case can only trip the limit after inflation, not on
    // the wire.
    ASSERT_LT(packed.size(), SupabaseBackend::kMaxAnswerBytes);
    struct Case {
        const char *name;
        QByteArray reply;
    };
    const Case cases[] = {
        {"plain", sized("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n", text)},
        {"gzip", sized("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Encoding: gzip\r\n", packed)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh server and backend for each case, so no connection or state carries over between
        // the plain and gzip cases.
        ScriptedServer server;
        const QByteArray bytes = c.reply;
        server.script = [bytes](const Received &) { return Reply{bytes}; };
        SupabaseBackend backend(optionsFor(server));
        const std::optional<BackendError> failure = recoverFailure(backend);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->code(), u"answer_too_large");
        // The error message must name the limit in the form "32 MiB".
        EXPECT_TRUE(failure->message().contains(u"32 MiB"_s)) << failure->message().toStdString();
    }

    // Just under the limit is read whole.
    ScriptedServer server;
    // The wrapper {"x":""} adds 8 bytes, so the body is the limit minus 56 bytes, just under the
    // limit.
    const QByteArray under = sized("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n",
                                   QByteArray("{\"x\":\"" + randomText(SupabaseBackend::kMaxAnswerBytes - 64) + "\"}"));
    server.script = [under](const Received &) { return Reply{under}; };
    SupabaseBackend backend(optionsFor(server));
    EXPECT_FALSE(recoverFailure(backend));
}

// Makes a self-signed EC certificate and key with openssl in a temporary directory and builds the
// server-side TLS configuration from them. It leaves through LUMEDRA_SKIP_OUTSIDE_CI when TLS
// support or the openssl tool is missing.
class HostedTls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QSslSocket::supportsSsl())
            LUMEDRA_SKIP_OUTSIDE_CI("no TLS back end");
        const QString openssl = QStandardPaths::findExecutable(u"openssl"_s);
        if (openssl.isEmpty())
            LUMEDRA_SKIP_OUTSIDE_CI("no openssl tool");
        ASSERT_TRUE(m_dir.isValid());
        QProcess make;
        make.setProcessChannelMode(QProcess::MergedChannels);
        make.start(openssl, {u"req"_s, u"-x509"_s, u"-newkey"_s, u"ec"_s, u"-pkeyopt"_s,
                             u"ec_paramgen_curve:prime256v1"_s, u"-nodes"_s, u"-days"_s, u"2"_s, u"-subj"_s,
                             u"/CN=Lumedra test server"_s, u"-addext"_s, u"subjectAltName=IP:127.0.0.1"_s,
                             u"-keyout"_s, m_dir.filePath(u"key.pem"_s), u"-out"_s, m_dir.filePath(u"cert.pem"_s)});
        ASSERT_TRUE(make.waitForFinished(60000));
        ASSERT_EQ(make.exitCode(), 0) << make.readAll().toStdString();

        const QList<QSslCertificate> certs = QSslCertificate::fromPath(m_dir.filePath(u"cert.pem"_s));
        ASSERT_EQ(certs.size(), 1);
        m_certificate = certs.front();
        QFile keyFile(m_dir.filePath(u"key.pem"_s));
        ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
        const QSslKey key(&keyFile, QSsl::Ec);
        ASSERT_FALSE(key.isNull());
        m_serverSide = QSslConfiguration::defaultConfiguration();
        m_serverSide.setLocalCertificate(m_certificate);
        m_serverSide.setPrivateKey(key);
        // The server does not ask the client for a certificate.
        m_serverSide.setPeerVerifyMode(QSslSocket::VerifyNone);
    }

    QTemporaryDir m_dir;
    QSslCertificate m_certificate;
    QSslConfiguration m_serverSide;
};

TEST_F(HostedTls, AnUntrustedCertificateIsRefused)
{
    // The client has no trust in this self-signed certificate, so the handshake must fail before
    // any request reaches onData.
    ScriptedServer server(m_serverSide);
    SupabaseBackend::Options options = optionsFor(server);
    options.url = QString::fromLatin1(server.origin("https"));
    SupabaseBackend backend(options);
    const std::optional<BackendError> failure = recoverFailure(backend);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), u"network_error");
    // Checks that no request bytes got through, not just that the call failed.
    EXPECT_TRUE(server.received.isEmpty());
}

// ---- Proxies ------------------------------------------------------------------------------------

TEST(HostedTransport, TheHostedBackEndGoesThroughAConfiguredProxy)
{
    // The scripted server plays the proxy: a call to the project must reach it in a proxy's form
    // (the whole address on the request line), not go to the project's own name.
    ScriptedServer proxy;
    proxy.script = [](const Received &r) {
        // A client talking to a proxy puts the absolute URI on the request line. A ".invalid" name
        // is reserved and never resolves, so a direct connection could not succeed.
        const bool asProxy = r.requestLine.startsWith("POST http://project.invalid/auth/v1/recover");
        return Reply{sized(asProxy ? "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                   : "HTTP/1.1 400 Bad Request\r\nContent-Type: application/json\r\n",
                           asProxy ? "{}" : R"({"msg":"not the proxy's form"})")};
    };
    // The application-wide proxy is saved and restored before any expectation runs, so a failing
    // check cannot leave other tests going through this proxy.
    const QNetworkProxy before = QNetworkProxy::applicationProxy();
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, u"127.0.0.1"_s, proxy.serverPort()));
    SupabaseBackend::Options options;
    options.url = u"http://project.invalid"_s;
    options.anonKey = u"anon-key"_s;
    SupabaseBackend backend(options);
    std::optional<BackendError> failure;
    try {
        await(backend.resetPasswordForEmail(u"ana@example.pt"_s));
    } catch (const BackendError &e) {
        failure = e;
    }
    QNetworkProxy::setApplicationProxy(before);

    EXPECT_FALSE(failure) << failure->message().toStdString();
    ASSERT_EQ(proxy.received.size(), 1);
    // The apikey header must reach the proxy unchanged.
    EXPECT_EQ(proxy.received[0].valuesOf("apikey"), QList<QByteArray>{"anon-key"});
    EXPECT_TRUE(proxy.received[0].body.contains("ana@example.pt"));
}

// ---- Token refresh ------------------------------------------------------------------------------

TEST(HostedTransport, ACallAnsweredExpiredAfterAnotherCallRefreshedTakesTheNewTokenWithoutRefreshingAgain)
{
    // Two calls leave with the same token. The first is answered "JWT expired" and refreshes; the
    // second's answer is held until that refresh is over. A second refresh would spend a token the
    // first has already replaced.
    ScriptedServer server;
    // Counts refresh requests. The new tokens are numbered by it: the first refresh issues "new1"
    // and "r2".
    int refreshes = 0;
    bool firstStaleAnswered = false;
    const auto session = [](const QByteArray &access, const QByteArray &refresh) {
        const QByteArray body = R"({"access_token":")" + access + R"(","refresh_token":")" + refresh
                                + R"(","token_type":"bearer","expires_in":3600,"user":{"id":"u1"}})";
        return Reply{sized("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n", body)};
    };
    server.script = [&](const Received &r) {
        if (r.requestLine.startsWith("POST /auth/v1/token?grant_type=password"))
            return session("old", "r1");
        if (r.requestLine.startsWith("POST /auth/v1/token?grant_type=refresh_token")) {
            ++refreshes;
            return session("new" + QByteArray::number(refreshes), "r" + QByteArray::number(refreshes + 1));
        }
        // Every data call carrying the old token is answered "JWT expired".
        if (r.valuesOf("Authorization") == QList<QByteArray>{"Bearer old"}) {
            Reply expired{sized("HTTP/1.1 401 Unauthorized\r\nContent-Type: application/json\r\n",
                                R"({"code":"PGRST303","message":"JWT expired"})")};
            // std::exchange returns the previous flag. It is false for the first stale call, which
            // is answered at once, and true for every later one, which is held.
            expired.hold = std::exchange(firstStaleAnswered, true);
            return expired;
        }
        // Data calls carrying a refreshed token get an empty result.
        return Reply{sized("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n", "[]")};
    };
    SupabaseBackend::Options options;
    options.url = QString::fromLatin1(server.origin());
    options.anonKey = u"anon-key"_s;
    options.autoRefresh = false;
    SupabaseBackend backend(options);
    await(backend.signInWithPassword(u"ana@example.pt"_s, u"segredo1"_s));

    auto a = backend.from(u"clientes"_s).select(u"id"_s).execute();
    auto b = backend.from(u"clientes"_s).select(u"nome"_s).execute();
    // Exactly one request with "new1" means the first call has refreshed and retried. Only then is
    // the second call's stale answer released.
    const auto retriedWithNew = [&] {
        return std::ranges::count_if(server.received, [](const Received &r) {
                   return r.valuesOf("Authorization") == QList<QByteArray>{"Bearer new1"};
               }) == 1;
    };
    QElapsedTimer waited;
    waited.start();
    // Pumps events, waiting at most 50 ms at a time, for up to 10 s in total.
    while (!retriedWithNew() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_TRUE(retriedWithNew());
    // The second call now receives "JWT expired" for a token the session has already replaced. It
    // must retry with "new1" without a second refresh.
    server.releaseHeld();
    EXPECT_EQ(await(std::move(a)), Json::array());
    EXPECT_EQ(await(std::move(b)), Json::array());
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(backend.currentSession()->accessToken, u"new1");
}

TEST(HostedTransport, CallsThatWaitForARefusedRefreshGetItsErrorAndTheSessionEnds)
{
    // Both calls are answered "JWT expired"; the refresh they share is refused. Each call gets the
    // refusal, only one refresh is asked, and the user is signed out.
    ScriptedServer server;
    int refreshes = 0;
    server.script = [&](const Received &r) {
        if (r.requestLine.startsWith("POST /auth/v1/token?grant_type=password"))
            return Reply{sized("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n",
                               R"({"access_token":"old","refresh_token":"r1","token_type":"bearer",)"
                               R"("expires_in":3600,"user":{"id":"u1"}})")};
        if (r.requestLine.startsWith("POST /auth/v1/token?grant_type=refresh_token")) {
            ++refreshes;
            Reply refused{sized("HTTP/1.1 400 Bad Request\r\nContent-Type: application/json\r\n",
                                R"({"error":"invalid_grant","error_description":"Invalid Refresh Token"})")};
            // Held, so both stale calls are waiting on this one refresh before its refusal
            // arrives.
            refused.hold = true;
            return refused;
        }
        return Reply{sized("HTTP/1.1 401 Unauthorized\r\nContent-Type: application/json\r\n",
                           R"({"code":"PGRST303","message":"JWT expired"})")};
    };
    SupabaseBackend backend(optionsFor(server));
    await(backend.signInWithPassword(u"ana@example.pt"_s, u"segredo1"_s));

    auto a = backend.from(u"clientes"_s).select(u"id"_s).execute();
    auto b = backend.from(u"clientes"_s).select(u"nome"_s).execute();
    QElapsedTimer waited;
    waited.start();
    const auto staleCalls = [&] {
        return std::ranges::count_if(server.received, [](const Received &r) {
            return r.requestLine.startsWith("GET /rest/v1/clientes");
        });
    };
    // Waits until the refresh has been asked and both data calls have reached the server.
    while ((refreshes < 1 || staleCalls() < 2) && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_EQ(staleCalls(), 2);
    server.releaseHeld();
    // Each call must throw the refresh's 400, not the 401 it was first answered with.
    for (auto *call : {&a, &b}) {
        try {
            await(std::move(*call));
            ADD_FAILURE() << "the call succeeded";
        } catch (const BackendError &e) {
            EXPECT_EQ(e.httpStatus(), 400);
        }
    }
    EXPECT_EQ(refreshes, 1);
    // The refused refresh leaves no session.
    EXPECT_FALSE(backend.currentSession());
}

} // namespace
} // namespace lumedra
