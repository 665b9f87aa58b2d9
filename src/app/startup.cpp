// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "app/startup.h"

#include "storage/remote_build_info.h"
#include "storage/deferred_backend.h"
#include "storage/session_store.h"

namespace lumedra {

bool initUpdateBridge()
{
    // The installer framework's bridge exists only in Windows installs.
    return false;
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
