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
 * QtKeychain runs its jobs one at a time in the order they were started, which gives the call
 * order the interface promises.
 */
class KeychainSessionStore final : public SessionStore
{
public:
    /// @p markerFile, when given, is a plain settings file that records only *whether* a
    /// session is kept (never the session): a start without one then skips the secure store,
    /// whose first call loads its client libraries and wakes its daemon.
    KeychainSessionStore(QString service, QString key, QString markerFile = {});
    explicit KeychainSessionStore(SessionPlace place);

    QCoro::Task<> save(AuthSession session) override;
    QCoro::Task<std::optional<AuthSession>> load() override;
    QCoro::Task<> clear() override;

private:
    SessionPlace m_place;
};

} // namespace lumedra
