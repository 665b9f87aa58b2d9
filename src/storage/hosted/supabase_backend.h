// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "storage/backend.h"
#include "storage/session_store.h"

#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace lumedra {

/**
 * The hosted back end: its auth API under /auth/v1, its REST table API under /rest/v1 and its
 * edge functions under /functions/v1, spoken over Qt Network.
 *
 * Every request carries the project key ("apikey") and a bearer token: the session's access
 * token when signed in, else the project key. The session is refreshed shortly before it
 * expires (refresh tokens are single-use; the newest one is kept), a table call answered
 * "JWT expired" is refreshed and retried once, and the session is kept in the session store
 * after every change. E-mail flows (sign-up, resend, recovery) use PKCE: the verifier made for
 * the request stays in memory, so a pasted link carrying "code" can be exchanged for a session.
 */
class SupabaseBackend final : public Backend
{
    Q_OBJECT
public:
    struct Options {
        QString url;                                 ///< project base URL, e.g. https://x.supabase.co
        QString anonKey;                             ///< the project's public key
        std::shared_ptr<SessionStore> sessionStore;  ///< null: the session is not kept
        std::function<QDateTime()> clock;            ///< "now" (UTC); null: the system clock
        bool autoRefresh = true;                     ///< refresh on a timer before expiry
        std::chrono::milliseconds requestTimeout{30000}; ///< auth and table calls, whole exchange
    };

    /// An answer longer than this (after decompression) is refused: a project never sends one,
    /// and reading it whole would hold the memory of whatever sent it.
    static constexpr qint64 kMaxAnswerBytes = 32 * 1024 * 1024;

    explicit SupabaseBackend(Options options, QObject *parent = nullptr);
    ~SupabaseBackend() override;

    bool isLocal() const override { return false; }
    std::optional<AuthSession> currentSession() const override { return m_session; }
    QCoro::Task<bool> restoreSession() override;
    QCoro::Task<AuthSession> signInWithPassword(QString email, QString password) override;
    QCoro::Task<SignUpResult> signUp(QString email, QString password, Json metadata,
                                     QString emailRedirectTo) override;
    QCoro::Task<> resendSignupConfirmation(QString email, QString emailRedirectTo) override;
    QCoro::Task<> resetPasswordForEmail(QString email, QString redirectTo = {}) override;
    QCoro::Task<AuthSession> setSession(QString refreshToken) override;
    /**
     * Verifies a one-time token. For recovery, a token that is (or carries) a PKCE link with
     * "code" is first exchanged with the verifier kept since the recovery request; a token that
     * is an e-mail link's token hash is verified as such.
     */
    QCoro::Task<AuthSession> verifyOtp(OtpVerification verification) override;
    QCoro::Task<AuthUser> updatePassword(QString newPassword) override;
    QCoro::Task<> signOut() override;
    QCoro::Task<AuthUser> getUser() override;
    QCoro::Task<FunctionResponse> invokeFunction(QString name, Json body,
                                                 std::chrono::milliseconds timeout) override;

    /// Exchanges the code of a PKCE link for a session with a kept verifier.
    QCoro::Task<AuthSession> exchangeCodeForSession(QString authCode);
    /// Refreshes the session now (what the timer does before expiry).
    QCoro::Task<AuthSession> refreshSession();
    /// When the automatic refresh runs next; invalid when none is scheduled.
    QDateTime nextRefreshAt() const;

protected:
    QCoro::Task<Json> executeTable(TableRequest request) override;

private:
    struct Reply {
        int status = 0;
        QByteArray body;
        QString contentType;
    };
    using Headers = QList<std::pair<QByteArray, QByteArray>>;
    struct HttpCall {
        QByteArray verb;
        QUrl url;
        Headers headers;
        QByteArray body;
        std::chrono::milliseconds timeout{30000}; ///< for the whole exchange, connecting included
    };

    QDateTime now() const;
    QUrl endpoint(const QString &path, const QByteArray &encodedQuery = {}) const;
    // Calls take one request record built beforehand: GCC 12 mishandles temporaries among the
    // arguments of a co_await when the awaited call throws.
    struct AuthRequest {
        QByteArray verb;
        QString path;
        QList<std::pair<QString, QString>> query;
        Json body;                 ///< null: no body
        bool withSession = false;  ///< bearer: the session's token (else the project key)
    };
    /// One HTTP exchange; throws BackendError when no answer came (network, time-out, size).
    QCoro::Task<Reply> send(HttpCall call);
    /// An auth API call; throws BackendError for any non-2xx answer.
    QCoro::Task<Json> authCall(AuthRequest call);
    /// @p waitForStore false: the secure-store write runs on while the caller goes on (start-up).
    QCoro::Task<AuthSession> adoptSession(Json tokenResponse, AuthEvent event, bool waitForStore = true);
    QCoro::Task<> dropSession();
    QCoro::Task<> keepSession();
    QCoro::Task<> ensureFreshToken();
    QCoro::Task<AuthSession> refreshWith(QString refreshToken);
    /// The refresh-token grant: a new session's token answer for @p refreshToken.
    QCoro::Task<Json> refreshGrant(QString refreshToken);
    void scheduleRefresh();
    QString bearer() const;
    QString newChallenge(const QString &flow);

    Options m_options;
    QNetworkAccessManager *m_network; ///< a child: its replies go with this object
    std::optional<AuthSession> m_session;
    QTimer m_refreshTimer;
    /// The refresh under way, if any: callers that come while it runs await its outcome.
    QFuture<AuthSession> m_refreshRun;
    QHash<QString, QString> m_verifiers; ///< flow ("recovery", "signup") -> PKCE verifier
};

} // namespace lumedra
