// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "app/startup.h"

#include "storage/remote_build_info.h"
#include "storage/deferred_backend.h"
#include "storage/session_store.h"
#include "storage/update_framework.h"
#include "storage/updater_process.h"

#include <QCoreApplication>

namespace lumedra {

std::unique_ptr<UpdateFramework> initUpdateBridge()
{
#ifdef Q_OS_WIN
    return std::make_unique<UpdaterProcess>(findInstalledUpdater(QCoreApplication::applicationDirPath()));
#else
    // The framework installs Windows copies only; a Linux package updates through its system.
    return makeNoUpdateFramework();
#endif
}

QCoro::Task<std::unique_ptr<Backend>> initialiseBackend(const AppConfig &config, BackendMaker make)
{
    auto backend = std::make_unique<DeferredBackend>(config.usesEmbeddedStore(), std::move(make));
    if (sessionPlaceFor(config).mayHoldSession()) {
        try {
            co_await backend->restoreSession();
        } catch (...) {
            // A kept session that no longer works just means signing in again.
        }
    }
    co_return backend;
}

void startReleaseFeedRead(RemoteBuildInfoCache &cache)
{
    [](RemoteBuildInfoCache *c) -> QCoro::Task<> {
        try {
            co_await c->sync();
        } catch (...) {
            // The footer keeps "?" until a read succeeds.
        }
    }(&cache);
}

} // namespace lumedra
