// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "storage/backend.h"

#include <functional>
#include <memory>

namespace lumedra::test {

/**
 * A real back end underneath, with every table request shown to @p onTable first: it may record
 * the request or throw to play a failure of that request.
 */
class ForwardingBackend final : public Backend
{
public:
    explicit ForwardingBackend(std::unique_ptr<Backend> inner)
        : m_inner(std::move(inner))
    {
        // The wrapper re-emits the inner back end's auth events as its own, so listeners on the
        // wrapper hear sign-ins, refreshes and sign-outs.
        connect(m_inner.get(), &Backend::authStateChanged, this, &Backend::authStateChanged);
    }

    // Called with each table request before it runs; when empty, requests pass straight through.
    // It gets the request by const reference, so it can only watch the request or throw. A throw
    // ends executeTable before the inner back end is reached.
    std::function<void(const TableRequest &)> onTable;

    // Every call except table requests goes straight to the inner back end; none of them reaches
    // onTable.
    bool isLocal() const override { return m_inner->isLocal(); }
    std::optional<AuthSession> currentSession() const override { return m_inner->currentSession(); }
    QCoro::Task<bool> restoreSession() override { return m_inner->restoreSession(); }
    QCoro::Task<AuthSession> signInWithPassword(QString email, QString password) override
    {
        return m_inner->signInWithPassword(email, password);
    }
    QCoro::Task<SignUpResult> signUp(QString email, QString password, Json metadata, QString redirect) override
    {
        return m_inner->signUp(email, password, metadata, redirect);
    }
    QCoro::Task<> resendSignupConfirmation(QString email, QString redirect) override
    {
        return m_inner->resendSignupConfirmation(email, redirect);
    }
    QCoro::Task<> resetPasswordForEmail(QString email, QString redirectTo) override
    {
        return m_inner->resetPasswordForEmail(email, redirectTo);
    }
    QCoro::Task<AuthSession> setSession(QString refreshToken) override { return m_inner->setSession(refreshToken); }
    QCoro::Task<AuthSession> verifyOtp(OtpVerification v) override { return m_inner->verifyOtp(v); }
    QCoro::Task<AuthUser> updatePassword(QString p) override { return m_inner->updatePassword(p); }
    QCoro::Task<> signOut() override { return m_inner->signOut(); }
    QCoro::Task<AuthUser> getUser() override { return m_inner->getUser(); }
    QCoro::Task<> deleteAccount() override { return m_inner->deleteAccount(); }
    QCoro::Task<FunctionResponse> invokeFunction(QString name, Json body, std::chrono::milliseconds t) override
    {
        return m_inner->invokeFunction(name, body, t);
    }

    // Calls made through inner() bypass onTable.
    Backend &inner() { return *m_inner; }

protected:
    QCoro::Task<Json> executeTable(TableRequest request) override
    {
        if (onTable)
            onTable(request);
        // The request runs only after onTable has returned normally.
        co_return co_await m_inner->run(request);
    }

private:
    std::unique_ptr<Backend> m_inner;
};

} // namespace lumedra::test
