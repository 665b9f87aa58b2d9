// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "storage/session_store.h"

namespace lumedra {

/// A session store that keeps the session in memory only: for tests, and for running without
/// a secure store (the user then signs in at every start).
class MemorySessionStore final : public SessionStore
{
public:
    QCoro::Task<> save(AuthSession session) override;
    QCoro::Task<std::optional<AuthSession>> load() override;
    QCoro::Task<> clear() override;

    /// What is kept now (for tests).
    const std::optional<AuthSession> &kept() const { return m_session; }

private:
    std::optional<AuthSession> m_session;
};

} // namespace lumedra
