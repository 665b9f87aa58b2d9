// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/session_store.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

namespace lumedra {

namespace {
int g_backgroundKeeps = 0; // UI thread only
}

SessionStore::~SessionStore() = default;

void keepInBackground(std::shared_ptr<SessionStore> store, AuthSession session)
{
    if (!store)
        return;
    // The task owns the store and the session, so it may outlive whoever started it.
    ++g_backgroundKeeps;
    [](std::shared_ptr<SessionStore> s, AuthSession kept) -> QCoro::Task<> {
        try {
            co_await s->save(std::move(kept));
        } catch (const std::exception &) {
            // Not kept: the user signs in again at the next start.
        }
        --g_backgroundKeeps;
    }(std::move(store), std::move(session));
}

bool waitForBackgroundKeeps(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (g_backgroundKeeps > 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return g_backgroundKeeps == 0;
}

} // namespace lumedra
