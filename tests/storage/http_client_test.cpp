// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The hosted back end's own HTTP/1.1 client: the answer reader on bytes alone, the client against
// scripted servers on the loopback address, plain and over TLS.
#include "storage/http_client.h"
#include "storage/http_response_reader.h"
#include "storage/supabase_backend.h"

#include "support/await_task.h"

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
#include <QTest>
#include <QTimer>

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace lumedra {
namespace {

using test::await;

// Compresses at best compression with a gzip header and trailer in a single deflate call. An empty
// array means initialisation failed or the stream did not reach its end.
QByteArray gzip(QByteArrayView plain)
{
    z_stream zs{};
    // 16 + window bits: a gzip wrapper, as servers send.
    if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // deflateBound is an upper bound for the whole output, so one Z_FINISH call has room to end
    // the stream; truncate then drops the unused tail.
    QByteArray out(qsizetype(deflateBound(&zs, uLong(plain.size()))), '\0');
    // zlib's next_in is non-const, but deflate only reads from it.
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.data()));
    zs.avail_in = uInt(plain.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    out.truncate(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return rc == Z_STREAM_END ? out : QByteArray();
}

// The head must already end in CRLF. For the body "ok" this appends "Content-Length: 2", the blank
// line, then "ok".
QByteArray sized(QByteArrayView head, QByteArrayView body)
{
    return head.toByteArray() + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Chunk sizes are written in hex without leading zeros: a 26-byte chunk becomes "1a". The
// zero-size last chunk and an empty trailer section close the body. An empty chunk in the list
// would be read as that last chunk and end the body early.
QByteArray chunked(QByteArrayView head, QList<QByteArrayView> chunks)
{
    QByteArray out = head.toByteArray() + "Transfer-Encoding: chunked\r\n\r\n";
    for (QByteArrayView chunk : chunks)
        out += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    return out + "0\r\n\r\n";
}

// ---- The reader ---------------------------------------------------------------------------------

struct ReaderCase {
    const char *name = "";
    QByteArray bytes{};
    bool head = false;   ///< the answer to a HEAD
    bool closes = false; ///< the server closes the connection after the bytes
    int status = 0;      ///< 0: the answer is refused
    QByteArray body{};
    // Checked only for accepted answers; every refused answer is required not to keep the
    // connection.
    bool keepsAlive = true;
    const char *error = ""; ///< in the refusal's text
    // Null skips the header check. Otherwise the name is looked up in lower case and its value is
    // compared with headerValue.
    const char *header = nullptr;
    const char *headerValue = "";
};

/// What a reader made of its bytes, for comparing one way of feeding them with another.
std::string outcome(const HttpResponseReader &r)
{
    // Sums up the reader's state in one string so that two ways of feeding the same bytes can be
    // compared by equality. For a complete answer it holds the status, the keep-alive choice, the
    // body length, a hash of the body and its first 40 bytes, so any change in the body shows.
    std::ostringstream out;
    if (r.hasFailed())
        out << "failed: " << r.error().toStdString();
    else if (!r.isComplete())
        out << "incomplete";
    else
        out << r.status() << (r.keepsAlive() ? " kept " : " closed ") << r.body().size() << " bytes, hash "
            << qHash(r.body()) << ": " << r.body().first(std::min<qsizetype>(r.body().size(), 40)).toStdString();
    return out.str();
}

/// Feeds @p c's bytes in the given pieces, then the close; returns the outcome or why it is wrong.
std::string fed(const ReaderCase &c, const QList<QByteArrayView> &pieces)
{
    // Each call gets a fresh reader, so no state carries over from one split to the next.
    HttpResponseReader reader(c.head);
    for (QByteArrayView piece : pieces)
        reader.feed(piece);
    if (c.closes) {
        // Nothing in these bytes says the answer ends: only the close can.
        if (reader.isComplete() || reader.hasFailed())
            return "settled before the close: " + outcome(reader);
        // Only reached once the bytes have left the reader undecided, which is what these cases
        // require of the close.
        reader.closed();
    }
    return outcome(reader);
}

// Accepted cases set a status, while refused ones leave it 0 and name a fragment of the error
// text.
QList<ReaderCase> readerCases()
{
    const QByteArray json = R"([{"id":1,"nome":"Silva, Lda","nif":"123456789"}])";
    const QByteArray zipped = gzip(json);
    // Each repeat is 26 bytes, so this is 1,040,000 bytes that gzip shrinks far below that.
    const QByteArray large = QByteArray("linha de teste 0123456789 ").repeated(40000);
    QByteArray damaged = zipped;
    // XOR with 0x55 changes the byte whatever its value, so the stored checksum can no longer
    // match.
    damaged[damaged.size() - 6] = char(damaged.at(damaged.size() - 6) ^ 0x55); // in the CRC
    // Filler headers are added until the head just passes kMaxHeadBytes, then the head is ended
    // with a valid length, so size is the only fault.
    QByteArray oversized = "HTTP/1.1 200 OK\r\n";
    for (int i = 0; oversized.size() <= HttpResponseReader::kMaxHeadBytes; ++i)
        oversized += "X-Filler-" + QByteArray::number(i) + ": 0123456789abcdef0123456789\r\n";
    oversized += "Content-Length: 0\r\n\r\n";

    // "chunks with extensions and trailers": "00A" is ten in hex with leading zeros, so ",
    // world!!!" joins "hello" for 15 bytes. The extensions and the trailer are skipped. "interim
    // answers first": the 100 and 103 answers are passed over. Headers then come only from the
    // final 200, so "Link" reads as empty. "bytes after the answer" must fail rather than keep the
    // second answer for later.
    return {
        {.name = "sized body",
         .bytes = sized("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n", json),
         .status = 200, .body = json, .header = "Content-Type", .headerValue = "application/json"},
        {.name = "no reason phrase", .bytes = "HTTP/1.1 404\r\nContent-Length: 0\r\n\r\n", .status = 404},
        {.name = "chunks with extensions and trailers",
         .bytes = "HTTP/1.1 201 Created\r\nTransfer-Encoding: chunked\r\n\r\n"
                  "5;name=value\r\nhello\r\n00A ; q=\"x\"\r\n, world!!!\r\n0\r\nX-Checksum: abc\r\n\r\n",
         .status = 201, .body = "hello, world!!!"},
        {.name = "body until the close", .bytes = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nall of it",
         .closes = true, .status = 200, .body = "all of it", .keepsAlive = false},
        {.name = "interim answers first",
         .bytes = "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </a.css>\r\n\r\n"
                  "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
         .status = 200, .body = "ok", .header = "Link", .headerValue = ""},
        {.name = "204 has no body", .bytes = "HTTP/1.1 204 No Content\r\nDate: Mon, 05 Jan 2026 10:00:00 GMT\r\n\r\n",
         .status = 204},
        {.name = "304 has no body despite its length",
         .bytes = "HTTP/1.1 304 Not Modified\r\nContent-Length: 120\r\n\r\n", .status = 304},
        {.name = "HEAD has no body despite its length", .bytes = "HTTP/1.1 200 OK\r\nContent-Length: 1234\r\n\r\n",
         .head = true, .status = 200},
        {.name = "header names in any case",
         .bytes = "HTTP/1.1 200 OK\r\ncontent-TYPE: text/csv\r\nCONNECTION: Close\r\ncontent-length: 2\r\n\r\nok",
         .status = 200, .body = "ok", .keepsAlive = false, .header = "Content-Type", .headerValue = "text/csv"},
        {.name = "close among other connection options",
         .bytes = "HTTP/1.1 200 OK\r\nConnection: upgrade , close\r\nContent-Length: 0\r\n\r\n", .status = 200,
         .keepsAlive = false},
        {.name = "HTTP/1.0 closes by default", .bytes = "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok",
         .status = 200, .body = "ok", .keepsAlive = false},
        {.name = "HTTP/1.0 kept when asked",
         .bytes = "HTTP/1.0 200 OK\r\nConnection: Keep-Alive\r\nContent-Length: 2\r\n\r\nok", .status = 200,
         .body = "ok"},
        {.name = "gzip, sized", .bytes = sized("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n", zipped),
         .status = 200, .body = json},
        {.name = "gzip, chunked",
         .bytes = chunked("HTTP/1.1 200 OK\r\nContent-Encoding: GZIP\r\n", {zipped.first(7), zipped.sliced(7)}),
         .status = 200, .body = json},
        {.name = "gzip, two members",
         .bytes = sized("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n", QByteArray(gzip("um ") + gzip("dois"))),
         .status = 200, .body = "um dois"},
        {.name = "gzip, far larger inflated",
         .bytes = sized("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n", gzip(large)), .status = 200, .body = large},

        {.name = "not HTTP", .bytes = "SSH-2.0-OpenSSH_9.2p1\r\n", .error = "not HTTP"},
        {.name = "another HTTP version", .bytes = "HTTP/2 200\r\n\r\n", .error = "not HTTP"},
        {.name = "status of four digits", .bytes = "HTTP/1.1 2000 OK\r\n\r\n", .error = "not HTTP"},
        {.name = "malformed chunk size",
         .bytes = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n0\r\n\r\n", .error = "chunk"},
        {.name = "chunk longer than its size",
         .bytes = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello!\r\n0\r\n\r\n", .error = "chunk"},
        {.name = "invalid length", .bytes = "HTTP/1.1 200 OK\r\nContent-Length: 12abc\r\n\r\n", .error = "length"},
        {.name = "negative length", .bytes = "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", .error = "length"},
        {.name = "oversized head", .bytes = oversized, .error = "oversized"},
        {.name = "closed mid-body", .bytes = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nshort", .closes = true,
         .error = "middle"},
        {.name = "closed mid-chunks", .bytes = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n",
         .closes = true, .error = "middle"},
        {.name = "closed mid-head", .bytes = "HTTP/1.1 200 OK\r\nContent-Le", .closes = true, .error = "middle"},
        {.name = "closed before any byte", .bytes = "", .closes = true, .error = "without answering"},
        {.name = "bytes after the answer",
         .bytes = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nokHTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n",
         .error = "more than one"},
        {.name = "damaged gzip", .bytes = sized("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n", damaged),
         .error = "damaged"},
        {.name = "cut gzip",
         .bytes = sized("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n", zipped.first(zipped.size() - 9)),
         .error = "damaged"},
        {.name = "endless trailer line",
         .bytes = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\nX-Trailer: "
                  + QByteArray(HttpResponseReader::kMaxHeadBytes, 'a'),
         .error = "oversized"},
        {.name = "unknown encoding",
         .bytes = sized("HTTP/1.1 200 OK\r\nContent-Encoding: br\r\n", "\x0b\x02\x80ok\x03"),
         .error = "unknown encoding"},
    };
}

// The assertion below checks that the compressed size times kInflateRatio stays under the inflated
// size. That way the fixture really passes the ratio the reader is meant to refuse.
TEST(HttpResponseReader, RefusesACompressedAnswerThatExpandsTooFar)
{
    // A few kilobytes that inflate to many megabytes: no answer of ours is like that.
    const QByteArray zeros(kInflateFreeBytes + 1024 * 1024, '\0');
    const QByteArray bomb = gzip(zeros);
    ASSERT_LT(bomb.size() * kInflateRatio, zeros.size());
    HttpResponseReader reader;
    reader.feed(sized("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n", bomb));
    ASSERT_TRUE(reader.hasFailed()) << outcome(reader);
    EXPECT_TRUE(reader.error().contains(u"expands too far"_s)) << reader.error().toStdString();

    // Past the same size, a body that compresses as JSON does is read.
    QByteArray text;
    for (int i = 0; text.size() <= kInflateFreeBytes; ++i)
        text += R"({"id":")" + QByteArray::number(i * 7919 % 1000003) + R"(","nome":"Cliente )" + QByteArray::number(i) + "\"},";
    QString error;
    EXPECT_EQ(gunzip(gzip(text), &error), text);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
}

// Each case is first fed whole and checked against its expectations. Its outcome string then
// becomes the reference for byte-by-byte feeding and for two-piece splits.
TEST(HttpResponseReader, ReadsAnswersAndRefusesBrokenOnesHoweverTheBytesArrive)
{
    for (const ReaderCase &c : readerCases()) {
        SCOPED_TRACE(c.name);
        HttpResponseReader whole(c.head);
        whole.feed(c.bytes);
        if (c.closes)
            whole.closed();
        if (c.status != 0) {
            ASSERT_TRUE(whole.isComplete()) << outcome(whole);
            EXPECT_EQ(whole.status(), c.status);
            EXPECT_EQ(whole.body(), c.body);
            EXPECT_EQ(whole.keepsAlive(), c.keepsAlive);
            if (c.header) {
                // Header names are looked up in lower case whatever case the server used.
                EXPECT_EQ(whole.header(QByteArray(c.header).toLower()), c.headerValue);
            }
        } else {
            ASSERT_TRUE(whole.hasFailed()) << outcome(whole);
            EXPECT_TRUE(whole.error().contains(QLatin1StringView(c.error))) << whole.error().toStdString();
            // A refused answer never leaves the connection for reuse.
            EXPECT_FALSE(whole.keepsAlive());
        }

        // The same outcome from every split into two pieces and from single bytes.
        const std::string expected = outcome(whole);
        const QByteArrayView bytes = c.bytes;
        QList<QByteArrayView> single;
        for (qsizetype i = 0; i < bytes.size(); ++i)
            single.append(bytes.sliced(i, 1));
        EXPECT_EQ(fed(c, single), expected) << "fed byte by byte";
        // Large inputs: splits spread over the whole, not every one.
        const qsizetype step = bytes.size() > 2048 ? bytes.size() / 512 + 1 : 1;
        // at runs up to the size inclusive, so an empty first piece and an empty second piece are
        // both tried. The loop stops at the first mismatch to keep the log short.
        for (qsizetype at = 0; at <= bytes.size(); at += step) {
            const std::string got = fed(c, {bytes.first(at), bytes.sliced(at)});
            if (got != expected) {
                ADD_FAILURE() << "split at " << at << ": " << got << "\n  expected: " << expected;
                break;
            }
        }
    }
}

// hasStarted tells a close before any byte apart from a close after some answer. An interim 100
// counts as started even though no final answer came.
TEST(HttpResponseReader, OnlyAFailureBeforeAnyByteLeavesTheExchangeUnstarted)
{
    HttpResponseReader silent;
    silent.closed();
    EXPECT_TRUE(silent.hasFailed());
    EXPECT_FALSE(silent.hasStarted());

    HttpResponseReader interim;
    interim.feed("HTTP/1.1 100 Continue\r\n\r\n");
    interim.closed();
    EXPECT_TRUE(interim.hasFailed());
    EXPECT_TRUE(interim.hasStarted());
}

// ---- A scripted server on the loopback address --------------------------------------------------

/// The parts of one request as the server received it.
struct Received {
    QByteArray requestLine;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int connection = -1;

    // Matches names without regard to case and returns every value, so a duplicated header shows
    // up as two entries.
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

// Lets each request be answered at once, held, answered and then closed, or left unanswered.
struct Reply {
    QByteArray bytes;
    bool close = false; ///< close the connection once written
    bool hold = false;  ///< written only by releaseHeld()
    bool never = false; ///< no answer at all
};

// A complete sized 200 answer in text/plain.
Reply ok(QByteArrayView body = "ok")
{
    return {sized("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n", body)};
}

/// Answers each complete request with what the case's script says; plain or TLS.
class ScriptedServer final : public QTcpServer
{
public:
    // Listens on the loopback address at a port the system picks. A failure to listen is recorded
    // as a test failure, but the object is still built.
    explicit ScriptedServer(std::optional<QSslConfiguration> tls = std::nullopt) : m_tls(std::move(tls))
    {
        if (!listen(QHostAddress::LocalHost))
            ADD_FAILURE() << "cannot listen: " << errorString().toStdString();
    }

    // Called once per complete request. It returns ok() unless a test replaces it.
    std::function<Reply(const Received &)> script = [](const Received &) { return ok(); };
    QList<Received> received;
    // Also the next connection index, so the first socket is 0.
    int accepted = 0;
    // Only disconnects this side did not start are counted, which is how a test sees the client
    // dropping connections.
    int closedByClient = 0;

    QByteArray origin(QByteArrayView scheme = "http") const
    {
        return scheme.toByteArray() + "://127.0.0.1:" + QByteArray::number(serverPort());
    }

    /// Closes every connection from this side.
    void closeAll()
    {
        for (QTcpSocket *s : std::as_const(m_sockets)) {
            m_closedHere.insert(s);
            s->disconnectFromHost();
        }
    }

    // std::exchange empties the held list before answering, so each held reply is written once and
    // later holds start from an empty list.
    void releaseHeld()
    {
        for (const auto &[socket, reply] : std::exchange(m_held, {}))
            answer(socket, reply);
    }

protected:
    // The signal handlers are connected before TLS starts. For a QSslSocket, readyRead delivers
    // the decrypted bytes.
    void incomingConnection(qintptr descriptor) override
    {
        QTcpSocket *socket = m_tls ? new QSslSocket(this) : new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        const int index = accepted++;
        m_sockets.append(socket);
        connect(socket, &QIODevice::readyRead, this, [this, socket, index] { onData(socket, index); });
        connect(socket, &QAbstractSocket::disconnected, this, [this, socket] {
            if (!m_closedHere.contains(socket))
                ++closedByClient;
        });
        if (auto *secure = qobject_cast<QSslSocket *>(socket)) {
            secure->setSslConfiguration(*m_tls);
            secure->startServerEncryption();
        }
    }

private:
    // Bytes build up per socket until a full head and its Content-Length body are in. The loop
    // then parses each complete request, so several requests in one read are all handled. A
    // request without Content-Length is taken to have an empty body.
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
            // Splitting on '\n' and trimming copes with CRLF line ends.
            const QList<QByteArray> lines = buffer.first(end).split('\n');
            r.requestLine = lines.front().trimmed();
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                r.headers.emplaceBack(lines[i].first(colon), lines[i].sliced(colon + 1).trimmed());
            }
            const QList<QByteArray> length = r.valuesOf("Content-Length");
            // The head's end, plus 4 for the blank line, plus the body length. A head of 40 bytes
            // and a length of 5 give 49.
            const qsizetype total = end + 4 + (length.isEmpty() ? 0 : length.front().toLongLong());
            if (buffer.size() < total)
                return;
            r.body = buffer.sliced(end + 4, total - end - 4);
            buffer.remove(0, total);
            received.append(r);
            // Held replies wait in m_held, and a never reply writes nothing, leaving the client
            // waiting.
            const Reply reply = script(r);
            if (reply.hold)
                m_held.append({socket, reply});
            else if (!reply.never)
                answer(socket, reply);
        }
    }

    // disconnectFromHost lets bytes already written go out before the socket closes.
    void answer(QTcpSocket *socket, const Reply &reply)
    {
        socket->write(reply.bytes);
        if (reply.close) {
            m_closedHere.insert(socket);
            socket->disconnectFromHost();
        }
    }

    std::optional<QSslConfiguration> m_tls;
    QList<QTcpSocket *> m_sockets;
    // Sockets this side closed, kept apart from closes by the client.
    QSet<QTcpSocket *> m_closedHere;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    // Held replies with their sockets, in the order the requests came in.
    QList<std::pair<QTcpSocket *, Reply>> m_held;
};

// StrictMode takes the target as already encoded, so escapes reach the request line as written.
HttpRequest get(const ScriptedServer &server, QByteArrayView target, std::chrono::milliseconds timeout = 20s)
{
    HttpRequest request;
    request.verb = "GET";
    request.url = QUrl::fromEncoded(server.origin() + target.toByteArray(), QUrl::StrictMode);
    request.timeout = timeout;
    return request;
}

// ---- The client ---------------------------------------------------------------------------------

TEST(HttpClient, SendsOneCompleteRequestAndReadsTheAnswer)
{
    ScriptedServer server;
    server.script = [](const Received &) {
        return Reply{sized("HTTP/1.1 201 Created\r\nContent-Type: application/json\r\n", R"([{"id":7}])")};
    };
    HttpClient client;
    HttpRequest request;
    request.verb = "POST";
    // The %2B and %20 escapes must reach the request line exactly as given, neither decoded nor
    // encoded again.
    request.url = QUrl::fromEncoded(server.origin() + "/rest/v1/clientes?select=id,nome&nome=eq.a%2Bb%20c",
                                    QUrl::StrictMode);
    request.headers = {{"Authorization", "Bearer abc.def"}, {"Content-Type", "application/json"}};
    request.body = R"({"nome":"a+b c"})";

    const HttpResponse answer = await(client.send(request));
    EXPECT_EQ(answer.status, 201) << answer.error.toStdString();
    EXPECT_EQ(answer.body, R"([{"id":7}])");
    EXPECT_EQ(answer.contentType, "application/json");
    EXPECT_FALSE(answer.timedOut);

    ASSERT_EQ(server.received.size(), 1);
    const Received &r = server.received.front();
    EXPECT_EQ(r.requestLine, "POST /rest/v1/clientes?select=id,nome&nome=eq.a%2Bb%20c HTTP/1.1");
    // Host carries the port as well as the address.
    EXPECT_EQ(r.valuesOf("Host"), QList<QByteArray>{"127.0.0.1:" + QByteArray::number(server.serverPort())});
    EXPECT_EQ(r.valuesOf("Authorization"), QList<QByteArray>{"Bearer abc.def"});
    EXPECT_EQ(r.valuesOf("Content-Type"), QList<QByteArray>{"application/json"});
    // The client asks for gzip on its own, without a header from the caller.
    EXPECT_EQ(r.valuesOf("Accept-Encoding"), QList<QByteArray>{"gzip"});
    EXPECT_EQ(r.valuesOf("Content-Length"), QList<QByteArray>{QByteArray::number(request.body.size())});
    EXPECT_EQ(r.body, request.body);

    // An address without a path still asks for "/", and a bodiless GET sends no length.
    EXPECT_EQ(await(client.send(get(server, ""))).status, 201);
    ASSERT_EQ(server.received.size(), 2);
    EXPECT_EQ(server.received[1].requestLine, "GET / HTTP/1.1");
    EXPECT_TRUE(server.received[1].valuesOf("Content-Length").isEmpty());
}

// The server sends each body back gzipped in one chunk, so the answer goes through both the chunk
// and the inflate paths.
TEST(HttpClient, LargeBodiesTravelWholeBothWays)
{
    ScriptedServer server;
    server.script = [](const Received &r) {
        return Reply{chunked("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n", {gzip(r.body)})};
    };
    HttpClient client;
    // Far more than a socket buffer, and nothing to compress.
    QByteArray body(3 * 1024 * 1024, '\0');
    QRandomGenerator random(7);
    // The body is 3 MiB, a multiple of 4, so size/4 words fill it completely. The fixed seed makes
    // every run send the same bytes.
    random.fillRange(reinterpret_cast<quint32 *>(body.data()), body.size() / 4);
    for (int call = 0; call < 2; ++call) {
        HttpRequest request = get(server, "/echo");
        request.verb = "PUT";
        request.body = body;
        const HttpResponse answer = await(client.send(request));
        EXPECT_EQ(answer.status, 200) << answer.error.toStdString();
        EXPECT_TRUE(answer.body == body) << answer.body.size() << " bytes back";
        // A different byte changes each round, so the second echo cannot pass by matching the
        // first body.
        body[call] = 'x';
    }
    // Both large exchanges must leave the connection usable for the next.
    EXPECT_EQ(server.accepted, 1);
}

TEST(HttpClient, SequentialCallsShareOneConnectionUnlessTheAnswerEndsIt)
{
    const QByteArray json = R"({"nome":"Sousa, Lda"})";
    struct Case {
        const char *name;
        Reply reply;
        int connections; ///< for two calls
    } cases[] = {
        {"sized HTTP/1.1", ok(), 1},
        {"chunked gzip", {chunked("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n", {gzip(json)})}, 1},
        // The server leaves the connection open: only the header can keep the client off it.
        {"Connection: close", {sized("HTTP/1.1 200 OK\r\nConnection: close\r\n", "ok")}, 2},
        {"HTTP/1.0", {sized("HTTP/1.0 200 OK\r\n", "ok")}, 2},
        {"HTTP/1.0 keep-alive", {sized("HTTP/1.0 200 OK\r\nConnection: keep-alive\r\n", "ok")}, 1},
        {"body until the close", {"HTTP/1.1 200 OK\r\n\r\nok", true}, 2},
    };
    // Two calls are made per case. One connection means the first answer left it reusable, and two
    // mean the client opened a new one.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server;
        server.script = [&](const Received &) { return c.reply; };
        HttpClient client;
        for (const char *target : {"/a", "/b"}) {
            const HttpResponse answer = await(client.send(get(server, target)));
            EXPECT_EQ(answer.status, 200) << answer.error.toStdString();
            // Only the gzip case sends the JSON body, so only it checks the inflated text.
            if (c.reply.bytes.contains("gzip")) {
                EXPECT_EQ(answer.body, json);
            }
        }
        EXPECT_EQ(server.accepted, c.connections);
        EXPECT_EQ(server.received.size(), 2);
    }
}

// If the client waited for the 500 announced bytes, the next call would stall or misread. Reusing
// one connection shows it reads no body after a HEAD.
TEST(HttpClient, HeadAnswerWithALengthLeavesTheConnectionReadyForTheNextCall)
{
    ScriptedServer server;
    server.script = [](const Received &r) {
        return r.requestLine.startsWith("HEAD") ? Reply{"HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n"} : ok("next");
    };
    HttpClient client;
    HttpRequest head = get(server, "/file", 5s);
    head.verb = "HEAD";
    const HttpResponse headAnswer = await(client.send(head));
    EXPECT_EQ(headAnswer.status, 200) << headAnswer.error.toStdString();
    EXPECT_TRUE(headAnswer.body.isEmpty());
    const HttpResponse next = await(client.send(get(server, "/next", 5s)));
    EXPECT_EQ(next.body, "next") << next.error.toStdString();
    EXPECT_EQ(server.accepted, 1);
}

// With the wait, the client sees the close while the connection is idle. Without it, the dead
// connection may be found only when the request goes out. Either way the caller gets 200 and no
// error.
TEST(HttpClient, AKeptConnectionTheServerClosedIsReplacedWithoutTheCallerNoticing)
{
    struct Case {
        const char *name;
        bool clientSeesItFirst; ///< events run between the close and the call
    } cases[] = {
        {"close seen while idle", true},
        {"close seen only on the next write", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server;
        HttpClient client;
        ASSERT_EQ(await(client.send(get(server, "/first"))).status, 200);
        server.closeAll();
        if (c.clientSeesItFirst)
            QTest::qWait(200);
        const HttpResponse answer = await(client.send(get(server, "/second")));
        EXPECT_EQ(answer.status, 200) << answer.error.toStdString();
        EXPECT_EQ(server.accepted, 2);
        ASSERT_EQ(server.received.size(), 2);
        // Index 1 is the second accepted socket, so the retry went out on a new connection.
        EXPECT_EQ(server.received[1].connection, 1);
    }
}

TEST(HttpClient, AFreshConnectionThatFailsIsNotTriedAgain)
{
    // The server reads the request, then closes without a word: a fresh connection proves the
    // server is there, so the request may have been acted on.
    ScriptedServer server;
    // Empty bytes and close set: the request is read, then the connection ends with no answer.
    server.script = [](const Received &) { return Reply{{}, true}; };
    HttpClient client;
    const HttpResponse answer = await(client.send(get(server, "/once")));
    EXPECT_EQ(answer.status, 0);
    EXPECT_FALSE(answer.error.isEmpty());
    EXPECT_FALSE(answer.timedOut);
    // A single received request shows the client did not send it again.
    EXPECT_EQ(server.received.size(), 1);
}

TEST(HttpClient, AServerThatNeverAnswersEndsTheCallAtItsTimeOut)
{
    ScriptedServer server;
    server.script = [](const Received &) {
        Reply silence;
        silence.never = true;
        return silence;
    };
    HttpClient client;
    QElapsedTimer clock;
    clock.start();
    // The 300 ms limit set on the request is what ends the call, not the 20 s default of get().
    const HttpResponse answer = await(client.send(get(server, "/slow", 300ms)));
    EXPECT_TRUE(answer.timedOut);
    EXPECT_EQ(answer.status, 0);
    EXPECT_FALSE(answer.error.isEmpty());
    // Generous: only a call left to the default 30 s would go past this.
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(server.received.size(), 1);

    // The late connection is not reused for the next call.
    server.script = [](const Received &) { return ok(); };
    EXPECT_EQ(await(client.send(get(server, "/again", 5s))).status, 200);
    EXPECT_EQ(server.accepted, 2);
}

TEST(HttpClient, AConnectionThatCannotBeMadeFailsAtOnceWithAReason)
{
    // A port that was just listening and is then closed, at the end of this scope, will very
    // likely refuse a connection.
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    // Refused by the peer later, or by the system within the connect call itself (no TCP to a
    // broadcast address), which must not be lost before the exchange begins.
    for (const QString &url : {u"http://127.0.0.1:%1/"_s.arg(port), u"http://255.255.255.255:9/"_s}) {
        SCOPED_TRACE(url.toStdString());
        HttpClient client;
        HttpRequest request;
        request.verb = "GET";
        request.url = QUrl(url);
        request.timeout = 5s;
        const HttpResponse answer = await(client.send(request));
        EXPECT_EQ(answer.status, 0);
        EXPECT_FALSE(answer.timedOut);
        EXPECT_FALSE(answer.error.isEmpty());
    }
}

// CR or LF in a name or value, or an empty name, must be refused. Each call fails with status 0
// and a reason.
TEST(HttpClient, HeadersThatWouldSplitTheRequestAreRefusedBeforeConnecting)
{
    const std::pair<QByteArray, QByteArray> bad[] = {
        {"X-Note", "a\r\nX-Injected: 1"},
        {"X-Note", "a\nb"},
        {"X-Note", "a\rb"},
        {"X-Bad\r\nX-Injected", "1"},
        {"X-Bad: 1\r\nX", "2"},
        {"", "empty name"},
    };
    ScriptedServer server;
    HttpClient client;
    for (const auto &header : bad) {
        SCOPED_TRACE(header.first.toStdString() + " = " + header.second.toStdString());
        HttpRequest request = get(server, "/x", 5s);
        request.headers = {{"Accept", "*/*"}, header};
        const HttpResponse answer = await(client.send(request));
        EXPECT_EQ(answer.status, 0);
        EXPECT_FALSE(answer.error.isEmpty());
    }
    // The wait gives any stray connection time to be accepted, so zero accepted shows that nothing
    // was sent.
    QTest::qWait(100);
    EXPECT_EQ(server.accepted, 0);
}

/// Makes @p calls calls at once, each on a connection of its own: the server holds every answer
/// until all requests are in.
void sendTogether(HttpClient &client, ScriptedServer &server, int calls)
{
    // std::exchange installs the holding script and keeps the old one for the end.
    const auto script = std::exchange(server.script, [](const Received &) {
        Reply r = ok();
        r.hold = true;
        return r;
    });
    std::vector<QCoro::Task<HttpResponse>> tasks;
    for (int i = 0; i < calls; ++i)
        tasks.push_back(client.send(get(server, "/together")));
    const qsizetype before = server.received.size();
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.received.size() == before + calls; }, 10000));
    server.releaseHeld();
    for (auto &task : tasks)
        EXPECT_EQ(await(std::move(task)).status, 200);
    server.script = script;
}

// All calls are in flight at once, so each gets a connection. Afterwards the client keeps
// kIdlePerServer and closes the rest. In the second round the kept connections are reused and only
// the surplus is opened again; with the four of the test's name, 6 calls close 2 and end at 8
// accepted.
TEST(HttpClient, ConcurrentCallsKeepAtMostFourIdleConnections)
{
    ScriptedServer server;
    HttpClient client;
    const int calls = HttpClient::kIdlePerServer + 2;
    sendTogether(client, server, calls);
    EXPECT_EQ(server.accepted, calls);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.closedByClient == calls - HttpClient::kIdlePerServer; }, 5000));

    sendTogether(client, server, calls);
    EXPECT_EQ(server.accepted, calls + (calls - HttpClient::kIdlePerServer));
}

TEST(HttpClient, WhenEveryKeptConnectionIsDeadTheRetryUsesAFreshOne)
{
    ScriptedServer server;
    HttpClient client;
    sendTogether(client, server, 2);
    // As after a network change: the kept connections look open until a request goes out on them.
    server.script = [](const Received &r) { return r.connection < 2 ? Reply{{}, true} : ok(); };
    const HttpResponse answer = await(client.send(get(server, "/after")));
    EXPECT_EQ(answer.status, 200) << answer.error.toStdString();
    EXPECT_EQ(server.accepted, 3);
}

// The nested loop runs while the coroutine of the first call is still inside its continuation. The
// second call must still finish, and on the same connection, so that connection was back in the
// pool before the caller resumed.
TEST(HttpClient, ANestedEventLoopStartedOnAnAnswerCanCompleteACallOnTheSameConnection)
{
    ScriptedServer server;
    server.script = [](const Received &r) { return ok(r.requestLine.split(' ')[1]); };
    HttpClient client;
    std::optional<HttpResponse> second;
    // As a modal dialog shown on an answer does: a loop of its own, in which more calls run.
    auto caller = [&]() -> QCoro::Task<HttpResponse> {
        HttpResponse first = co_await client.send(get(server, "/first"));
        QEventLoop nested;
        auto inner = [&]() -> QCoro::Task<> {
            second = co_await client.send(get(server, "/second", 5s));
            nested.quit();
        };
        // The task object is kept alive while the nested loop runs the inner call.
        QCoro::Task<> running = inner();
        // Stops the nested loop if the inner call never finishes, so the test cannot hang.
        QTimer::singleShot(10s, &nested, &QEventLoop::quit);
        // If the inner call has already finished, its quit() has come and gone, and exec would
        // wait for the timer.
        if (!second)
            nested.exec();
        co_return first;
    };
    const HttpResponse first = await(caller());
    EXPECT_EQ(first.body, "/first") << first.error.toStdString();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->body, "/second") << second->error.toStdString();
    EXPECT_FALSE(second->timedOut);
    EXPECT_EQ(server.accepted, 1);
}

// ---- TLS ----------------------------------------------------------------------------------------

/// A self-signed certificate for 127.0.0.1, made for this run.
class HttpClientTls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QSslSocket::supportsSsl())
            GTEST_SKIP() << "no TLS back end";
        const QString openssl = QStandardPaths::findExecutable(u"openssl"_s);
        if (openssl.isEmpty())
            GTEST_SKIP() << "no openssl tool";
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
        // QSsl::Ec matches the EC key made above, and a null key means it could not be read.
        const QSslKey key(&keyFile, QSsl::Ec);
        ASSERT_FALSE(key.isNull());
        m_serverSide = QSslConfiguration::defaultConfiguration();
        m_serverSide.setLocalCertificate(m_certificate);
        m_serverSide.setPrivateKey(key);
        m_serverSide.setPeerVerifyMode(QSslSocket::VerifyNone);
    }

    // Adds this run's certificate as a trusted authority on top of the default configuration.
    QSslConfiguration trusting() const
    {
        QSslConfiguration c = QSslConfiguration::defaultConfiguration();
        c.addCaCertificate(m_certificate);
        return c;
    }

    static HttpRequest call(const QByteArray &url)
    {
        HttpRequest request;
        request.verb = "GET";
        request.url = QUrl::fromEncoded(url);
        request.timeout = 20s;
        return request;
    }

    QTemporaryDir m_dir;
    QSslCertificate m_certificate;
    QSslConfiguration m_serverSide;
};

// The client keeps the default configuration, which does not hold this certificate. The handshake
// fails, so the server never parses a request.
TEST_F(HttpClientTls, AnUntrustedCertificateIsRefused)
{
    ScriptedServer server(m_serverSide);
    HttpClient client;
    const HttpResponse answer = await(client.send(call(server.origin("https") + "/")));
    EXPECT_EQ(answer.status, 0);
    EXPECT_FALSE(answer.timedOut);
    EXPECT_FALSE(answer.error.isEmpty());
    EXPECT_TRUE(server.received.isEmpty());
}

TEST_F(HttpClientTls, ATrustedCertificateCarriesCallsOnOneConnection)
{
    ScriptedServer server(m_serverSide);
    // The body echoes the request line, which shows each path arrived intact over TLS.
    server.script = [](const Received &r) { return ok(r.requestLine); };
    HttpClient client;
    client.setSslConfiguration(trusting());
    for (const char *path : {"/a", "/b"}) {
        const HttpResponse answer = await(client.send(call(server.origin("https") + path)));
        EXPECT_EQ(answer.status, 200) << answer.error.toStdString();
        EXPECT_EQ(answer.body, "GET " + QByteArray(path) + " HTTP/1.1");
    }
    EXPECT_EQ(server.accepted, 1);
}

// The certificate is trusted but names only the IP address, so a call to another host name must
// fail verification before any request.
TEST_F(HttpClientTls, ATrustedCertificateForAnotherNameIsRefused)
{
    ScriptedServer server(m_serverSide);
    HttpClient client;
    client.setSslConfiguration(trusting());
    // The certificate names 127.0.0.1 only.
    const HttpResponse answer =
        await(client.send(call("https://localhost:" + QByteArray::number(server.serverPort()) + "/")));
    EXPECT_EQ(answer.status, 0);
    EXPECT_FALSE(answer.error.isEmpty());
    EXPECT_TRUE(server.received.isEmpty());
}

// ---- Proxies ------------------------------------------------------------------------------------

TEST(HttpClient, ReachesDirectlyOnlyHttpAddressesNoProxyApplies)
{
    // The application-wide proxy is saved because it changes a global setting. EXPECT failures do
    // not return early, so the restore below always runs.
    const QNetworkProxy before = QNetworkProxy::applicationProxy();
    // Only http and https count, with the scheme in any case, and the address needs a host.
    EXPECT_TRUE(HttpClient::reachesDirectly(QUrl(u"http://example.pt/rest/v1/x"_s)));
    EXPECT_TRUE(HttpClient::reachesDirectly(QUrl(u"HTTPS://example.pt"_s)));
    EXPECT_FALSE(HttpClient::reachesDirectly(QUrl(u"ftp://example.pt/x"_s)));
    EXPECT_FALSE(HttpClient::reachesDirectly(QUrl(u"file:///tmp/x"_s)));
    EXPECT_FALSE(HttpClient::reachesDirectly(QUrl(u"http:/no-host"_s)));

    // Once any application proxy is set, no address counts as reached directly.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, u"proxy.example.pt"_s, 3128));
    EXPECT_FALSE(HttpClient::reachesDirectly(QUrl(u"http://example.pt/rest/v1/x"_s)));
    EXPECT_FALSE(HttpClient::reachesDirectly(QUrl(u"https://example.pt/"_s)));
    QNetworkProxy::setApplicationProxy(before);
    EXPECT_TRUE(HttpClient::reachesDirectly(QUrl(u"https://example.pt/"_s)));
}

TEST(HttpClient, TheHostedBackEndGoesThroughAConfiguredProxy)
{
    // The scripted server plays the proxy: a call to the project must reach it in a proxy's form
    // (the whole address on the request line), not go to the project's own name.
    ScriptedServer proxy;
    // The request line is taken to be in a proxy's form when it carries the whole address.
    // Anything else gets a 400 that makes the call fail.
    proxy.script = [](const Received &r) {
        const bool asProxy = r.requestLine.startsWith("POST http://project.invalid/auth/v1/recover");
        return Reply{sized(asProxy ? "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                   : "HTTP/1.1 400 Bad Request\r\nContent-Type: application/json\r\n",
                           asProxy ? "{}" : R"({"msg":"not the proxy's form"})")};
    };
    const QNetworkProxy before = QNetworkProxy::applicationProxy();
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, u"127.0.0.1"_s, proxy.serverPort()));
    SupabaseBackend::Options options;
    // The host name is reserved and never resolves, so success shows the request went through the
    // proxy.
    options.url = u"http://project.invalid"_s;
    options.anonKey = u"anon-key"_s;
    SupabaseBackend backend(options);
    std::optional<BackendError> failure;
    try {
        await(backend.resetPasswordForEmail(u"ana@example.pt"_s));
    } catch (const BackendError &e) {
        failure = e;
    }
    // Restored before the assertions, so a failing ASSERT cannot leave the proxy in place.
    QNetworkProxy::setApplicationProxy(before);

    // The streamed message is only built when the expectation fails, which is only when failure is
    // set.
    EXPECT_FALSE(failure) << failure->message().toStdString();
    ASSERT_EQ(proxy.received.size(), 1);
    EXPECT_EQ(proxy.received[0].valuesOf("apikey"), QList<QByteArray>{"anon-key"});
    EXPECT_TRUE(proxy.received[0].body.contains("ana@example.pt"));
}

TEST(HttpClient, ACallAnsweredExpiredAfterAnotherCallRefreshedTakesTheNewTokenWithoutRefreshingAgain)
{
    // Two calls leave with the same token. The first is answered "JWT expired" and refreshes; the
    // second's answer is held until that refresh is over. A second refresh would spend a token the
    // first has already replaced.
    ScriptedServer server;
    int refreshes = 0;
    bool firstStaleAnswered = false;
    const auto session = [](const QByteArray &access, const QByteArray &refresh) {
        const QByteArray body = R"({"access_token":")" + access + R"(","refresh_token":")" + refresh
                                + R"(","token_type":"bearer","expires_in":3600,"user":{"id":"u1"}})";
        return Reply{sized("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n", body)};
    };
    // Password sign-in gives "old"/r1. Refresh number n gives "new<n>" and r<n+1>, so a second
    // refresh would show up as new2. A request still carrying "old" gets "JWT expired".
    server.script = [&](const Received &r) {
        if (r.requestLine.startsWith("POST /auth/v1/token?grant_type=password"))
            return session("old", "r1");
        if (r.requestLine.startsWith("POST /auth/v1/token?grant_type=refresh_token")) {
            ++refreshes;
            return session("new" + QByteArray::number(refreshes), "r" + QByteArray::number(refreshes + 1));
        }
        if (r.valuesOf("Authorization") == QList<QByteArray>{"Bearer old"}) {
            Reply expired{sized("HTTP/1.1 401 Unauthorized\r\nContent-Type: application/json\r\n",
                                R"({"code":"PGRST303","message":"JWT expired"})")};
            // The first stale request is answered at once, because the exchange returns false.
            // Every later one is held.
            expired.hold = std::exchange(firstStaleAnswered, true);
            return expired;
        }
        return Reply{sized("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n", "[]")};
    };
    SupabaseBackend::Options options;
    options.url = QString::fromLatin1(server.origin());
    options.anonKey = u"anon-key"_s;
    // Automatic refresh is off, so only a 401 can start a refresh.
    options.autoRefresh = false;
    SupabaseBackend backend(options);
    await(backend.signInWithPassword(u"ana@example.pt"_s, u"segredo1"_s));

    auto a = backend.from(u"clientes"_s).select(u"id"_s).execute();
    auto b = backend.from(u"clientes"_s).select(u"nome"_s).execute();
    // Exactly one request carrying new1: the first call sent again after its refresh.
    const auto retriedWithNew = [&] {
        return std::ranges::count_if(server.received, [](const Received &r) {
                   return r.valuesOf("Authorization") == QList<QByteArray>{"Bearer new1"};
               }) == 1;
    };
    QElapsedTimer waited;
    waited.start();
    // Events are pumped until that retry arrives, for at most ten seconds.
    while (!retriedWithNew() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_TRUE(retriedWithNew());
    // The held 401 now reaches the second call. It must send again with new1, which is already
    // current, and must not refresh a second time.
    server.releaseHeld();
    EXPECT_EQ(await(std::move(a)), Json::array());
    EXPECT_EQ(await(std::move(b)), Json::array());
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(backend.currentSession()->accessToken, u"new1");
}

} // namespace
} // namespace lumedra
