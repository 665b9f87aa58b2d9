// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/memory_session_store.h"

namespace lumedra {

QCoro::Task<> MemorySessionStore::save(AuthSession session)
{
    m_session = std::move(session);
    co_return;
}

QCoro::Task<std::optional<AuthSession>> MemorySessionStore::load()
{
    co_return std::optional<AuthSession>(m_session); // a copy: this QCoro moves from a co_returned lvalue
}

QCoro::Task<> MemorySessionStore::clear()
{
    m_session.reset();
    co_return;
}

} // namespace lumedra
