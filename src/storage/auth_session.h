// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/json_read.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace lumedra {

/// The signed-in user as the auth service describes it.
struct AuthUser {
    QString id;              ///< the owner_id of every row of this user
    QString email;           ///< lower-case
    Json userMetadata = Json::object(); ///< the sign-up metadata (full_name, …)
    std::optional<QDateTime> emailConfirmedAt;
    std::optional<QDateTime> createdAt;
    Json raw = Json::object(); ///< the whole user object as received (hosted) or built (local)

    /// The auth service's user JSON (id, email, user_metadata, …).
    Json toJson() const;
    /// Reads a user object; nothing when it has no "id".
    static std::optional<AuthUser> fromJson(const Json &object);
};

/// A session: the tokens and the user they belong to.
struct AuthSession {
    QString accessToken;
    QString refreshToken;
    QString tokenType = QStringLiteral("bearer");
    qint64 expiresIn = 0;  ///< seconds, as issued
    qint64 expiresAt = 0;  ///< Unix seconds (UTC)
    AuthUser user;

    /// True when the access token is past its expiry at @p nowUtc.
    bool isExpiredAt(const QDateTime &nowUtc) const
    {
        return nowUtc.toSecsSinceEpoch() >= expiresAt;
    }

    /// The token response JSON {access_token, token_type, expires_in, expires_at, refresh_token,
    /// user}: what the session store keeps.
    Json toJson() const;
    /// Reads a token response; nothing unless it has access_token, refresh_token and a user.
    /// A missing expires_at is computed as @p receivedAt + expires_in.
    static std::optional<AuthSession> fromJson(const Json &object,
                                               const QDateTime &receivedAt = {});
};

/// What sign-up returns: the new user and, when the service signs the user in at once, a session.
struct SignUpResult {
    AuthUser user;
    std::optional<AuthSession> session;
};

/// The one-time token types the program verifies.
enum class OtpType { Signup, Recovery, MagicLink, Email };

/// "signup", "recovery", "magiclink", "email": the wire names.
QString otpTypeName(OtpType type);

/// A one-time token to verify: the code typed from an e-mail (with the e-mail), or the hash
/// carried by an e-mail link. With a non-empty tokenHash the e-mail and token are not sent.
struct OtpVerification {
    OtpType type = OtpType::Recovery;
    QString email;
    QString token;
    QString tokenHash;
};

/// The reply of an edge function. Any HTTP status is returned, not thrown; the caller reads
/// the body. Network failures and time-outs throw BackendError.
struct FunctionResponse {
    int httpStatus = 0;
    QByteArray body;
    QString contentType;
};

} // namespace lumedra
