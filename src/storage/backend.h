// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "storage/auth_session.h"
#include "storage/backend_error.h"
#include "storage/table_query.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <chrono>
#include <optional>

namespace lumedra {

/**
 * The storage back end: authentication, tables and edge functions, shaped after the hosted
 * service's client. Two realisations: the hosted client and LocalBackend (SQLite).
 *
 * Every operation is a QCoro::Task that throws BackendError on failure. Parameters are taken
 * by value because they live in the coroutine frame. Everything runs on the UI thread.
 *
 * Table operations need a signed-in user; they only see and change that user's rows, as the
 * hosted row-level security does. Callers still filter on owner_id and set it on writes.
 */
class Backend : public QObject
{
    Q_OBJECT
public:
    /// The auth events a subscriber (the sign-in gate) follows.
    enum class AuthEvent { SignedIn, SignedOut, TokenRefreshed, UserUpdated, PasswordRecovery };
    Q_ENUM(AuthEvent)

    explicit Backend(QObject *parent = nullptr);
    ~Backend() override;

    /// True for the embedded store (no e-mail delivery, no edge functions).
    virtual bool isLocal() const = 0;

    // ---- auth ------------------------------------------------------------------------------

    /// The current session, or nothing when signed out.
    virtual std::optional<AuthSession> currentSession() const = 0;
    /// The current user's id (the owner_id of every row), or an empty text when signed out.
    QString currentUserId() const;
    /// The current user's e-mail, or an empty text when signed out.
    QString currentUserEmail() const;

    /// Picks up the session kept by the session store at an earlier start (refreshing it when
    /// needed). Answers whether a session is now current; a kept session that no longer works
    /// is dropped without an error.
    virtual QCoro::Task<bool> restoreSession() = 0;

    /// Signs in; emits SignedIn. Wrong e-mail or password: BackendError 400
    /// "invalid_credentials" "Invalid login credentials".
    virtual QCoro::Task<AuthSession> signInWithPassword(QString email, QString password) = 0;
    /// Creates an account with @p metadata as its user data; @p emailRedirectTo is the page the
    /// confirmation link leads to. A session is returned only when the service signs in at once.
    virtual QCoro::Task<SignUpResult> signUp(QString email, QString password, Json metadata,
                                             QString emailRedirectTo) = 0;
    /// Sends the sign-up confirmation e-mail again.
    virtual QCoro::Task<> resendSignupConfirmation(QString email, QString emailRedirectTo) = 0;
    /// Sends a password-recovery e-mail (link and one-time code).
    virtual QCoro::Task<> resetPasswordForEmail(QString email, QString redirectTo = {}) = 0;
    /// Makes a session from a refresh token (a pasted recovery link); emits SignedIn.
    virtual QCoro::Task<AuthSession> setSession(QString refreshToken) = 0;
    /// Verifies a one-time token; emits PasswordRecovery for a recovery token, else SignedIn.
    virtual QCoro::Task<AuthSession> verifyOtp(OtpVerification verification) = 0;
    /// Changes the signed-in user's password; emits UserUpdated.
    virtual QCoro::Task<AuthUser> updatePassword(QString newPassword) = 0;
    /// Ends the session (locally even when the server cannot be reached); emits SignedOut.
    virtual QCoro::Task<> signOut() = 0;
    /// The signed-in user as the service knows it now.
    virtual QCoro::Task<AuthUser> getUser() = 0;
    /**
     * Removes the signed-in account with every row it owns, then signs out (SignedOut). Only
     * the embedded store can: a hosted account is removed by the project's operator on request,
     * so the default throws BackendError 501 "not_supported".
     */
    virtual QCoro::Task<> deleteAccount();

    // ---- tables ----------------------------------------------------------------------------

    /// Starts a query on @p table; see TableQuery.
    TableQuery from(const QString &table);

    /**
     * Runs a collected request: checks it (update and delete need a filter, maybeSingle only
     * on selects), hands it to the realisation and, for @p maybeSingle, reduces the rows to
     * null / one object / BackendError 406 "PGRST116".
     */
    QCoro::Task<Json> run(TableRequest request, bool maybeSingle = false);

    /// Runs a collected select, handing each row to @p sink: as the realisation reads them
    /// where it can (TableRequest::eachRow), otherwise one by one from its answer.
    QCoro::Task<> runEach(TableRequest request, std::function<void(Json &&row)> sink);

    // ---- functions -------------------------------------------------------------------------

    /// Calls the edge function @p name with the JSON @p body, waiting at most @p timeout.
    virtual QCoro::Task<FunctionResponse> invokeFunction(QString name, Json body,
                                                         std::chrono::milliseconds timeout) = 0;

Q_SIGNALS:
    /// Emitted after the session changed (or, for PasswordRecovery, was made for recovery).
    void authStateChanged(lumedra::Backend::AuthEvent event);

protected:
    /// The realisation's table operation; @p request has been checked by run().
    virtual QCoro::Task<Json> executeTable(TableRequest request) = 0;

private:
    Q_DISABLE_COPY_MOVE(Backend)
};

} // namespace lumedra
