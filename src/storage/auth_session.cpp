// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/auth_session.h"

#include "core/common/iso8601.h"

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Any non-string value, null included, reads as no time; a string is passed to parseIsoDateTime
// and its result is returned as is.
std::optional<QDateTime> readTime(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    return parseIsoDateTime(toQ(value.get_ref<const std::string &>()));
}

Json timeOrNull(const std::optional<QDateTime> &time)
{
    // The time is converted to UTC before formatting, and an absent time is written as JSON null,
    // which readTime reads back as absent.
    return time ? Json(toStd(toIsoString(time->toUTC()))) : Json(nullptr);
}

} // namespace

Json AuthUser::toJson() const
{
    // Starting from the raw object lets members this struct does not model survive a round trip;
    // the modelled members are then overwritten with the struct's current values.
    Json out = raw.is_object() ? raw : Json::object();
    out["id"] = toStd(id);
    out["email"] = toStd(email);
    // Metadata that is not an object is written as an empty object, as fromJson does when reading.
    out["user_metadata"] = userMetadata.is_object() ? userMetadata : Json::object();
    out["email_confirmed_at"] = timeOrNull(emailConfirmedAt);
    out["created_at"] = timeOrNull(createdAt);
    return out;
}

std::optional<AuthUser> AuthUser::fromJson(const Json &object)
{
    // The id is the only required member: without it, or with it empty, the whole user is refused.
    const QString id = jsonToText(jsonMember(object, "id"));
    if (id.isEmpty())
        return std::nullopt;
    AuthUser user;
    user.id = id;
    user.email = jsonToText(jsonMember(object, "email"));
    const Json &meta = jsonMember(object, "user_metadata");
    user.userMetadata = meta.is_object() ? meta : Json::object();
    user.emailConfirmedAt = readTime(jsonMember(object, "email_confirmed_at"));
    user.createdAt = readTime(jsonMember(object, "created_at"));
    // The whole received object is kept so that toJson can give back the members not read here.
    user.raw = object;
    return user;
}

Json AuthSession::toJson() const
{
    Json out = Json::object();
    out["access_token"] = toStd(accessToken);
    out["token_type"] = toStd(tokenType);
    out["expires_in"] = expiresIn;
    out["expires_at"] = expiresAt;
    out["refresh_token"] = toStd(refreshToken);
    out["user"] = user.toJson();
    return out;
}

std::optional<AuthSession> AuthSession::fromJson(const Json &object, const QDateTime &receivedAt)
{
    AuthSession session;
    session.accessToken = jsonToText(jsonMember(object, "access_token"));
    session.refreshToken = jsonToText(jsonMember(object, "refresh_token"));
    auto user = AuthUser::fromJson(jsonMember(object, "user"));
    // Both tokens and a readable user are required; missing any one refuses the whole session
    // rather than producing a partial one.
    if (session.accessToken.isEmpty() || session.refreshToken.isEmpty() || !user)
        return std::nullopt;
    session.user = *user;
    const QString type = jsonToText(jsonMember(object, "token_type"));
    // A missing or empty token_type keeps the struct's "bearer" default.
    if (!type.isEmpty())
        session.tokenType = type;
    session.expiresIn = jsonToInt(jsonMember(object, "expires_in"), 0);
    const auto at = jsonToDouble(jsonMember(object, "expires_at"));
    // An explicit expires_at wins and is cut to whole seconds; otherwise it is derived: a response
    // received at Unix 1000 with expires_in 3600 gives expires_at 4600.
    if (at) {
        session.expiresAt = static_cast<qint64>(*at);
    } else {
        // Without a valid receivedAt the current UTC time is the base, and a missing expires_in
        // counts as 0, so the session is already expired by isExpiredAt.
        const QDateTime base = receivedAt.isValid() ? receivedAt : QDateTime::currentDateTimeUtc();
        session.expiresAt = base.toSecsSinceEpoch() + session.expiresIn;
    }
    return session;
}

QString otpTypeName(OtpType type)
{
    switch (type) {
    case OtpType::Signup:
        return u"signup"_s;
    case OtpType::Recovery:
        return u"recovery"_s;
    case OtpType::MagicLink:
        return u"magiclink"_s;
    case OtpType::Email:
        return u"email"_s;
    }
    // Reached only for a value outside the four enumerators.
    return u"recovery"_s;
}

} // namespace lumedra
