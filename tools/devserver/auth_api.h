// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "dev_settings.h"
#include "http_types.h"
#include "jwt.h"
#include "pg.h"

namespace lumedra::devserver {

/// The auth server's endpoints under /auth/v1 over the auth schema of the database.
class AuthApi {
public:
    AuthApi(PgConnection &db, const DevSettings &settings, const Jwt &jwt);

    /// @p route is the path below /auth/v1, e.g. "/token".
    Response handle(const Request &request, const QString &route);

private:
    struct UserRow;
    struct Bearer;

    Response token(const Request &r);
    Response passwordGrant(const Request &r, const Json &body);
    Response refreshGrant(const Request &r, const Json &body);
    Response pkceGrant(const Request &r, const Json &body);
    Response signup(const Request &r);
    Response resend(const Request &r);
    Response recover(const Request &r);
    Response verifyPost(const Request &r);
    Response verifyGet(const Request &r);
    Response getUser(const Request &r);
    Response putUser(const Request &r);
    Response logout(const Request &r);

    Response error(const Request &r, int status, const QByteArray &code, const QString &message,
                   Json extra = Json::object()) const;
    std::optional<Response> readBody(const Request &r, Json &out) const;
    /// The bearer's user and session, or the error response the auth server would give.
    std::variant<Bearer, Response> authenticate(const Request &r);
    std::optional<UserRow> findUserByEmail(const QString &email);
    std::optional<UserRow> findUserById(const QByteArray &id);
    Json sessionFor(const QByteArray &userId, const QString &amrMethod, QByteArray sessionId = {},
                    QByteArray refreshToken = {});
    Json accessToken(const QByteArray &userId, const QByteArray &sessionId, const QString &amrMethod,
                     qint64 &expiresAt);
    Json userJson(const QByteArray &userId);
    QString redirectFor(const Request &r) const;
    /// Writes and "sends" a confirmation or recovery e-mail; an error response when too soon.
    std::optional<Response> sendMail(const Request &r, const UserRow &user, const QString &kind,
                                     const Json &body);
    std::optional<Response> checkPkceParams(const Request &r, const Json &body) const;

    PgConnection &m_db;
    const DevSettings &m_settings;
    const Jwt &m_jwt;
};

} // namespace lumedra::devserver
