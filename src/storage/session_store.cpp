// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/session_store.h"

namespace lumedra {

SessionStore::~SessionStore() = default;

void keepInBackground(std::shared_ptr<SessionStore> store, AuthSession session)
{
    if (!store)
        return;
    // The task owns the store and the session, so it may outlive whoever started it.
    [](std::shared_ptr<SessionStore> s, AuthSession kept) -> QCoro::Task<> {
        try {
            co_await s->save(std::move(kept));
        } catch (const std::exception &) {
            // Not kept: the user signs in again at the next start.
        }
    }(std::move(store), std::move(session));
}

} // namespace lumedra
