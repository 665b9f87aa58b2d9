// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/hosted/supabase_backend.h"

#include "storage/hosted/supabase_wire.h"

#include "lumedra_version.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroFuture>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPromise>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace lumedra {

namespace {

// The reply is released through deleteLater, so the event loop destroys it instead of the
// coroutine, which may end inside one of the reply's own signals.
struct DeleteLater {
    void operator()(QObject *o) const { o->deleteLater(); }
};

// Verbs as objects: GCC 12 mishandles temporary arrays among the arguments of a co_await.
const QByteArray kGet = QByteArrayLiteral("GET");
const QByteArray kPost = QByteArrayLiteral("POST");
const QByteArray kPut = QByteArrayLiteral("PUT");

// Sent as X-Client-Info on every request that goes through send.
const QByteArray kClientInfo = QByteArrayLiteral("lumedra/" LUMEDRA_VERSION_STRING);

/// Seconds before expiry at which a session is refreshed: a third of its lifetime, at most 90.
qint64 refreshMargin(const AuthSession &s)
{
    // A missing or non-positive lifetime is taken as 3600 s. For example, 3600 gives 1200, clamped
    // to 90; 120 gives 40; 2 gives 0, clamped to 1.
    const qint64 lifetime = s.expiresIn > 0 ? s.expiresIn : 3600;
    return std::clamp<qint64>(lifetime / 3, 1, 90);
}

/// An error of the refresh grant that means the session is over (not a passing failure).
bool refusesSession(const BackendError &e)
{
    // Only 4xx answers other than 408 and 429 count as refusals. Status 0 (network error, timeout,
    // answer too large) and 5xx answers count as passing failures.
    return e.httpStatus() >= 400 && e.httpStatus() < 500 && e.httpStatus() != 408 && e.httpStatus() != 429;
}

// Query lists are built outside co_await expressions: GCC 12 cannot keep the backing array of
// an initializer list alive across a suspension.
QList<std::pair<QString, QString>> grant(const QString &type)
{
    return {{u"grant_type"_s, type}};
}

QList<std::pair<QString, QString>> scopeLocal()
{
    return {{u"scope"_s, u"local"_s}};
}

/// True when @p row names an owner other than @p uid.
bool ownedByOther(const Json &row, const QString &uid)
{
    // A row without owner_id, or with a null one, is not foreign, so it passes this check.
    const Json &owner = jsonMember(row, "owner_id");
    return !owner.is_null() && jsonToText(owner) != uid;
}

BackendError timedOut(std::chrono::milliseconds timeout)
{
    // Status 0 puts a timeout among the passing failures; for example, 15000 ms reads "15 s".
    return BackendError(0, u"timeout"_s,
                        u"The server did not answer within %1 s"_s.arg(double(timeout.count()) / 1000.0));
}

BackendError noSession()
{
    return BackendError(401, u"no_authorization"_s, u"This operation requires a signed-in user"_s);
}

} // namespace

SupabaseBackend::SupabaseBackend(Options options, QObject *parent)
    : Backend(parent), m_options(std::move(options)), m_network(new QNetworkAccessManager(this))
{
    while (m_options.url.endsWith(u'/'))
        m_options.url.chop(1);
    m_refreshTimer.setSingleShot(true);
    // The timer is single-shot and is armed only by scheduleRefresh, or by the 5 s retry below.
    connect(&m_refreshTimer, &QTimer::timeout, this, [this] {
        // Fire and forget: the coroutine owns its own error handling.
        [](QPointer<SupabaseBackend> self) -> QCoro::Task<> {
            // The QPointer guards against the backend being destroyed while the refresh is
            // suspended; it is checked again after the await.
            if (!self || !self->m_session)
                co_return;
            bool transient = false;
            try {
                const AuthSession fresh = co_await self->refreshSession();
                Q_UNUSED(fresh);
            } catch (const BackendError &e) {
                // On a refusal, refreshWith has already dropped the session when its token
                // matched, so no retry is armed. A passing failure is retried in 5 s, but only
                // while a session remains.
                transient = !refusesSession(e);
            }
            // A passing failure (network, server busy) is tried again a little later; a refused
            // session is already gone.
            if (self && transient && self->m_session)
                self->m_refreshTimer.start(5s);
        }(this);
    });
}

SupabaseBackend::~SupabaseBackend() = default;

QDateTime SupabaseBackend::now() const
{
    // An optional clock from the options replaces the system UTC time for every expiry calculation
    // in this class.
    return m_options.clock ? m_options.clock() : QDateTime::currentDateTimeUtc();
}

QUrl SupabaseBackend::endpoint(const QString &path, const QByteArray &encodedQuery) const
{
    // The query arrives already encoded; StrictMode parsing yields an invalid URL rather than a
    // silently corrected one.
    QByteArray full = m_options.url.toUtf8() + path.toUtf8();
    if (!encodedQuery.isEmpty())
        full += '?' + encodedQuery;
    return QUrl::fromEncoded(full, QUrl::StrictMode);
}

QString SupabaseBackend::bearer() const
{
    // Without a session, the anonymous key acts as the bearer token.
    return m_session ? m_session->accessToken : m_options.anonKey;
}

QCoro::Task<SupabaseBackend::Reply> SupabaseBackend::send(HttpCall call)
{
    QNetworkRequest request(call.url);
    // Redirects are not followed: a 3xx answer comes back as its own status, and authCall treats
    // it as an error.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader("apikey", m_options.anonKey.toUtf8());
    request.setRawHeader("X-Client-Info", kClientInfo);
    for (const auto &[name, value] : std::as_const(call.headers))
        request.setRawHeader(name, value);
    // Owned for the whole coroutine, so the reply is released on every exit, including the throws
    // below.
    std::unique_ptr<QNetworkReply, DeleteLater> reply(
        call.verb == kGet ? m_network->get(request) : m_network->sendCustomRequest(request, call.verb, call.body));

    // The answer is taken as it arrives (decompressed), so its size is known before it is whole.
    QByteArray body;
    bool tooLarge = false;
    QNetworkReply *r = reply.get();
    // The body is collected as chunks arrive. Once it exceeds kMaxAnswerBytes, it is cleared and
    // the reply aborted; the tooLarge flag makes that happen only once.
    QObject::connect(r, &QNetworkReply::readyRead, r, [r, &body, &tooLarge] {
        body += r->readAll();
        if (body.size() > kMaxAnswerBytes && !tooLarge) {
            tooLarge = true;
            body.clear();
            r->abort();
        }
    });
    // Returns false when call.timeout passes before the reply finishes.
    const bool finished = co_await qCoro(r).waitForFinished(call.timeout);
    if (!finished) {
        // Disconnecting first stops the readyRead handler, which refers to locals of this frame,
        // from running during or after the abort.
        r->disconnect();
        r->abort();
        throw timedOut(call.timeout);
    }
    // Checked before the status, because an aborted reply has status 0 and would otherwise be
    // reported as a network error.
    if (tooLarge)
        throw BackendError(0, u"answer_too_large"_s,
                           u"The server's answer is larger than %1 MiB"_s.arg(kMaxAnswerBytes / (1024 * 1024)));
    // Picks up any bytes that arrived after the last readyRead.
    body += r->readAll();
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Status 0 means no HTTP answer at all (refused connection, name lookup failure, abort).
    if (status == 0)
        throw BackendError(0, u"network_error"_s, r->errorString());
    // Every HTTP status is returned as it is; each caller decides which ones are errors.
    co_return Reply{status, std::move(body), r->header(QNetworkRequest::ContentTypeHeader).toString()};
}

QCoro::Task<Json> SupabaseBackend::authCall(AuthRequest call)
{
    HttpCall request;
    request.verb = call.verb;
    // For example, path "/token" with query grant_type=password gives
    // "<url>/auth/v1/token?grant_type=password".
    request.url = endpoint(u"/auth/v1"_s + call.path, encodeQuery(call.query));
    // withSession picks bearer(), which is itself the anonymous key when no session exists;
    // otherwise the anonymous key is always sent.
    request.headers = {
        {"Authorization", "Bearer " + (call.withSession ? bearer() : m_options.anonKey).toUtf8()},
        {"X-Supabase-Api-Version", "2024-01-01"},
    };
    // A null body sends neither a body nor a Content-Type header.
    if (!call.body.is_null()) {
        request.headers.emplaceBack("Content-Type", "application/json;charset=UTF-8");
        request.body = dumpJson(call.body);
    }
    request.timeout = m_options.requestTimeout;
    const Reply reply = co_await send(request);
    if (reply.status < 200 || reply.status >= 300)
        throw backendErrorFrom(reply.status, reply.body);
    // An empty or whitespace-only success answer becomes an empty object, so callers can always
    // look up members.
    if (reply.body.trimmed().isEmpty())
        co_return Json::object();
    auto parsed = parseJson(reply.body);
    if (!parsed)
        throw BackendError(reply.status, u"bad_response"_s, u"The auth server's answer is not JSON"_s);
    co_return std::move(*parsed);
}

QCoro::Task<AuthSession> SupabaseBackend::adoptSession(Json tokenResponse, AuthEvent event, bool waitForStore)
{
    // The answer is parsed against now(), so an injected clock also governs the new session's
    // expiry.
    auto session = AuthSession::fromJson(tokenResponse, now());
    if (!session)
        throw BackendError(500, u"bad_response"_s, u"The auth server's session answer is incomplete"_s);
    // The session is replaced and the refresh timer re-armed before storing, so later calls use
    // the new token even while the store write is pending.
    m_session = *session;
    scheduleRefresh();
    // When waiting, listeners hear of the change only after the session is stored; otherwise the
    // store write runs in the background and the signal is emitted at once.
    if (waitForStore)
        co_await keepSession();
    else
        keepInBackground(m_options.sessionStore, *m_session);
    Q_EMIT authStateChanged(event);
    co_return *session;
}

QCoro::Task<> SupabaseBackend::keepSession()
{
    if (m_session)
        co_await keepQuietly(m_options.sessionStore, *m_session);
}

QCoro::Task<> SupabaseBackend::dropSession()
{
    // The session is cleared and the timer stopped before any await, so no refresh can start for
    // the session being dropped. SignedOut is always emitted, even when clearing the store fails.
    m_session.reset();
    m_refreshTimer.stop();
    if (m_options.sessionStore) {
        try {
            co_await m_options.sessionStore->clear();
        } catch (const std::exception &) {
            // Nothing usable is left behind: the kept refresh token is revoked or single-use.
        }
    }
    Q_EMIT authStateChanged(AuthEvent::SignedOut);
}

void SupabaseBackend::scheduleRefresh()
{
    m_refreshTimer.stop();
    if (!m_options.autoRefresh || !m_session)
        return;
    // For example, expiresAt 3600 s from now with a margin of 90 fires in 3510 s; a due time
    // already past gives 0 ms, which fires on the next event-loop pass.
    const qint64 dueInSeconds = m_session->expiresAt - refreshMargin(*m_session) - now().toSecsSinceEpoch();
    m_refreshTimer.start(std::chrono::milliseconds(std::max<qint64>(0, dueInSeconds * 1000)));
}

QDateTime SupabaseBackend::nextRefreshAt() const
{
    if (!m_refreshTimer.isActive())
        return {};
    // Computed from the system clock, not the injected one, because the timer runs on real time.
    return QDateTime::currentDateTimeUtc().addMSecs(m_refreshTimer.remainingTime());
}

QCoro::Task<> SupabaseBackend::ensureFreshToken()
{
    if (!m_session)
        co_return;
    // For example, with a margin of 90, 200 s left does nothing and 60 s left refreshes.
    if (m_session->expiresAt - now().toSecsSinceEpoch() > refreshMargin(*m_session))
        co_return;
    // Errors are rethrown when the session was refused or is gone by then; a passing failure keeps
    // the current token.
    try {
        const AuthSession fresh = co_await refreshSession();
        Q_UNUSED(fresh);
    } catch (const BackendError &e) {
        // A refused session is gone (the caller then fails on its own); a passing failure leaves
        // the current token, which may still be accepted.
        if (refusesSession(e) || !m_session)
            throw;
    }
}

QCoro::Task<AuthSession> SupabaseBackend::refreshSession()
{
    if (!m_session)
        throw noSession();
    // Refreshes with the current session's refresh token, which joins a refresh already running.
    co_return co_await refreshWith(m_session->refreshToken);
}

QCoro::Task<Json> SupabaseBackend::refreshGrant(QString refreshToken)
{
    const Json body{{"refresh_token", toStd(refreshToken)}};
    // withSession is false, so the grant is sent with the anonymous key and never with a token
    // that may have expired.
    const AuthRequest request{kPost, u"/token"_s, grant(u"refresh_token"_s), body, false};
    co_return co_await authCall(request);
}

QCoro::Task<AuthSession> SupabaseBackend::refreshWith(QString refreshToken)
{
    // Refreshes run one at a time through m_refreshRun: a caller that arrives while one runs
    // awaits its future instead of sending a second grant.
    if (m_refreshRun.isRunning()) {
        // One refresh at a time: a second would present a token the first has just used up.
        // The outcome is the run's own, whatever a later refresh does to this object.
        const QFuture<AuthSession> running = m_refreshRun;
        co_return co_await running;
    }
    QPromise<AuthSession> promise;
    m_refreshRun = promise.future();
    // The future is stored and the promise started before the first await, so a caller arriving
    // during the grant sees isRunning() as true.
    promise.start();
    std::optional<AuthSession> fresh;
    std::optional<BackendError> failure;
    try {
        const Json answer = co_await refreshGrant(refreshToken);
        fresh = co_await adoptSession(answer, AuthEvent::TokenRefreshed);
    } catch (const BackendError &e) {
        failure = e;
    }
    // The session is dropped only while it still holds the refused token. A session adopted in the
    // meantime, such as a new sign-in, is kept.
    const bool sessionOver = failure && refusesSession(*failure) && m_session
                             && m_session->refreshToken == refreshToken;
    if (sessionOver)
        co_await dropSession();
    // Waiters receive the same outcome as this caller: the exception on failure, the session
    // otherwise.
    if (failure)
        promise.setException(std::make_exception_ptr(*failure));
    else
        promise.addResult(*fresh);
    // Finishing releases the waiters; it comes after the result or exception has been set, so they
    // never see an empty future.
    promise.finish();
    if (failure)
        throw *failure;
    co_return *fresh;
}

QCoro::Task<bool> SupabaseBackend::restoreSession()
{
    // Without a session store there is nothing to restore, so the result is false.
    if (!m_options.sessionStore)
        co_return false;
    std::optional<AuthSession> kept;
    try {
        kept = co_await m_options.sessionStore->load();
    } catch (const std::exception &) {
        // A store that cannot be read is treated as having nothing kept.
        kept.reset();
    }
    if (!kept)
        co_return false;

    // Refreshing at once proves the kept session still counts, and a revoked one is dropped.
    std::optional<BackendError> failure;
    Json answer;
    try {
        answer = co_await refreshGrant(kept->refreshToken);
    } catch (const BackendError &e) {
        failure = e;
    }
    // A refused refresh token is removed from the store; failing to clear it is ignored, and the
    // user stays signed out.
    if (failure && refusesSession(*failure)) {
        try {
            co_await m_options.sessionStore->clear();
        } catch (const std::exception &) {
        }
        co_return false;
    }
    if (failure) {
        // Offline or the server is busy: carry on with what was kept; the timer tries again.
        m_session = *kept;
        // The kept session is adopted unverified. If its expiry is already near, the timer fires
        // at once and the retry path takes over.
        scheduleRefresh();
        Q_EMIT authStateChanged(AuthEvent::SignedIn);
        co_return true;
    }
    // The rotated token is written back while the first frame is drawn.
    const AuthSession adopted = co_await adoptSession(answer, AuthEvent::SignedIn, false);
    Q_UNUSED(adopted);
    co_return true;
}

QCoro::Task<AuthSession> SupabaseBackend::signInWithPassword(QString email, QString password)
{
    // The email is trimmed but the password is sent exactly as typed.
    const Json body{{"email", toStd(email.trimmed())}, {"password", toStd(password)},
                    {"gotrue_meta_security", Json::object()}};
    const AuthRequest request{kPost, u"/token"_s, grant(u"password"_s), body, false};
    const Json answer = co_await authCall(request);
    co_return co_await adoptSession(answer, AuthEvent::SignedIn);
}

QString SupabaseBackend::newChallenge(const QString &flow)
{
    const PkcePair pair = makePkcePair();
    // Keeps one verifier per flow name: a newer challenge for the same flow replaces the older
    // one, so only the latest e-mail of that flow can be exchanged here.
    m_verifiers.insert(flow, pair.verifier);
    return pair.challenge;
}

QCoro::Task<SignUpResult> SupabaseBackend::signUp(QString email, QString password, Json metadata,
                                                  QString emailRedirectTo)
{
    QList<std::pair<QString, QString>> query;
    if (!emailRedirectTo.isEmpty())
        query.append({u"redirect_to"_s, emailRedirectTo});
    const Json body{{"email", toStd(email)},
                    {"password", toStd(password)},
                    {"data", metadata.is_object() ? metadata : Json::object()},
                    {"gotrue_meta_security", Json::object()},
                    {"code_challenge", toStd(newChallenge(u"signup"_s))},
                    {"code_challenge_method", "s256"}};
    const AuthRequest request{kPost, u"/signup"_s, query, body, false};
    const Json answer = co_await authCall(request);
    SignUpResult result;
    // An answer that carries access_token means the account is signed in at once. Otherwise it
    // carries only the user, and e-mail confirmation is still pending.
    if (answer.contains("access_token")) {
        result.session = co_await adoptSession(answer, AuthEvent::SignedIn);
        result.user = result.session->user;
        co_return result;
    }
    const auto user = AuthUser::fromJson(answer);
    if (!user)
        throw BackendError(500, u"bad_response"_s, u"The auth server's sign-up answer has no user"_s);
    result.user = *user;
    co_return result;
}

QCoro::Task<> SupabaseBackend::resendSignupConfirmation(QString email, QString emailRedirectTo)
{
    QList<std::pair<QString, QString>> query;
    if (!emailRedirectTo.isEmpty())
        query.append({u"redirect_to"_s, emailRedirectTo});
    // A resend creates a new signup challenge, which replaces the verifier of the earlier e-mail.
    const Json body{{"type", "signup"},
                    {"email", toStd(email)},
                    {"gotrue_meta_security", Json::object()},
                    {"code_challenge", toStd(newChallenge(u"signup"_s))},
                    {"code_challenge_method", "s256"}};
    // Kept in a variable: GCC 12 destroys a discarded co_await result twice.
    const AuthRequest request{kPost, u"/resend"_s, query, body, false};
    const Json answer = co_await authCall(request);
    Q_UNUSED(answer);
}

QCoro::Task<> SupabaseBackend::resetPasswordForEmail(QString email, QString redirectTo)
{
    QList<std::pair<QString, QString>> query;
    if (!redirectTo.isEmpty())
        query.append({u"redirect_to"_s, redirectTo});
    const Json body{{"email", toStd(email)},
                    {"gotrue_meta_security", Json::object()},
                    {"code_challenge", toStd(newChallenge(u"recovery"_s))},
                    {"code_challenge_method", "s256"}};
    const AuthRequest request{kPost, u"/recover"_s, query, body, false};
    const Json answer = co_await authCall(request);
    Q_UNUSED(answer);
}

QCoro::Task<AuthSession> SupabaseBackend::setSession(QString refreshToken)
{
    // The pasted refresh token is trimmed, and the session is stored before SignedIn is emitted.
    const Json answer = co_await refreshGrant(refreshToken.trimmed());
    co_return co_await adoptSession(answer, AuthEvent::SignedIn);
}

QCoro::Task<AuthSession> SupabaseBackend::exchangeCodeForSession(QString authCode)
{
    std::optional<BackendError> failure;
    // The recovery verifier is tried first, then the signup one; a flow with no pending verifier
    // is skipped.
    for (const QString &flow : {u"recovery"_s, u"signup"_s}) {
        const QString verifier = m_verifiers.value(flow);
        if (verifier.isEmpty())
            continue;
        Json answer;
        try {
            const Json body{{"auth_code", toStd(authCode.trimmed())}, {"code_verifier", toStd(verifier)}};
            const AuthRequest request{kPost, u"/token"_s, grant(u"pkce"_s), body, false};
            answer = co_await authCall(request);
        } catch (const BackendError &e) {
            failure = e;
            // Only bad_code_verifier moves on to the next flow; any other error stops the loop and
            // is thrown below.
            if (e.code() == u"bad_code_verifier"_s)
                continue; // the link belongs to the other flow's request
            break;
        }
        // The verifier is removed only after a successful exchange, so a failed exchange leaves
        // the link usable again.
        m_verifiers.remove(flow);
        co_return co_await adoptSession(answer, flow == u"recovery"_s ? AuthEvent::PasswordRecovery
                                                                      : AuthEvent::SignedIn);
    }
    // The last error is thrown when some exchange was tried. When no verifier was pending at all,
    // flow_state_not_found explains that the link belongs to another computer.
    if (failure)
        throw *failure;
    throw BackendError(400, u"flow_state_not_found"_s,
                       u"This link can only be used on the computer that asked for the e-mail; use the code "
                       "from the e-mail instead"_s);
}

QCoro::Task<AuthSession> SupabaseBackend::verifyOtp(OtpVerification verification)
{
    // tokenHash is preferred as the pasted text; token is used only when tokenHash is empty.
    const QString pasted = verification.tokenHash.isEmpty() ? verification.token : verification.tokenHash;
    const QString code = queryItemValue(pastedLinkParameters(pasted), u"code"_s);
    // Exchange is tried only when the text carries a code and some verifier is pending; if it
    // fails, the text falls through to OTP verification.
    if (!code.isEmpty() && !m_verifiers.isEmpty()) {
        std::optional<AuthSession> exchanged;
        try {
            exchanged = co_await exchangeCodeForSession(code);
        } catch (const BackendError &) {
            // Not exchangeable here: try the text as a one-time code below.
        }
        if (exchanged)
            co_return *exchanged;
    }

    Json body{{"type", toStd(otpTypeName(verification.type))}};
    QString hash = verification.tokenHash.trimmed();
    const QString token = verification.token.trimmed();
    // The token of the e-mail link itself (pasted instead of the final link) is a token hash.
    static const QRegularExpression linkToken(u"^(pkce_)?[0-9a-f]{56}$"_s);
    // A bare link token (56 lowercase hex digits, optionally prefixed "pkce_") is sent as a token
    // hash rather than as an e-mail code.
    if (hash.isEmpty() && linkToken.match(token).hasMatch())
        hash = token;
    // A token hash is sent alone; otherwise the trimmed email and token are sent together.
    if (!hash.isEmpty()) {
        body["token_hash"] = toStd(hash);
    } else {
        body["email"] = toStd(verification.email.trimmed());
        body["token"] = toStd(token);
    }
    const AuthRequest request{kPost, u"/verify"_s, {}, body, false};
    const Json answer = co_await authCall(request);
    co_return co_await adoptSession(answer, verification.type == OtpType::Recovery ? AuthEvent::PasswordRecovery
                                                                                   : AuthEvent::SignedIn);
}

QCoro::Task<AuthUser> SupabaseBackend::updatePassword(QString newPassword)
{
    // Fails before any request when no session exists; the token refresh below may still throw.
    if (!m_session)
        throw noSession();
    co_await ensureFreshToken();
    const Json body{{"password", toStd(newPassword)}};
    const AuthRequest request{kPut, u"/user"_s, {}, body, true};
    const Json answer = co_await authCall(request);
    const auto user = AuthUser::fromJson(answer);
    if (!user)
        throw BackendError(500, u"bad_response"_s, u"The auth server's answer has no user"_s);
    // The session may have been dropped while the request was in flight, so it is checked again
    // before the new user is stored.
    if (m_session) {
        m_session->user = *user;
        co_await keepSession();
    }
    Q_EMIT authStateChanged(AuthEvent::UserUpdated);
    co_return *user;
}

QCoro::Task<> SupabaseBackend::signOut()
{
    // Without a session, no request is sent, but the local state is still dropped.
    if (m_session) {
        try {
            const AuthRequest request{kPost, u"/logout"_s, scopeLocal(), Json(), true};
            const Json answer = co_await authCall(request);
            Q_UNUSED(answer);
        } catch (const BackendError &) {
            // The session ends here whatever the server says (already gone, offline, ...).
        }
    }
    // Runs whatever the server answered, so signOut always ends signed out and always emits
    // SignedOut.
    co_await dropSession();
}

QCoro::Task<AuthUser> SupabaseBackend::getUser()
{
    if (!m_session)
        throw noSession();
    co_await ensureFreshToken();
    Json answer;
    std::optional<BackendError> failure;
    try {
        const AuthRequest request{kGet, u"/user"_s, {}, Json(), true};
        answer = co_await authCall(request);
    } catch (const BackendError &e) {
        failure = e;
    }
    if (failure) {
        // These two codes mean the server no longer knows the session, so it is also dropped here.
        // Any other error leaves the session as it is.
        if (failure->code() == u"session_not_found"_s || failure->code() == u"user_not_found"_s)
            co_await dropSession();
        throw *failure;
    }
    const auto user = AuthUser::fromJson(answer);
    if (!user)
        throw BackendError(500, u"bad_response"_s, u"The auth server's answer has no user"_s);
    co_return *user;
}

QCoro::Task<FunctionResponse> SupabaseBackend::invokeFunction(QString name, Json body,
                                                              std::chrono::milliseconds timeout)
{
    // Only letters, digits, '_' and '-' are accepted, so a name cannot add path segments or a
    // query. Any other name gets the not-found error without a request.
    static const QRegularExpression plainName(u"^[A-Za-z0-9_-]+$"_s);
    if (!plainName.match(name).hasMatch())
        throw BackendError(404, u"NOT_FOUND"_s, u"Requested function was not found"_s);
    try {
        // A failed refresh does not stop the call; the current token, or none, is sent.
        co_await ensureFreshToken();
    } catch (const BackendError &) {
        // The call goes out anyway; the function's gate answers for the token.
    }
    Headers headers = {{"Content-Type", "application/json"}};
    // Without a session, no Authorization header is sent; send still adds the apikey header.
    if (m_session)
        headers.emplaceBack("Authorization", "Bearer " + m_session->accessToken.toUtf8());
    const HttpCall request{kPost, endpoint(u"/functions/v1/"_s + name), headers, dumpJson(body), timeout};
    const Reply reply = co_await send(request);
    // Every status is returned as it is, including errors, for the caller to read.
    co_return FunctionResponse{reply.status, reply.body, reply.contentType};
}

QCoro::Task<Json> SupabaseBackend::executeTable(TableRequest request)
{
    using Kind = TableRequest::Kind;
    if (!m_session)
        throw noSession();
    // Names rejected by isPlainTableName fail with a missing-table error (PGRST205) before any
    // request is sent.
    if (!isPlainTableName(request.table))
        throw BackendError(404, u"PGRST205"_s,
                           u"Could not find the table 'public.%1' in the schema cache"_s.arg(request.table));
    // Rows written in another user's name are refused here as row-level security refuses them,
    // also where the server would only find nothing to change.
    if (request.kind != Kind::Select && request.kind != Kind::Delete) {
        // In an array, a single foreign row refuses the whole request; a single object is checked
        // directly. Select and Delete carry no rows and skip this check.
        const bool foreign = request.rows().is_array()
                                 ? std::any_of(request.rows().begin(), request.rows().end(),
                                               [&](const Json &row) { return ownedByOther(row, m_session->user.id); })
                                 : ownedByOther(request.rows(), m_session->user.id);
        if (foreign)
            throw BackendError(403, u"42501"_s,
                               u"new row violates row-level security policy for table \"%1\""_s.arg(request.table));
    }
    // The refresh comes after the local checks, so a request refused here never triggers a token
    // refresh.
    co_await ensureFreshToken();

    // Insert and Upsert map to POST, Update to PATCH, Delete to DELETE; every other kind,
    // including Select, is a GET.
    QByteArray verb = "GET";
    if (request.kind == Kind::Insert || request.kind == Kind::Upsert)
        verb = "POST";
    else if (request.kind == Kind::Update)
        verb = "PATCH";
    else if (request.kind == Kind::Delete)
        verb = "DELETE";
    const QUrl url = endpoint(u"/rest/v1/"_s + request.table, encodeQuery(restQueryItems(request)));
    const QByteArray prefer = restPreferHeader(request);
    // Only POST and PATCH carry a body.
    const QByteArray payload = verb == "POST" || verb == "PATCH" ? dumpJson(request.rows()) : QByteArray();

    // At most two attempts are made: the first, and one retry after an expired-JWT error.
    for (int attempt = 0;; ++attempt) {
        // The token is read again on each attempt, so the retry sends the refreshed one.
        const QString token = bearer();
        Headers headers = {{"Authorization", "Bearer " + token.toUtf8()}};
        if (verb == "GET") {
            headers.emplaceBack("Accept-Profile", "public");
        } else {
            headers.emplaceBack("Content-Profile", "public");
            headers.emplaceBack("Content-Type", "application/json");
        }
        if (!prefer.isEmpty())
            headers.emplaceBack("Prefer", prefer);
        const HttpCall call{verb, url, headers, payload, m_options.requestTimeout};
        const Reply reply = co_await send(call);
        if (reply.status >= 200 && reply.status < 300) {
            // An empty success body becomes an empty array, so callers always receive rows.
            if (reply.body.trimmed().isEmpty())
                co_return Json::array();
            // A reader that takes rows one at a time gets each as it is built from the answer.
            auto parsed = request.eachRow && request.kind == Kind::Select
                              ? parseJsonArrayEach(reply.body, request.eachRow)
                              : parseJson(reply.body);
            if (!parsed)
                throw BackendError(reply.status, u"bad_response"_s, u"The table server's answer is not JSON"_s);
            // Moved: co_return of a const value would copy every row.
            co_return std::move(*parsed);
        }
        const BackendError error = backendErrorFrom(reply.status, reply.body);
        // The retry happens only on the first attempt, only for an expired JWT, and only while a
        // session exists; every other error is thrown as it is.
        if (attempt > 0 || !isJwtExpired(error) || !m_session)
            throw error;
        // The token ran out in flight (or the clock is off): refresh once and try again. A call
        // sent alongside may have refreshed already; then the new token is simply used. One still
        // refreshing has not replaced the token yet, so this call joins it.
        if (m_session->accessToken == token) {
            // Runs only when no other call has already replaced the token; refreshSession joins a
            // refresh that is still running.
            const AuthSession fresh = co_await refreshSession();
            Q_UNUSED(fresh);
        }
    }
}

} // namespace lumedra

