// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "auth_api.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>

#include <openssl/rand.h>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace lumedra::devserver {

// Minimal user record read by findUserByEmail and findUserById; confirmed mirrors whether
// email_confirmed_at is set, decoded from the Postgres text boolean "t".
struct AuthApi::UserRow {
    QByteArray id;
    QString email;
    bool confirmed = false;
};

// Result of a successful authenticate: the JWT's sub and session_id, both already checked to exist
// in the database.
struct AuthApi::Bearer {
    QByteArray userId;
    QByteArray sessionId;
};

namespace {

// Returns the member as a QString, or an empty string when the key is missing or holds a
// non-string; so {"email": 5} reads as "", and callers treat that the same as an absent field.
QString text(const Json &body, const char *key)
{
    const Json &v = jsonMember(body, key);
    return v.is_string() ? toQ(v.get_ref<const std::string &>()) : QString();
}

// Draws four random bytes, joins them big-endian into a 32-bit number and keeps its last six
// decimal digits, zero-padded: n = 1234 gives "001234". Throws when OpenSSL cannot supply the
// bytes.
QString sixDigits()
{
    unsigned char raw[4];
    if (RAND_bytes(raw, sizeof raw) != 1)
        throw std::runtime_error("no random bytes");
    const quint32 n = (quint32(raw[0]) << 24) | (quint32(raw[1]) << 16) | (quint32(raw[2]) << 8) | raw[3];
    return u"%1"_s.arg(n % 1000000u, 6, 10, QLatin1Char('0'));
}

// The stored token is the hex SHA-224 of the email followed by the code; verifyPost rebuilds it
// from the normalised email and trimmed code, so both sides must concatenate in the same order.
QByteArray tokenHash(const QString &email, const QString &otp)
{
    return QCryptographicHash::hash((email + otp).toUtf8(), QCryptographicHash::Sha224).toHex();
}

QByteArray pct(const QString &value) { return QUrl::toPercentEncoding(value); }

bool validEmail(const QString &email)
{
    static const QRegularExpression re(u"^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"_s);
    return re.match(email).hasMatch();
}

QString normalisedEmail(const QString &email) { return email.trimmed().toLower(); }

// QUrl::host() gives IPv6 hosts without brackets, so "::1" is the form usually seen; the bracketed
// one is accepted as well.
bool isLoopbackHost(const QString &host)
{
    return host == u"127.0.0.1"_s || host == u"::1"_s || host == u"[::1]"_s || host == u"localhost"_s;
}

// Appends key=value to the query while keeping any fragment last, choosing ? or & by whether a
// query already exists; the value is percent-encoded. Example: "x?a=1#f" with code = "a b" becomes
// "x?a=1&code=a%20b#f".
QString withParam(const QString &url, const QString &key, const QString &value)
{
    QString base = url;
    QString fragment;
    const qsizetype hash = base.indexOf(u'#');
    if (hash >= 0) {
        fragment = base.mid(hash);
        base.truncate(hash);
    }
    base += (base.contains(u'?') ? u"&"_s : u"?"_s) + key + u'=' + QString::fromLatin1(pct(value));
    return base + fragment;
}

} // namespace

// Holds references only; the connection, settings and signer must outlive this object.
AuthApi::AuthApi(PgConnection &db, const DevSettings &settings, const Jwt &jwt)
    : m_db(db), m_settings(settings), m_jwt(jwt)
{
}

// Dispatches on route and method together; any unmatched pair, including a known route with the
// wrong method, yields a 404 not_found error.
Response AuthApi::handle(const Request &r, const QString &route)
{
    Response out = [&]() -> Response {
        if (route == u"/token"_s && r.method == Method::post)
            return token(r);
        if (route == u"/signup"_s && r.method == Method::post)
            return signup(r);
        if (route == u"/resend"_s && r.method == Method::post)
            return resend(r);
        if (route == u"/recover"_s && r.method == Method::post)
            return recover(r);
        if (route == u"/verify"_s && r.method == Method::post)
            return verifyPost(r);
        if (route == u"/verify"_s && r.method == Method::get)
            return verifyGet(r);
        if (route == u"/user"_s && r.method == Method::get)
            return getUser(r);
        if (route == u"/user"_s && r.method == Method::put)
            return putUser(r);
        if (route == u"/logout"_s && r.method == Method::post)
            return logout(r);
        if (route == u"/health"_s && r.method == Method::get)
            return Response::json(200, {{"version", "devserver"}, {"name", "auth"},
                                        {"description", "local stand-in of the hosted auth API"}});
        return error(r, 404, "not_found", u"Not Found"_s);
    }();
    // When the client announced the versioned API, the answer must carry the version header too;
    // error() already sets it, so the check avoids adding it twice.
    if (!r.header("X-Supabase-Api-Version").isEmpty()
        && std::none_of(out.headers.cbegin(), out.headers.cend(),
                        [](const auto &h) { return h.first == "X-Supabase-Api-Version"; }))
        out.withHeader("X-Supabase-Api-Version", "2024-01-01");
    return out;
}

// Builds every failure response. Keys in extra are copied over the base body afterwards, so one
// named code, message or msg replaces the base value; the machine code is also sent in the
// x-sb-error-code header for both body shapes.
Response AuthApi::error(const Request &r, int status, const QByteArray &code, const QString &message,
                        Json extra) const
{
    // Clients that announce the 2024-01-01 API get {code, message}; older ones the legacy shape.
    const bool versioned = !r.header("X-Supabase-Api-Version").isEmpty();
    Json body = versioned ? Json{{"code", code.toStdString()}, {"message", toStd(message)}}
                          : Json{{"code", status}, {"error_code", code.toStdString()}, {"msg", toStd(message)}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        body[it.key()] = it.value();
    Response out = Response::json(status, body);
    out.withHeader("x-sb-error-code", code);
    if (versioned)
        out.withHeader("X-Supabase-Api-Version", "2024-01-01");
    return out;
}

// Inverted optional: nullopt means out now holds the parsed object, a value is the 400 to return.
// A body that parses to an array or number is refused with "expected an object", a syntax error
// with the parser's reason.
std::optional<Response> AuthApi::readBody(const Request &r, Json &out) const
{
    QString why;
    const auto parsed = parseJson(r.body, &why);
    if (!parsed || !parsed->is_object())
        return error(r, 400, "bad_json", u"Could not parse request body as JSON: "_s
                                             + (parsed ? u"expected an object"_s : why));
    out = *parsed;
    return std::nullopt;
}

// Looks the user up by the normalised email; nullopt when no row matches.
std::optional<AuthApi::UserRow> AuthApi::findUserByEmail(const QString &email)
{
    const PgResult res = m_db.exec("select id, email, email_confirmed_at is not null from auth.users "
                                   "where email = $1",
                                   {normalisedEmail(email).toUtf8()});
    if (res.rows() == 0)
        return std::nullopt;
    return UserRow{res.value(0, 0), res.text(0, 1), res.value(0, 2) == "t"};
}

// The id is cast to uuid in SQL, so callers pass its textual form, such as a JWT sub.
std::optional<AuthApi::UserRow> AuthApi::findUserById(const QByteArray &id)
{
    const PgResult res = m_db.exec("select id, email, email_confirmed_at is not null from auth.users "
                                   "where id = $1::uuid",
                                   {id});
    if (res.rows() == 0)
        return std::nullopt;
    return UserRow{res.value(0, 0), res.text(0, 1), res.value(0, 2) == "t"};
}

// The user's JSON is built by the database function devserver.user_json; a missing user or an
// unparsable result gives an empty object, and accessToken then falls back to its defaults for the
// missing fields.
Json AuthApi::userJson(const QByteArray &userId)
{
    const PgResult res = m_db.exec("select devserver.user_json(u) from auth.users u where u.id = $1::uuid", {userId});
    return res.rows() ? parseJson(res.value(0, 0)).value_or(Json::object()) : Json::object();
}

// Signs a JWT for the user and returns it with the user JSON; expiresAt is an out parameter set to
// now plus tokenLifetime, so sessionFor reports the same instant that was signed. The amr entry
// records how the session began, stamped with the issue time.
Json AuthApi::accessToken(const QByteArray &userId, const QByteArray &sessionId, const QString &amrMethod,
                          qint64 &expiresAt)
{
    const Json user = userJson(userId);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    expiresAt = now + m_settings.tokenLifetime;
    const Json claims = {
        {"iss", toStd(m_settings.externalUrl + u"/auth/v1"_s)},
        {"sub", userId.toStdString()},
        {"aud", "authenticated"},
        {"exp", expiresAt},
        {"iat", now},
        {"email", user.value("email", "")},
        {"phone", ""},
        {"app_metadata", user.value("app_metadata", Json::object())},
        {"user_metadata", user.value("user_metadata", Json::object())},
        {"role", "authenticated"},
        {"aal", "aal1"},
        {"amr", Json::array({{{"method", toStd(amrMethod)}, {"timestamp", now}}})},
        {"session_id", sessionId.toStdString()},
        {"is_anonymous", false},
    };
    return Json{{"token", m_jwt.sign(claims).toStdString()}, {"user", user}};
}

// Creates or continues a session. An empty sessionId opens a new session row with amrMethod and
// stamps last_sign_in_at; a given one keeps the amr stored on that session and ignores amrMethod.
// An empty refreshToken mints and stores a new one; a given one is returned unchanged, since
// refreshGrant has already stored it.
Json AuthApi::sessionFor(const QByteArray &userId, const QString &amrMethod, QByteArray sessionId,
                         QByteArray refreshToken)
{
    QString amr = amrMethod;
    if (sessionId.isEmpty()) {
        sessionId = m_db.exec("insert into auth.sessions (user_id, amr) values ($1::uuid, $2) returning id",
                              {userId, amrMethod.toUtf8()})
                        .value(0, 0);
        m_db.exec("update auth.users set last_sign_in_at = now() where id = $1::uuid", {userId});
    } else {
        amr = m_db.exec("select amr from auth.sessions where id = $1::uuid", {sessionId}).text(0, 0);
    }
    if (refreshToken.isEmpty()) {
        refreshToken = randomToken(24);
        m_db.exec("insert into auth.refresh_tokens (token, user_id, session_id) values ($1, $2::uuid, $3::uuid)",
                  {refreshToken, userId, sessionId});
    }
    qint64 expiresAt = 0;
    Json access = accessToken(userId, sessionId, amr, expiresAt);
    return Json{{"access_token", access["token"]},
                {"token_type", "bearer"},
                {"expires_in", m_settings.tokenLifetime},
                {"expires_at", expiresAt},
                {"refresh_token", refreshToken.toStdString()},
                {"user", access["user"]}};
}

// Picks the redirect target: redirect_to from the query, else from a header, else siteUrl, which
// is also the answer whenever the target fails the checks below.
QString AuthApi::redirectFor(const Request &r) const
{
    QString wanted = r.queryValue(u"redirect_to"_s).value_or(QString());
    if (wanted.isEmpty())
        wanted = QString::fromUtf8(r.header("redirect_to"));
    if (wanted.isEmpty())
        return m_settings.siteUrl;
    // Strict parsing; an unparseable target falls back to the site URL.
    const QUrl url(wanted, QUrl::StrictMode);
    if (!url.isValid())
        return m_settings.siteUrl;
    const QUrl site(m_settings.siteUrl);
    // Only http and https qualify here, and only for a loopback host or the site's own scheme and
    // host; with the site on https, an http link to the same host does not pass this rule.
    if ((url.scheme() == u"http"_s || url.scheme() == u"https"_s)
        && (isLoopbackHost(url.host()) || (url.scheme() == site.scheme() && url.host() == site.host())))
        return wanted;
    // Otherwise an entry of redirectAllow must be a plain string prefix of the raw target; empty
    // entries are skipped because every string starts with them.
    for (const QString &prefix : m_settings.redirectAllow) {
        if (!prefix.isEmpty() && wanted.startsWith(prefix))
            return wanted;
    }
    // The hosted server never refuses a redirect: it silently sends the user to the site.
    return m_settings.siteUrl;
}

// Returns nullopt when neither PKCE field is sent or both are valid; a lone field, a challenge
// outside 43 to 128 unreserved URL characters, or a method other than S256 or plain in any case is
// a 400.
std::optional<Response> AuthApi::checkPkceParams(const Request &r, const Json &body) const
{
    const QString challenge = text(body, "code_challenge");
    const QString method = text(body, "code_challenge_method");
    if (challenge.isEmpty() && method.isEmpty())
        return std::nullopt;
    if (challenge.isEmpty() || method.isEmpty())
        return error(r, 400, "validation_failed", u"PKCE flow requires code_challenge_method and code_challenge"_s);
    static const QRegularExpression re(u"^[a-zA-Z0-9._~-]{43,128}$"_s);
    if (!re.match(challenge).hasMatch())
        return error(r, 400, "validation_failed", u"code challenge has to be between 43 and 128 characters"_s);
    const QString m = method.toLower();
    if (m != u"s256"_s && m != u"plain"_s)
        return error(r, 400, "validation_failed", u"code challenge method not supported"_s);
    return std::nullopt;
}

// Issues a signup or recovery mail for the user, or returns a 429 if the previous one of that kind
// is younger than emailFrequency seconds; any kind other than "signup" uses the recovery columns.
// It writes only to the database, the token into the user's row and the mail into
// devserver.mailbox, so the caller must commit its transaction for either to persist.
std::optional<Response> AuthApi::sendMail(const Request &r, const UserRow &user, const QString &kind,
                                          const Json &body)
{
    const bool signupMail = kind == u"signup"_s;
    const QByteArray sentColumn = signupMail ? "confirmation_sent_at" : "recovery_sent_at";
    const QByteArray tokenColumn = signupMail ? "confirmation_token" : "recovery_token";
    const PgResult age = m_db.exec("select extract(epoch from now() - " + sentColumn
                                       + ")::float8 from auth.users where id = $1::uuid",
                                   {user.id});
    // A null sent-at means no mail of this kind was ever sent, so there is no limit. Example:
    // emailFrequency 60 and elapsed 12.3 give a wait of ceil(47.7) = 48 seconds.
    if (!age.isNull(0, 0)) {
        const double elapsed = age.value(0, 0).toDouble();
        if (elapsed < m_settings.emailFrequency) {
            const int wait = int(std::ceil(m_settings.emailFrequency - elapsed));
            return error(r, 429, "over_email_send_rate_limit",
                         u"For security purposes, you can only request this after %1 seconds."_s.arg(wait));
        }
    }
    const QString otp = sixDigits();
    QByteArray stored = tokenHash(user.email, otp);
    const QString challenge = text(body, "code_challenge");
    // With PKCE the token gets a "pkce_" prefix, which verifyGet uses to answer with a code
    // instead of a session, and a flow_state row with a fresh random auth_code ties the challenge
    // to this user; the method is stored in lower case, which pkceGrant relies on when it tests
    // for "plain".
    if (!challenge.isEmpty()) {
        stored = "pkce_" + stored;
        m_db.exec("insert into auth.flow_state (user_id, auth_code, code_challenge, code_challenge_method, "
                  "authentication_method) values ($1::uuid, gen_random_uuid()::text, $2, lower($3), $4)",
                  {user.id, challenge.toUtf8(), text(body, "code_challenge_method").toUtf8(),
                   signupMail ? QByteArray("email/signup") : QByteArray("recovery")});
    }
    // Overwrites any earlier token of the same kind, so only the newest link or code matches; the
    // sent time restarts both the rate limit and the otpLifetime window that verifyPost and
    // verifyGet check.
    m_db.exec("update auth.users set " + tokenColumn + " = $2, " + sentColumn + " = now() where id = $1::uuid",
              {user.id, stored});
    // The link carries the stored hash, not the code, so it can be matched without the email; the
    // redirect target is percent-encoded as a single query value.
    const QString link = m_settings.externalUrl + u"/auth/v1/verify?token="_s + QString::fromLatin1(stored)
                         + u"&type="_s + kind + u"&redirect_to="_s + QString::fromLatin1(pct(redirectFor(r)));
    const QString subject = signupMail ? u"Confirm Your Signup"_s : u"Reset Your Password"_s;
    const QString mailBody = (signupMail ? u"Follow this link to confirm your user:\n"_s
                                         : u"Follow this link to reset the password for your user:\n"_s)
                             + link + u"\n\nAlternatively, enter the code: "_s + otp + u'\n';
    m_db.exec("insert into devserver.mailbox (recipient, kind, subject, body, link, otp) "
              "values ($1, $2, $3, $4, $5, $6)",
              {user.email.toUtf8(), kind.toUtf8(), subject.toUtf8(), mailBody.toUtf8(), link.toUtf8(), otp.toUtf8()});
    return std::nullopt;
}

// grant_type comes from the query string, the credentials from the JSON body. All three grants run
// in one transaction that is committed whatever they return, so writes made on an error path, such
// as refreshGrant deleting a session, are kept.
Response AuthApi::token(const Request &r)
{
    const QString grant = r.queryValue(u"grant_type"_s).value_or(QString());
    Json body;
    if (auto bad = readBody(r, body))
        return *bad;
    PgTransaction tx(m_db);
    Response out = [&] {
        if (grant == u"password"_s)
            return passwordGrant(r, body);
        if (grant == u"refresh_token"_s)
            return refreshGrant(r, body);
        if (grant == u"pkce"_s)
            return pkceGrant(r, body);
        return error(r, 400, "invalid_credentials", u"unsupported_grant_type"_s);
    }();
    tx.commit();
    return out;
}

// The password is checked inside SQL by crypt() against the stored bcrypt hash, after normalising
// the email. A wrong password and an unknown email get the same invalid_credentials answer; an
// unconfirmed user is told so only after giving the right password.
Response AuthApi::passwordGrant(const Request &r, const Json &body)
{
    const QString email = text(body, "email");
    const QString password = text(body, "password");
    if (email.isEmpty())
        return error(r, 400, "validation_failed", u"missing email or phone"_s);
    const PgResult res = m_db.exec("select id, email_confirmed_at is not null from auth.users "
                                   "where email = $1 and encrypted_password = crypt($2, encrypted_password)",
                                   {normalisedEmail(email).toUtf8(), password.toUtf8()});
    if (res.rows() == 0)
        return error(r, 400, "invalid_credentials", u"Invalid login credentials"_s);
    if (res.value(0, 1) != "t")
        return error(r, 400, "email_not_confirmed", u"Email not confirmed"_s);
    return Response::json(200, sessionFor(res.value(0, 0), u"password"_s));
}

// Rotates a refresh token: the presented one is revoked and a new child recording it as parent is
// issued on the same session. Tokens shorter than 12 bytes are refused before any lookup, and "for
// update" serialises two refreshes of the same token.
Response AuthApi::refreshGrant(const Request &r, const Json &body)
{
    const QByteArray given = text(body, "refresh_token").toUtf8();
    if (given.size() < 12)
        return error(r, 400, "validation_failed", u"Refresh token is not valid"_s);
    const PgResult found = m_db.exec("select user_id, session_id, revoked from auth.refresh_tokens "
                                     "where token = $1 for update",
                                     {given});
    if (found.rows() == 0)
        return error(r, 400, "refresh_token_not_found", u"Invalid Refresh Token: Refresh Token Not Found"_s);
    const QByteArray userId = found.value(0, 0);
    const QByteArray sessionId = found.value(0, 1);
    // Example: A was rotated to B, so B is the session's newest unrevoked token and its parent is
    // A. Presenting A again returns B once more without rotating; presenting any other revoked
    // token deletes the whole session and fails.
    if (found.value(0, 2) == "t") {
        // A client that lost the answer of its last refresh may present the parent of the
        // active token once more; any older token means the family leaked.
        const PgResult active = m_db.exec("select token, parent from auth.refresh_tokens where session_id = $1::uuid "
                                          "and not revoked order by id desc limit 1",
                                          {sessionId});
        if (active.rows() && active.value(0, 1) == given)
            return Response::json(200, sessionFor(userId, {}, sessionId, active.value(0, 0)));
        // authenticate requires the session row, so after this delete the session's access tokens
        // are rejected too; token() still commits the delete although an error is returned.
        m_db.exec("delete from auth.sessions where id = $1::uuid", {sessionId});
        return error(r, 400, "refresh_token_already_used", u"Invalid Refresh Token: Already Used"_s);
    }
    m_db.exec("update auth.refresh_tokens set revoked = true, updated_at = now() where token = $1", {given});
    const QByteArray next = randomToken(24);
    m_db.exec("insert into auth.refresh_tokens (token, user_id, session_id, parent) "
              "values ($1, $2::uuid, $3::uuid, $4)",
              {next, userId, sessionId, given});
    return Response::json(200, sessionFor(userId, {}, sessionId, next));
}

// Exchanges an auth_code issued by verifyGet for a session. The flow row is locked and must be
// younger than flowStateLifetime seconds; its challenge must equal the verifier itself for plain,
// or otherwise the unpadded base64url SHA-256 of the verifier. The row is then deleted, so each
// code works once.
Response AuthApi::pkceGrant(const Request &r, const Json &body)
{
    const QString code = text(body, "auth_code");
    const QString verifier = text(body, "code_verifier");
    if (code.isEmpty() || verifier.isEmpty())
        return error(r, 400, "validation_failed",
                     u"invalid request: both auth code and code verifier should be non-empty"_s);
    const PgResult flow = m_db.exec(
        "select id, user_id, code_challenge, code_challenge_method, authentication_method, "
        "extract(epoch from now() - created_at)::float8 from auth.flow_state where auth_code = $1 for update",
        {code.toUtf8()});
    if (flow.rows() == 0)
        return error(r, 404, "flow_state_not_found", u"invalid flow state, no valid flow state found"_s);
    if (flow.value(0, 5).toDouble() > m_settings.flowStateLifetime)
        return error(r, 422, "flow_state_expired", u"invalid flow state, flow state has expired"_s);
    const QByteArray challenge = flow.value(0, 2);
    const QByteArray computed = flow.value(0, 3) == "plain"
                                    ? verifier.toUtf8()
                                    : QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256)
                                          .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    if (computed != challenge)
        return error(r, 400, "bad_code_verifier", u"code challenge does not match previously saved code verifier"_s);
    m_db.exec("delete from auth.flow_state where id = $1::uuid", {flow.value(0, 0)});
    // Recovery flows start a session marked recovery; every other flow counts as otp.
    const QString method = flow.text(0, 4) == u"recovery"_s ? u"recovery"_s : u"otp"_s;
    return Response::json(200, sessionFor(flow.value(0, 1), method));
}

// Validates in a fixed order, email format, password presence, length, PKCE fields and data type,
// before touching the database, so a malformed request gets the first failing check's error. A
// data object becomes the new user's metadata.
Response AuthApi::signup(const Request &r)
{
    Json body;
    if (auto bad = readBody(r, body))
        return *bad;
    const QString email = normalisedEmail(text(body, "email"));
    const QString password = text(body, "password");
    if (!validEmail(email))
        return error(r, 400, "validation_failed", u"Unable to validate email address: invalid format"_s);
    if (password.isEmpty())
        return error(r, 422, "validation_failed", u"Signup requires a valid password"_s);
    if (password.size() < m_settings.minPasswordLength)
        return error(r, 422, "weak_password",
                     u"Password should be at least %1 characters."_s.arg(m_settings.minPasswordLength),
                     {{"weak_password", {{"reasons", Json::array({"length"})}}}});
    if (auto bad = checkPkceParams(r, body))
        return *bad;
    const Json &data = jsonMember(body, "data");
    if (!data.is_null() && !data.is_object())
        return error(r, 400, "validation_failed", u"data must be an object"_s);

    PgTransaction tx(m_db);
    // An existing address never gets a second row. Confirmed with autoConfirm on: refused.
    // Confirmed otherwise: a fabricated response. Unconfirmed: the signup mail is sent again,
    // subject to the rate limit.
    if (const auto existing = findUserByEmail(email)) {
        if (existing->confirmed) {
            if (m_settings.autoConfirm)
                return error(r, 422, "user_already_exists", u"User already registered"_s);
            // Answer like a fresh sign-up so the address book of the project cannot be probed.
            Json fake = userJson(existing->id);
            // A throwaway uuid from the database replaces the real id, and the fields a brand-new
            // unconfirmed user would not have yet are emptied or nulled.
            fake["id"] = toStd(QString::fromLatin1(
                m_db.exec("select gen_random_uuid()::text").value(0, 0)));
            fake["identities"] = Json::array();
            fake["user_metadata"] = Json::object();
            fake["confirmation_sent_at"] = nullptr;
            fake["email_confirmed_at"] = nullptr;
            fake["confirmed_at"] = nullptr;
            fake["last_sign_in_at"] = nullptr;
            tx.commit();
            return Response::json(200, fake);
        }
        // A rate-limit answer returns before commit, leaving this transaction uncommitted.
        if (auto tooSoon = sendMail(r, *existing, u"signup"_s, body))
            return *tooSoon;
        const Json user = userJson(existing->id);
        tx.commit();
        return Response::json(200, user);
    }
    // The password is hashed in SQL with bcrypt at cost 8; with autoConfirm the email counts as
    // confirmed at once, otherwise email_confirmed_at stays null until a verify call sets it.
    const QByteArray id = m_db.exec("insert into auth.users (email, encrypted_password, raw_user_meta_data, "
                                    "email_confirmed_at) values ($1, crypt($2, gen_salt('bf', 8)), $3::jsonb, "
                                    "case when $4 then now() end) returning id",
                                    {email.toUtf8(), password.toUtf8(),
                                     data.is_object() ? dumpJson(data) : QByteArray("{}"),
                                     m_settings.autoConfirm ? QByteArray("true") : QByteArray("false")})
                              .value(0, 0);
    // With autoConfirm the caller gets a full session straight away, as after a password sign-in,
    // and no mail is sent.
    if (m_settings.autoConfirm) {
        Json session = sessionFor(id, u"password"_s);
        tx.commit();
        return Response::json(200, session);
    }
    // The row is built from the id just inserted and the normalised email, so no second lookup is
    // needed.
    if (auto tooSoon = sendMail(r, UserRow{id, email, false}, u"signup"_s, body))
        return *tooSoon;
    const Json user = userJson(id);
    tx.commit();
    return Response::json(200, user);
}

// Accepts the four listed types but only acts for signup on an existing unconfirmed user; every
// other valid request, an unknown email included, gets the same empty 200 unless the rate limit
// answers 429.
Response AuthApi::resend(const Request &r)
{
    Json body;
    if (auto bad = readBody(r, body))
        return *bad;
    const QString type = text(body, "type");
    if (type != u"signup"_s && type != u"email_change"_s && type != u"sms"_s && type != u"phone_change"_s)
        return error(r, 400, "validation_failed",
                     u"Missing one of these types: signup, email_change, sms, phone_change"_s);
    if (auto bad = checkPkceParams(r, body))
        return *bad;
    PgTransaction tx(m_db);
    // findUserByEmail normalises the address; a missing email reads as "" and finds nobody.
    const auto user = findUserByEmail(text(body, "email"));
    if (type == u"signup"_s && user && !user->confirmed) {
        if (auto tooSoon = sendMail(r, *user, u"signup"_s, body))
            return *tooSoon;
    }
    tx.commit();
    return Response::json(200, Json::object());
}

// Sends a recovery mail when the email belongs to a user, confirmed or not; unknown addresses get
// the same empty 200, while a blank or whitespace-only email is a 400.
Response AuthApi::recover(const Request &r)
{
    Json body;
    if (auto bad = readBody(r, body))
        return *bad;
    const QString email = text(body, "email");
    if (email.trimmed().isEmpty())
        return error(r, 400, "validation_failed", u"Password recovery requires an email"_s);
    if (auto bad = checkPkceParams(r, body))
        return *bad;
    PgTransaction tx(m_db);
    if (const auto user = findUserByEmail(email)) {
        if (auto tooSoon = sendMail(r, *user, u"recovery"_s, body))
            return *tooSoon;
    }
    tx.commit();
    return Response::json(200, Json::object());
}

// Confirms a mailed token and opens a session. Either token_hash alone, the value carried by a
// mail link, or email plus the six-digit token, from which the hash is rebuilt.
Response AuthApi::verifyPost(const Request &r)
{
    Json body;
    if (auto bad = readBody(r, body))
        return *bad;
    const QString type = text(body, "type");
    const QString email = text(body, "email");
    const QString token = text(body, "token");
    const QString hash = text(body, "token_hash");
    if (!hash.isEmpty() && (!email.isEmpty() || !token.isEmpty() || !text(body, "phone").isEmpty()))
        return error(r, 400, "validation_failed", u"Only the token_hash and type should be provided"_s);
    static const QStringList types = {u"signup"_s, u"invite"_s, u"recovery"_s, u"magiclink"_s,
                                      u"email_change"_s, u"email"_s};
    if (!types.contains(type))
        return error(r, 400, "validation_failed", u"Verify requires a verification type"_s);
    if (hash.isEmpty() && (email.isEmpty() || token.isEmpty()))
        return error(r, 422, "validation_failed", u"Verify requires either a token or a token hash"_s);
    // recovery uses the recovery_* columns and every other accepted type the confirmation_* ones;
    // invite and email_change are always rejected as expired.
    const QByteArray column = type == u"recovery"_s ? "recovery" : "confirmation";
    if (type == u"invite"_s || type == u"email_change"_s)
        return error(r, 403, "otp_expired", u"Token has expired or is invalid"_s);

    PgTransaction tx(m_db);
    // The token is trimmed and the email normalised, matching how sendMail built the hash from the
    // stored email.
    const QByteArray stored = hash.isEmpty() ? tokenHash(normalisedEmail(email), token.trimmed()) : hash.toUtf8();
    // The stored token may carry the pkce_ prefix, so both forms match. With email plus token the
    // row must also match the email; with a hash the third parameter is sent as null and "$3::text
    // is null" always holds, keeping the parameter count the same for both queries. Only tokens
    // sent within otpLifetime seconds match.
    const QByteArray sql = "select id from auth.users where " + column + "_token is not null and (" + column
                           + "_token = $1 or " + column + "_token = 'pkce_' || $1) and " + column
                           + "_sent_at > now() - make_interval(secs => $2::int)"
                           + (hash.isEmpty() ? QByteArray(" and email = $3") : QByteArray(" and $3::text is null"));
    const PgResult found = m_db.exec(sql, {stored, QByteArray::number(m_settings.otpLifetime),
                                           hash.isEmpty() ? PgParam(normalisedEmail(email).toUtf8()) : std::nullopt});
    if (found.rows() == 0)
        return error(r, 403, "otp_expired", u"Token has expired or is invalid"_s);
    const QByteArray id = found.value(0, 0);
    // Clearing the token makes it single-use; coalesce keeps the first confirmation time, so
    // recovery leaves a confirmed user's time alone but does confirm an unconfirmed user.
    m_db.exec("update auth.users set " + column
                  + "_token = null, email_confirmed_at = coalesce(email_confirmed_at, now()), updated_at = now() "
                    "where id = $1::uuid",
              {id});
    Json session = sessionFor(id, type == u"recovery"_s ? u"recovery"_s : u"otp"_s);
    tx.commit();
    return Response::json(200, session);
}

// Handles the link clicked in a mail and answers with a 303 to the target from redirectFor.
// Failures put error details in the fragment; success either appends a one-time code for PKCE
// tokens or puts the session's tokens in the fragment.
Response AuthApi::verifyGet(const Request &r)
{
    const QString token = r.queryValue(u"token"_s).value_or(QString());
    const QString type = r.queryValue(u"type"_s).value_or(QString());
    const QString redirect = redirectFor(r);
    const bool pkce = token.startsWith(u"pkce_"_s);
    // Any fragment already on the target is replaced by the error parameters, which use + for
    // spaces; PKCE targets also get them as query parameters, percent-encoded by withParam.
    const auto failed = [&] {
        QString location = redirect;
        const QString params =
            u"error=access_denied&error_code=otp_expired&error_description=Email+link+is+invalid+or+has+expired&sb="_s;
        if (pkce) {
            location = withParam(location, u"error"_s, u"access_denied"_s);
            location = withParam(location, u"error_code"_s, u"otp_expired"_s);
            location = withParam(location, u"error_description"_s, u"Email link is invalid or has expired"_s);
        }
        return Response::empty(303).withHeader("Location", (location.section(u'#', 0, 0) + u'#' + params).toUtf8());
    };
    // Unlike verifyPost, the token must equal the stored column exactly, pkce_ prefix included,
    // since the link carries the stored value.
    if (token.isEmpty() || (type != u"signup"_s && type != u"recovery"_s && type != u"magiclink"_s
                            && type != u"email"_s))
        return failed();
    const QByteArray column = type == u"recovery"_s ? "recovery" : "confirmation";

    PgTransaction tx(m_db);
    const PgResult found = m_db.exec("select id from auth.users where " + column + "_token = $1 and " + column
                                         + "_sent_at > now() - make_interval(secs => $2::int) for update",
                                     {token.toUtf8(), QByteArray::number(m_settings.otpLifetime)});
    if (found.rows() == 0)
        return failed();
    const QByteArray id = found.value(0, 0);
    m_db.exec("update auth.users set " + column
                  + "_token = null, email_confirmed_at = coalesce(email_confirmed_at, now()), updated_at = now() "
                    "where id = $1::uuid",
              {id});
    // For PKCE the user's newest flow_state of the matching kind is stamped as issued and its
    // auth_code is sent back as ?code, to be exchanged through pkceGrant; no session is made here,
    // and a missing flow row reports failure and returns before commit.
    if (pkce) {
        const PgResult flow = m_db.exec(
            "update auth.flow_state set auth_code_issued_at = now() where id = (select id from auth.flow_state "
            "where user_id = $1::uuid and authentication_method = $2 order by created_at desc limit 1) "
            "returning auth_code",
            {id, type == u"recovery"_s ? QByteArray("recovery") : QByteArray("email/signup")});
        if (flow.rows() == 0)
            return failed();
        tx.commit();
        return Response::empty(303).withHeader("Location",
                                               withParam(redirect, u"code"_s, flow.text(0, 0)).toUtf8());
    }
    const Json session = sessionFor(id, type == u"recovery"_s ? u"recovery"_s : u"otp"_s);
    tx.commit();
    // Strings are percent-encoded as they are; numbers such as expires_at are first dumped to
    // their JSON text.
    const auto enc = [](const Json &v) {
        return QString::fromLatin1(pct(v.is_string() ? toQ(v.get_ref<const std::string &>()) : toQ(v.dump())));
    };
    const QString fragment = u"access_token="_s + enc(session["access_token"]) + u"&expires_at="_s
                             + enc(session["expires_at"]) + u"&expires_in="_s + enc(session["expires_in"])
                             + u"&refresh_token="_s + enc(session["refresh_token"])
                             + u"&sb=&token_type=bearer&type="_s + type;
    return Response::empty(303).withHeader("Location",
                                           (redirect.section(u'#', 0, 0) + u'#' + fragment).toUtf8());
}

// Returns either the caller's user and session ids or the error response to send. Only "Bearer "
// and "bearer " prefixes are accepted, and mid(7) drops exactly that prefix. An expired token gets
// its own message, any other failed check the signature message, both as 403. The session_id claim
// must still name a row in auth.sessions, so logout takes effect even for access tokens that have
// not expired.
std::variant<AuthApi::Bearer, Response> AuthApi::authenticate(const Request &r)
{
    const QByteArray header = r.header("Authorization");
    if (!header.startsWith("Bearer ") && !header.startsWith("bearer "))
        return error(r, 401, "no_authorization", u"This endpoint requires a valid Bearer token"_s);
    const auto verified = m_jwt.verify(header.mid(7).trimmed(), QDateTime::currentSecsSinceEpoch());
    if (verified.check == Jwt::Check::expired)
        return error(r, 403, "bad_jwt",
                     u"invalid JWT: unable to parse or verify signature, token has invalid claims: token is expired"_s);
    if (verified.check != Jwt::Check::valid)
        return error(r, 403, "bad_jwt", u"invalid JWT: unable to parse or verify signature, signature is invalid"_s);
    const QString sub = text(verified.claims, "sub");
    if (sub.isEmpty())
        return error(r, 403, "bad_jwt", u"invalid claim: missing sub claim"_s);
    const auto user = findUserById(sub.toUtf8());
    if (!user)
        return error(r, 403, "user_not_found", u"User from sub claim in JWT does not exist"_s);
    const QByteArray sessionId = text(verified.claims, "session_id").toUtf8();
    if (sessionId.isEmpty()
        || m_db.exec("select 1 from auth.sessions where id = $1::uuid", {sessionId}).rows() == 0)
        return error(r, 403, "session_not_found", u"Session from session_id claim in JWT does not exist"_s);
    return Bearer{user->id, sessionId};
}

Response AuthApi::getUser(const Request &r)
{
    const auto who = authenticate(r);
    if (const auto *bad = std::get_if<Response>(&who))
        return *bad;
    return Response::json(200, userJson(std::get<Bearer>(who).userId));
}

// Authenticated update of the caller's own row in one transaction. An email is allowed only if it
// equals the current one after normalising; a string password must meet minPasswordLength and
// differ from the current one, tested by crypt() in SQL; a data object is merged shallowly with
// jsonb ||, so given keys replace old ones and the rest stay.
Response AuthApi::putUser(const Request &r)
{
    const auto who = authenticate(r);
    if (const auto *bad = std::get_if<Response>(&who))
        return *bad;
    const QByteArray userId = std::get<Bearer>(who).userId;
    Json body;
    if (auto bad = readBody(r, body))
        return *bad;
    PgTransaction tx(m_db);
    const QString email = text(body, "email");
    if (!email.isEmpty() && normalisedEmail(email) != findUserById(userId)->email)
        return error(r, 422, "validation_failed", u"Changing the e-mail address is not supported here"_s);
    const Json &password = jsonMember(body, "password");
    if (password.is_string()) {
        const QString pw = toQ(password.get_ref<const std::string &>());
        if (pw.size() < m_settings.minPasswordLength)
            return error(r, 422, "weak_password",
                         u"Password should be at least %1 characters."_s.arg(m_settings.minPasswordLength),
                         {{"weak_password", {{"reasons", Json::array({"length"})}}}});
        if (m_db.exec("select 1 from auth.users where id = $1::uuid and encrypted_password = crypt($2, "
                      "encrypted_password)",
                      {userId, pw.toUtf8()})
                .rows())
            return error(r, 422, "same_password", u"New password should be different from the old password."_s);
        m_db.exec("update auth.users set encrypted_password = crypt($2, gen_salt('bf', 8)), updated_at = now() "
                  "where id = $1::uuid",
                  {userId, pw.toUtf8()});
    }
    const Json &data = jsonMember(body, "data");
    if (data.is_object())
        m_db.exec("update auth.users set raw_user_meta_data = raw_user_meta_data || $2::jsonb, updated_at = now() "
                  "where id = $1::uuid",
                  {userId, dumpJson(data)});
    const Json user = userJson(userId);
    tx.commit();
    return Response::json(200, user);
}

// Deletes sessions by scope, default global: global ends all the user's sessions, local only the
// current one, others all but the current one. Access tokens of deleted sessions then fail
// authenticate.
Response AuthApi::logout(const Request &r)
{
    const auto who = authenticate(r);
    if (const auto *bad = std::get_if<Response>(&who))
        return *bad;
    const Bearer bearer = std::get<Bearer>(who);
    const QString scope = r.queryValue(u"scope"_s).value_or(u"global"_s);
    if (scope == u"global"_s)
        m_db.exec("delete from auth.sessions where user_id = $1::uuid", {bearer.userId});
    else if (scope == u"local"_s)
        m_db.exec("delete from auth.sessions where id = $1::uuid", {bearer.sessionId});
    else if (scope == u"others"_s)
        m_db.exec("delete from auth.sessions where user_id = $1::uuid and id <> $2::uuid",
                  {bearer.userId, bearer.sessionId});
    else
        return error(r, 400, "validation_failed", u"Unsupported logout scope"_s);
    return Response::empty(204);
}

} // namespace lumedra::devserver
