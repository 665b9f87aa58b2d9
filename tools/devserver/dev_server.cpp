// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "dev_server.h"

#include <QDateTime>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cstdio>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace lumedra::devserver {

namespace {

// Maps Qt's request method onto the handlers' enum; any method not listed here, such as Trace or
// Connect, becomes Method::other.
Method methodOf(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get: return Method::get;
    case QHttpServerRequest::Method::Post: return Method::post;
    case QHttpServerRequest::Method::Put: return Method::put;
    case QHttpServerRequest::Method::Patch: return Method::patch;
    case QHttpServerRequest::Method::Delete: return Method::del;
    case QHttpServerRequest::Method::Head: return Method::head;
    case QHttpServerRequest::Method::Options: return Method::options;
    default: return Method::other;
    }
}

// Writes the status, then the response's own headers, then a Content-Length taken from the body,
// so handlers need not set that header; a Response::empty body goes out with Content-Length 0.
void send(QHttpServerResponder &responder, const Response &response)
{
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(response.status));
    for (const auto &[name, value] : response.headers)
        responder.writeHeader(name, value);
    responder.writeHeader("Content-Length", QByteArray::number(response.body.size()));
    responder.writeBody(response.body);
}

/**
 * Accepts connections that answer without Nagle's delay and acknowledge every piece of a request
 * at once. A client that writes one request in several pieces (Qt's HTTP stack sends 16 KiB at
 * a time) otherwise waits with its last piece until the 40 ms delayed acknowledgement: on
 * loopback every piece is smaller than one segment, so no acknowledgement comes sooner.
 */
class PromptTcpServer final : public QTcpServer
{
public:
    using QTcpServer::QTcpServer;

protected:
    // Adopts the accepted descriptor in a socket owned by this server; if it cannot be adopted,
    // the socket is deleted and the connection is dropped without any answer. LowDelayOption turns
    // off Nagle's algorithm for the life of the connection.
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // Quick acknowledgement is no lasting state: the kernel drops it again once the
        // connection looks interactive, so it is renewed after every read.
        const auto quickAck = [socket] {
            const int on = 1;
            ::setsockopt(int(socket->socketDescriptor()), IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
        };
        quickAck();
        // The socket is the connection's context, so the slot goes away with the socket, and every
        // readyRead sets TCP_QUICKACK again.
        connect(socket, &QIODevice::readyRead, socket, quickAck);
        // Puts the socket in QTcpServer's pending queue, where the HTTP server bound to this
        // listener takes it up.
        addPendingConnection(socket);
    }
};

// The 401 sent when the API key is missing or wrong: a JSON body with a message and a hint.
Response gatewayError(const char *message, const char *hint)
{
    return Response::json(401, Json{{"message", message}, {"hint", hint}});
}

} // namespace

// m_auth and m_rest receive m_jwt by reference while being constructed, so m_jwt must stay
// declared before them in the class.
DevServer::DevServer(DevSettings &settings, PgConnection &admin, PgConnection &rest, QObject *parent)
    : QAbstractHttpServer(parent), m_settings(settings), m_admin(admin), m_jwt(settings.jwtSecret),
      m_auth(admin, settings, m_jwt), m_rest(rest, settings, m_jwt)
{
}

// The listener is a child of this server and is deleted again if listen fails. bind() routes its
// connections to handleRequest, and serverPort() reports the real port when 0 was asked for.
quint16 DevServer::listenPromptly(const QHostAddress &address, quint16 port)
{
    auto *tcp = new PromptTcpServer(this);
    if (!tcp->listen(address, port)) {
        delete tcp;
        return 0;
    }
    bind(tcp);
    return tcp->serverPort();
}

// The query is taken still percent-encoded and decoded by decodeQuery, so '+' becomes a space. Any
// std::exception from dispatch turns into a logged line and a 500 JSON body. Returning true tells
// the base class the request was handled, so missingHandler is not called for it.
bool DevServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    Request r;
    r.method = methodOf(request.method());
    r.path = request.url().path();
    r.query = decodeQuery(request.url().query(QUrl::FullyEncoded).toLatin1());
    r.headers = request.headers();
    r.body = request.body();
    QHttpServerResponder responder = makeResponder(request, socket);
    std::optional<Response> out;
    try {
        out = dispatch(r, responder);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "lumedra-devserver: %s %s failed: %s\n", request.url().path().toUtf8().constData(),
                     "", e.what());
        out = Response::json(500, Json{{"code", 500}, {"error_code", "unexpected_failure"},
                                       {"msg", "Unexpected failure, please check server logs for more information"}});
    }
    // An empty optional means the handler kept the responder and answers later, as the delayed
    // dev-echo does, so nothing is sent here.
    if (out)
        send(responder, *out);
    return true;
}

void DevServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    send(responder, Response::json(404, Json{{"message", "no Route matched with those values"}}));
}

// Functions are checked first because they use a bearer token instead of the API key. The auth
// prefix is matched with its trailing slash, so "/auth/v1x" falls through to the 404. authRoute
// keeps the leading slash, so "/auth/v1/token" becomes "/token".
std::optional<Response> DevServer::dispatch(const Request &r, QHttpServerResponder &responder)
{
    static const QString authPrefix = u"/auth/v1"_s;
    static const QString restPrefix = u"/rest/v1/"_s;
    static const QString functionsPrefix = u"/functions/v1/"_s;

    if (r.path.startsWith(functionsPrefix))
        return function(r, r.path.mid(functionsPrefix.size()), responder);

    const bool auth = r.path.startsWith(authPrefix + u'/');
    const bool rest = r.path.startsWith(restPrefix);
    if (!auth && !rest)
        return Response::json(404, Json{{"message", "no Route matched with those values"}});

    const QString authRoute = auth ? r.path.mid(authPrefix.size()) : QString();
    // The e-mail link target is open, as at the hosted gateway; everything else needs the key.
    const bool open = auth && (authRoute == u"/verify"_s && r.method == Method::get);
    if (!open) {
        // The header is tried first and the "apikey" query parameter second. The key is then
        // compared byte for byte with settings.anonKey alone.
        QByteArray key = r.header("apikey");
        if (key.isEmpty())
            key = r.queryValue(u"apikey"_s).value_or(QString()).toUtf8();
        if (key.isEmpty())
            return gatewayError("No API key found in request", "No `apikey` request header or url param was found.");
        if (key != m_settings.anonKey)
            return gatewayError("Invalid API key", "Double check your Supabase `anon` or `service_role` API key.");
    }
    if (auth)
        return m_auth.handle(r, authRoute);
    return m_rest.handle(r, r.path.mid(restPrefix.size()));
}

// mid(7) strips the seven characters of "Bearer ". A token that is badly signed, expired or
// malformed gets the same 401.
std::optional<Response> DevServer::function(const Request &r, const QString &name, QHttpServerResponder &responder)
{
    // The platform's JWT gate in front of every function.
    const QByteArray header = r.header("Authorization");
    if (!header.startsWith("Bearer "))
        return Response::json(401, Json{{"code", 401}, {"message", "Missing authorization header"}});
    const auto verified = m_jwt.verify(header.mid(7).trimmed(), QDateTime::currentSecsSinceEpoch());
    if (verified.check != Jwt::Check::valid)
        return Response::json(401, Json{{"code", 401}, {"message", "Invalid JWT"}});

    // Parsed once for both functions; empty when the body is not JSON.
    const auto body = parseJson(r.body);
    if (name == u"contact-email"_s) {
        if (r.method != Method::post)
            return Response::json(405, Json{{"ok", false}, {"error", "Method not allowed"}});
        if (!body || !body->is_object())
            return Response::json(400, Json{{"ok", false}, {"error", "Invalid JSON body"}});
        // The raw body is stored as the payload. user_id is the token's "sub" claim when that is a
        // string, otherwise SQL NULL.
        const Json &sub = jsonMember(verified.claims, "sub");
        m_admin.exec("insert into devserver.contact_messages (user_id, payload) values ($1::uuid, $2::json)",
                     {sub.is_string() ? PgParam(toBytes(sub.get_ref<const std::string &>())) : std::nullopt,
                      r.body});
        return Response::json(200, Json{{"ok", true}});
    }
    if (name == u"dev-echo"_s) {
        // Answers with the status, body and delay it is asked for, to exercise callers' failure paths.
        const Json request = body && body->is_object() ? *body : Json::object();
        // Defaults are status 200 and no delay. For example,
        // {"status":503,"body":"down","delayMs":500} gives a text/plain 503 "down" after 500 ms.
        const int status = jsonToInt(jsonMember(request, "status"), 200);
        const int delayMs = jsonToInt(jsonMember(request, "delayMs"), 0);
        const Json &reply = jsonMember(request, "body");
        Response out = reply.is_string() ? Response::raw(status, toBytes(reply.get_ref<const std::string &>()))
                                         : Response::json(status, reply);
        // Replaces the whole header list, which drops the JSON Content-Type that raw() added.
        if (reply.is_string())
            out.headers = {std::pair<QByteArray, QByteArray>("Content-Type", "text/plain; charset=utf-8")};
        if (delayMs <= 0)
            return out;
        // The responder moves into a shared pointer so the timer's lambda can own it after this
        // returns. Because this server is the timer's context, the reply is not sent if the server
        // is destroyed first.
        auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
        QTimer::singleShot(delayMs, this, [held, out] { send(*held, out); });
        return std::nullopt;
    }
    return Response::json(404, Json{{"code", "NOT_FOUND"}, {"message", "Requested function was not found"}});
}

} // namespace lumedra::devserver
