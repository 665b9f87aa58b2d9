// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/http_client.h"

#include "storage/http_response_reader.h"

#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <coroutine>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

bool isHttpAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return (scheme == u"http"_s || scheme == u"https"_s) && !url.host().isEmpty();
}

bool isTls(const QUrl &url)
{
    return url.scheme().compare(u"https"_s, Qt::CaseInsensitive) == 0;
}

int defaultPort(const QUrl &url)
{
    return isTls(url) ? 443 : 80;
}

quint16 portOf(const QUrl &url)
{
    return quint16(url.port(defaultPort(url)));
}

QString serverKey(const QUrl &url)
{
    return url.scheme().toLower() + u"://"_s + url.host(QUrl::FullyEncoded) + u':' + QString::number(portOf(url));
}

bool hasLineBreak(QByteArrayView text)
{
    return text.contains('\r') || text.contains('\n');
}

bool hasHeader(const HttpRequest &request, QByteArrayView name)
{
    for (const auto &header : request.headers) {
        if (QByteArrayView(header.first).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

/// The whole request, head and body, to be written in one piece; empty when a header cannot
/// travel (a line break in it would start a header or a request of its own).
QByteArray requestMessage(const HttpRequest &request)
{
    const QUrl &url = request.url;
    QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (target.isEmpty() || target.front() != '/')
        target.prepend('/');
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (portOf(url) != defaultPort(url))
        host += ':' + QByteArray::number(portOf(url));

    const bool sendsLength = !request.body.isEmpty() || request.verb == "POST" || request.verb == "PUT"
                             || request.verb == "PATCH";
    QByteArray message;
    message.reserve(512 + request.body.size());
    message += request.verb + ' ' + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (const auto &[name, value] : request.headers) {
        if (name.isEmpty() || hasLineBreak(name) || name.contains(':') || hasLineBreak(value))
            return {};
        message += name + ": " + value + "\r\n";
    }
    if (!hasHeader(request, "Accept-Encoding"))
        message += "Accept-Encoding: gzip\r\n";
    if (sendsLength)
        message += "Content-Length: " + QByteArray::number(request.body.size()) + "\r\n";
    message += "\r\n";
    message += request.body;
    return message;
}

} // namespace

/// One connection to one server, carrying one exchange at a time.
class HttpClient::Connection final : public QObject
{
public:
    Connection(HttpClient *client, QString server, bool tls, const QSslConfiguration &ssl)
        : QObject(client), m_client(client), m_server(std::move(server))
    {
        if (tls) {
            auto *secure = new QSslSocket(this);
            secure->setSslConfiguration(ssl);
            m_socket = secure;
        } else {
            m_socket = new QTcpSocket(this);
        }
        // The caller decided no proxy applies; the socket must not find one on its own.
        m_socket->setProxy(QNetworkProxy::NoProxy);
        m_deadline.setSingleShot(true);
        m_idleTimer.setSingleShot(true);
        connect(m_socket, &QAbstractSocket::connected, this, [this] {
            m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        });
        connect(m_socket, &QIODevice::readyRead, this, [this] { onReadyRead(); });
        connect(m_socket, &QAbstractSocket::errorOccurred, this,
                [this](QAbstractSocket::SocketError error) { onEnded(error); });
        connect(m_socket, &QAbstractSocket::disconnected, this,
                [this] { onEnded(QAbstractSocket::RemoteHostClosedError); });
        connect(&m_deadline, &QTimer::timeout, this, [this] {
            if (!m_reader || m_settled)
                return;
            m_timedOut = true;
            m_socket->abort();
            settle();
        });
        connect(&m_idleTimer, &QTimer::timeout, this, [this] { m_client->discard(this); });
    }

    const QString &server() const { return m_server; }
    QAbstractSocket *socket() const { return m_socket; }

    /// Usable for another exchange: still connected, nothing unasked for waiting.
    bool isReusable() const
    {
        return m_socket->state() == QAbstractSocket::ConnectedState && m_socket->bytesAvailable() == 0;
    }

    void connectTo(const QUrl &url)
    {
        const QString host = url.host(QUrl::FullyDecoded);
        if (auto *secure = qobject_cast<QSslSocket *>(m_socket))
            secure->connectToHostEncrypted(host, portOf(url));
        else
            m_socket->connectToHost(host, portOf(url));
    }

    void begin(const QByteArray &message, bool bodiless, std::chrono::milliseconds timeout)
    {
        m_idleTimer.stop();
        m_reader.emplace(bodiless);
        m_settled = false;
        m_timedOut = false;
        m_socketError.clear();
        if (m_socket->state() == QAbstractSocket::UnconnectedState) {
            // The connect failed inside the call that started it (no route, no TLS), before
            // there was an exchange to end; no signal will come.
            m_socketError = m_socket->errorString();
            m_reader->closed();
            settle();
            return;
        }
        m_deadline.start(std::max(timeout, std::chrono::milliseconds(1)));
        // Before the connection is up (or encrypted) the socket keeps this until it is.
        m_socket->write(message);
        if (m_socket->state() == QAbstractSocket::ConnectedState)
            m_socket->flush();
    }

    /// Waits until the exchange begun last has settled (answer, failure or time-out).
    auto settled()
    {
        struct Awaiter {
            Connection *c;
            bool await_ready() const noexcept { return c->m_settled; }
            void await_suspend(std::coroutine_handle<> waiter) noexcept { c->m_waiter = waiter; }
            void await_resume() const noexcept {}
        };
        return Awaiter{this};
    }

    /// The settled exchange's outcome; the connection is idle again afterwards.
    HttpResponse takeOutcome(bool &keepsAlive, bool &mayRetry)
    {
        HttpResponse out;
        HttpResponseReader &reader = *m_reader;
        keepsAlive = false;
        mayRetry = false;
        if (reader.isComplete()) {
            out.status = reader.status();
            out.contentType = reader.header("Content-Type");
            out.body = reader.takeBody();
            keepsAlive = reader.keepsAlive() && m_socket->state() == QAbstractSocket::ConnectedState;
            m_carried = true;
        } else if (m_timedOut) {
            out.timedOut = true;
            out.error = u"The server did not answer in time"_s;
        } else {
            // A kept connection the server had already dropped fails before any byte comes.
            mayRetry = m_carried && !reader.hasStarted();
            out.error = !m_socketError.isEmpty() ? m_socketError : reader.error();
        }
        m_reader.reset();
        return out;
    }

    void startIdle() { m_idleTimer.start(kIdleLifetime); }
    void stopIdle() { m_idleTimer.stop(); }

private:
    void onReadyRead()
    {
        if (!m_reader) {
            // Nothing was asked: a server out of step. The connection is not used again.
            m_socket->abort();
            return;
        }
        if (m_settled)
            return;
        m_reader->feed(m_socket->readAll());
        if (m_reader->isComplete() || m_reader->hasFailed())
            settle();
    }

    void onEnded(QAbstractSocket::SocketError error)
    {
        if (!m_reader) {
            // A kept connection the server closed.
            if (m_idleTimer.isActive())
                m_client->discard(this);
            return;
        }
        if (m_settled)
            return;
        // Whatever arrived before the end still counts (a body read until the close).
        if (m_socket->bytesAvailable() > 0)
            m_reader->feed(m_socket->readAll());
        if (error == QAbstractSocket::RemoteHostClosedError)
            m_reader->closed();
        else if (!m_reader->isComplete())
            m_socketError = m_socket->errorString();
        if (!m_reader->isComplete() && !m_reader->hasFailed())
            m_reader->closed();
        settle();
    }

    void settle()
    {
        if (m_settled)
            return;
        m_settled = true;
        m_deadline.stop();
        if (const std::coroutine_handle<> waiter = std::exchange(m_waiter, {})) {
            // Resumed from the event loop, not from inside the socket's signal: the caller may
            // start a nested event loop, in which this socket must still be able to signal.
            QMetaObject::invokeMethod(this, [waiter] { waiter.resume(); }, Qt::QueuedConnection);
        }
    }

    HttpClient *m_client;
    QString m_server;
    QAbstractSocket *m_socket = nullptr;
    QTimer m_deadline;
    QTimer m_idleTimer;
    std::optional<HttpResponseReader> m_reader;
    bool m_settled = false;
    bool m_timedOut = false;
    bool m_carried = false;
    QString m_socketError;
    std::coroutine_handle<> m_waiter;
};

HttpClient::HttpClient(QObject *parent) : QObject(parent) {}

HttpClient::~HttpClient() = default;

bool HttpClient::reachesDirectly(const QUrl &url)
{
    if (!isHttpAddress(url))
        return false;
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(url));
    return proxies.isEmpty() || proxies.front().type() == QNetworkProxy::NoProxy;
}

HttpClient::Connection *HttpClient::takeIdle(const QString &server)
{
    auto it = m_idle.find(server);
    while (it != m_idle.end() && !it->isEmpty()) {
        Connection *c = it->takeLast();
        if (c->isReusable())
            return c;
        c->deleteLater();
    }
    return nullptr;
}

HttpClient::Connection *HttpClient::open(const QUrl &url, const QString &server)
{
    const bool tls = isTls(url);
    if (tls && !m_ssl) {
        // Made at the first secure connection: it sets up the TLS library and its authorities.
        m_ssl = QSslConfiguration::defaultConfiguration();
        m_ssl->setAllowedNextProtocols({QByteArray(QSslConfiguration::NextProtocolHttp1_1)});
    }
    auto *c = new Connection(this, server, tls, tls ? *m_ssl : QSslConfiguration());
    c->connectTo(url);
    return c;
}

void HttpClient::keepIdle(Connection *connection)
{
    QList<Connection *> &idle = m_idle[connection->server()];
    if (idle.size() >= kIdlePerServer)
        discard(idle.takeFirst());
    idle.append(connection);
    connection->startIdle();
}

void HttpClient::discard(Connection *connection)
{
    connection->stopIdle();
    auto it = m_idle.find(connection->server());
    if (it != m_idle.end())
        it->removeOne(connection);
    connection->socket()->abort();
    connection->deleteLater();
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request)
{
    HttpResponse failure;
    if (!isHttpAddress(request.url)) {
        failure.error = u"Not an HTTP address: %1"_s.arg(request.url.toDisplayString());
        co_return failure;
    }
    const QByteArray message = requestMessage(request);
    if (message.isEmpty()) {
        failure.error = u"A request header holds a line break or has no valid name"_s;
        co_return failure;
    }
    const bool bodiless = request.verb == "HEAD";
    const QString server = serverKey(request.url);
    const auto deadline = std::chrono::steady_clock::now() + request.timeout;
    for (int round = 0;; ++round) {
        // The retry goes on a fresh connection: the other kept ones may be as dead as the first.
        Connection *c = round == 0 ? takeIdle(server) : nullptr;
        if (!c)
            c = open(request.url, server);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        c->begin(message, bodiless, left);
        co_await c->settled();
        bool keepsAlive = false;
        bool mayRetry = false;
        HttpResponse out = c->takeOutcome(keepsAlive, mayRetry);
        if (keepsAlive)
            keepIdle(c);
        else
            discard(c);
        if (out.status != 0 || !mayRetry || round > 0)
            co_return out;
    }
}

} // namespace lumedra
