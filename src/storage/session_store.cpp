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

QCoro::Task<> keepQuietly(std::shared_ptr<SessionStore> store, AuthSession session)
{
    if (!store)
        co_return;
    try {
        co_await store->save(std::move(session));
    } catch (const std::exception &) {
        // Not kept: the user signs in again at the next start.
    }
}

void keepInBackground(std::shared_ptr<SessionStore> store, AuthSession session)
{
    if (!store)
        return;
    // The task owns the store and the session, so it may outlive whoever started it.
    ++g_backgroundKeeps;
    [](std::shared_ptr<SessionStore> s, AuthSession kept) -> QCoro::Task<> {
        co_await keepQuietly(std::move(s), std::move(kept));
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
