// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace lumedra {

/**
 * Named secrets kept on this computer (the remembered backup password). The program's store is
 * the system's secure credential store; there is no plain-file fallback. Failures throw
 * BackendError (code "keychain"); a caller that cannot reach the store treats the secret as
 * absent and says so.
 */
class SecretStore
{
public:
    virtual ~SecretStore();

    /// The secret under @p key, or nothing when none is kept.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString secret) = 0;
    /// Forgets @p key; forgetting what is not kept is not an error.
    virtual QCoro::Task<> remove(QString key) = 0;
};

/// The system's secure credential store through QtKeychain, under @p service.
class KeychainSecretStore final : public SecretStore
{
public:
    explicit KeychainSecretStore(QString service);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString secret) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_service;
};

} // namespace lumedra
