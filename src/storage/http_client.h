// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QCoro/QCoroTask>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>
#include <utility>

namespace lumedra {

struct HttpRequest {
    QByteArray verb;
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    std::chrono::milliseconds timeout{30000}; ///< for the whole exchange, connecting included
};

struct HttpResponse {
    int status = 0;    ///< 0 when no answer came (see error)
    QByteArray body;
    QByteArray contentType;
    bool timedOut = false;
    QString error;     ///< why no answer came
};

/**
 * HTTP/1.1 over Qt's sockets, in the calling thread, with connections kept open per server.
 *
 * Qt's own HTTP stack runs in a thread of its own and hands a request's body over in 16 KiB
 * pieces, each a round trip between the threads; for the small JSON calls of a back end that
 * hand-over cost more CPU than the call itself. This client writes a request in one piece and
 * reads its answer where the caller waits. It speaks only what such calls need: no proxy
 * (reachesDirectly() says when none applies), no HTTP/2, no redirects, no cookies. TLS is
 * QSslSocket's, with its default peer and host-name checks.
 */
class HttpClient final : public QObject
{
public:
    explicit HttpClient(QObject *parent = nullptr);
    ~HttpClient() override;

    /// Never throws: a failure is an answer with status 0 and an error text.
    QCoro::Task<HttpResponse> send(HttpRequest request);

    /// True for an http(s) address that no configured proxy applies to.
    static bool reachesDirectly(const QUrl &url);

    /// The TLS settings of new connections (tests add their own authority here).
    void setSslConfiguration(const QSslConfiguration &configuration) { m_ssl = configuration; }

    /// Open connections kept per server between calls.
    static constexpr int kIdlePerServer = 4;
    /// An idle connection is closed after this long: servers drop theirs after a minute or so,
    /// and reusing one at that moment costs a failed attempt.
    static constexpr std::chrono::seconds kIdleLifetime{30};

private:
    class Connection;

    Connection *takeIdle(const QString &server);
    Connection *open(const QUrl &url, const QString &server);
    void keepIdle(Connection *connection);
    void discard(Connection *connection);

    std::optional<QSslConfiguration> m_ssl; ///< made at the first secure connection
    QHash<QString, QList<Connection *>> m_idle; ///< server -> idle connections, newest last
};

} // namespace lumedra
