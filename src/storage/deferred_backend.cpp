// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/deferred_backend.h"

namespace lumedra {

// m_local answers isLocal() only until the real back end exists; m_make is kept so a failed
// creation can be tried again.
DeferredBackend::DeferredBackend(bool local, Maker make, QObject *parent)
    : Backend(parent), m_local(local), m_make(std::move(make))
{
}

DeferredBackend::~DeferredBackend() = default;

Backend &DeferredBackend::real()
{
    // Made on the first call that needs it; a null result throws and leaves m_real empty, so the
    // next call runs the maker again.
    if (!m_real) {
        std::unique_ptr<Backend> made = m_make();
        if (!made)
            throw BackendError(0, QStringLiteral("unavailable"), QStringLiteral("The back end could not be created"));
        // Connected before the back end is stored, so every auth event of the real back end is
        // re-emitted as this object's own signal.
        connect(made.get(), &Backend::authStateChanged, this, &Backend::authStateChanged);
        m_real = std::move(made);
    }
    return *m_real;
}

bool DeferredBackend::isLocal() const
{
    // Before creation this answers the constructor's flag, so asking never forces the back end to
    // be made.
    return m_real ? m_real->isLocal() : m_local;
}

std::optional<AuthSession> DeferredBackend::currentSession() const
{
    // Asking for the session does not create the back end; with none made there is no session.
    if (!m_real)
        return std::nullopt;
    return m_real->currentSession();
}

// Each call makes the real back end before its first suspension, so a creation error reaches
// the caller as that call's failure.
QCoro::Task<bool> DeferredBackend::restoreSession()
{
    co_return co_await real().restoreSession();
}

QCoro::Task<AuthSession> DeferredBackend::signInWithPassword(QString email, QString password)
{
    co_return co_await real().signInWithPassword(std::move(email), std::move(password));
}

QCoro::Task<SignUpResult> DeferredBackend::signUp(QString email, QString password, Json metadata,
                                                  QString emailRedirectTo)
{
    co_return co_await real().signUp(std::move(email), std::move(password), std::move(metadata),
                                     std::move(emailRedirectTo));
}

QCoro::Task<> DeferredBackend::resendSignupConfirmation(QString email, QString emailRedirectTo)
{
    co_await real().resendSignupConfirmation(std::move(email), std::move(emailRedirectTo));
}

QCoro::Task<> DeferredBackend::resetPasswordForEmail(QString email, QString redirectTo)
{
    co_await real().resetPasswordForEmail(std::move(email), std::move(redirectTo));
}

QCoro::Task<AuthSession> DeferredBackend::setSession(QString refreshToken)
{
    co_return co_await real().setSession(std::move(refreshToken));
}

QCoro::Task<AuthSession> DeferredBackend::verifyOtp(OtpVerification verification)
{
    co_return co_await real().verifyOtp(std::move(verification));
}

QCoro::Task<AuthUser> DeferredBackend::updatePassword(QString newPassword)
{
    co_return co_await real().updatePassword(std::move(newPassword));
}

QCoro::Task<> DeferredBackend::signOut()
{
    // Signing out also makes the real back end when it does not exist yet, and a creation failure
    // throws from here.
    co_await real().signOut();
}

QCoro::Task<> DeferredBackend::deleteAccount()
{
    // Like every forwarding call, this creates the real back end first if needed.
    co_await real().deleteAccount();
}

QCoro::Task<AuthUser> DeferredBackend::getUser()
{
    co_return co_await real().getUser();
}

QCoro::Task<FunctionResponse> DeferredBackend::invokeFunction(QString name, Json body,
                                                              std::chrono::milliseconds timeout)
{
    co_return co_await real().invokeFunction(std::move(name), std::move(body), timeout);
}

// Forwarded through the public run(), since executeTable() is protected and cannot be called
// through a Backend reference from this class.
QCoro::Task<Json> DeferredBackend::executeTable(TableRequest request)
{
    // run() has checked the request already; the real back end checks it again, harmlessly.
    co_return co_await real().run(std::move(request));
}

} // namespace lumedra
