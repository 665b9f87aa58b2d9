// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "storage/session_store.h"

#include <QString>

namespace lumedra {

/**
 * Keeps the session in the system's secure credential store (Secret Service on Linux,
 * Credential Manager on Windows) through QtKeychain: one entry, the token response JSON, under
 * @p service and @p key. Never falls back to a plain file: without a working secure store every
 * call throws BackendError (status 0, code "keychain") and the back end keeps no session.
 */
class KeychainSessionStore final : public SessionStore
{
public:
    KeychainSessionStore(QString service, QString key);

    /// The entry name for a hosted project: "sb-<first label of the host>-auth-token".
    static QString keyForProject(const QString &projectUrl);

    QCoro::Task<> save(AuthSession session) override;
    QCoro::Task<std::optional<AuthSession>> load() override;
    QCoro::Task<> clear() override;

private:
    QString m_service;
    QString m_key;
};

} // namespace lumedra
