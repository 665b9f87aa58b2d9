// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "app/startup.h"

#include "storage/backend.h"
#include "storage/backend_factory.h"

namespace lumedra {

bool initUpdateBridge()
{
    // The installer framework's bridge exists only in Windows installs.
    return false;
}

QCoro::Task<std::unique_ptr<Backend>> initialiseBackend(const AppConfig &config)
{
    BackendSetup setup;
    setup.config = config;
    std::unique_ptr<Backend> backend = createBackend(setup);
    try {
        co_await backend->restoreSession();
    } catch (...) {
        // A kept session that no longer works just means signing in again.
    }
    co_return backend;
}

void startReleaseFeedRead(const AppConfig &config)
{
    // The release-feed client plugs in here; an empty feed URL means no read.
    Q_UNUSED(config);
}

} // namespace lumedra
