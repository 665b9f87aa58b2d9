// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "auth_api.h"
#include "dev_settings.h"
#include "jwt.h"
#include "pg.h"
#include "rest_api.h"

#include <QAbstractHttpServer>
#include <QHostAddress>

namespace lumedra::devserver {

/// Serves the hosted protocol: the gateway's key check, auth, REST and the edge functions.
class DevServer final : public QAbstractHttpServer {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DevServer)
public:
    /// @p admin owns the auth schema; @p rest is the login role that switches per request.
    DevServer(DevSettings &settings, PgConnection &admin, PgConnection &rest, QObject *parent = nullptr);

    RestApi &rest() { return m_rest; }

    /// Listens on @p address; the port (0 picks a free one), or 0 when it cannot.
    quint16 listenPromptly(const QHostAddress &address, quint16 port);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    /// The answer, or nothing when it is sent later by the handler itself.
    std::optional<Response> dispatch(const Request &request, QHttpServerResponder &responder);
    std::optional<Response> function(const Request &request, const QString &name, QHttpServerResponder &responder);

    DevSettings &m_settings;
    PgConnection &m_admin;
    Jwt m_jwt;
    AuthApi m_auth;
    RestApi m_rest;
};

} // namespace lumedra::devserver
