// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "storage/backend.h"

#include <functional>
#include <memory>

namespace lumedra {

/**
 * A back end made only when first used. The program's real back ends bring the network, SQLite,
 * OpenSSL and the secure store's libraries with them; the sign-in screen needs none of these,
 * so the program starts with this stand-in and loads them on the first call.
 *
 * Every operation waits for the real back end and then forwards to it; its auth events are
 * passed on as this object's own. Before it exists there is no session. A failed creation
 * throws from that call and is tried again at the next one.
 */
class DeferredBackend final : public Backend
{
    Q_OBJECT
public:
    using Maker = std::function<std::unique_ptr<Backend>()>;

    /// @p local is what isLocal() answers before the real back end exists.
    DeferredBackend(bool local, Maker make, QObject *parent = nullptr);
    ~DeferredBackend() override;

    /// Whether the real back end has been made.
    bool isMade() const { return m_real != nullptr; }

    bool isLocal() const override;
    std::optional<AuthSession> currentSession() const override;
    QCoro::Task<bool> restoreSession() override;
    QCoro::Task<AuthSession> signInWithPassword(QString email, QString password) override;
    QCoro::Task<SignUpResult> signUp(QString email, QString password, Json metadata,
                                     QString emailRedirectTo) override;
    QCoro::Task<> resendSignupConfirmation(QString email, QString emailRedirectTo) override;
    QCoro::Task<> resetPasswordForEmail(QString email, QString redirectTo = {}) override;
    QCoro::Task<AuthSession> setSession(QString refreshToken) override;
    QCoro::Task<AuthSession> verifyOtp(OtpVerification verification) override;
    QCoro::Task<AuthUser> updatePassword(QString newPassword) override;
    QCoro::Task<> signOut() override;
    QCoro::Task<AuthUser> getUser() override;
    QCoro::Task<> deleteAccount() override;
    QCoro::Task<FunctionResponse> invokeFunction(QString name, Json body,
                                                 std::chrono::milliseconds timeout) override;

protected:
    QCoro::Task<Json> executeTable(TableRequest request) override;

private:
    Backend &real();

    bool m_local;
    Maker m_make;
    std::unique_ptr<Backend> m_real;
};

} // namespace lumedra
