// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "app/remote_build_info.h"
#include "common/app_config.h"

#include <memory>

namespace lumedra {

class Backend;

/**
 * What the back-end module offers. The module holds the real back ends and everything that
 * needs the network, SQLite, OpenSSL or the secure store, so the program loads those libraries
 * only when it first needs them (see DeferredBackend). The module has its own copy of the code
 * it uses; state that lives there, such as the pending session writes, is reached through here.
 */
struct BackendModuleApi {
    /// Changes whenever this struct changes, so a stale module file is refused.
    static constexpr int kVersion = 1;

    int version;
    /// createAppBackend(): the configured back end, session kept in the secure store.
    std::unique_ptr<Backend> (*createAppBackend)(const AppConfig &config);
    /// An embedded store for throw-away data on @p databasePath: no kept session, quick
    /// password hashing (the screenshot tour).
    std::unique_ptr<Backend> (*createThrowawayStore)(const QString &databasePath);
    /// Fetches a release feed over HTTP(S).
    QCoro::Task<FeedReply> (*getFeed)(QUrl url, std::chrono::milliseconds timeout);
    /// waitForBackgroundKeeps() of the module's session writes.
    bool (*waitForBackgroundKeeps)(int timeoutMs);
};

/// The module's entry point, looked up by name.
#define LUMEDRA_BACKEND_MODULE_ENTRY "lumedra_backend_module"

/**
 * Loads the module from beside the program on the first call; later calls return the same.
 * Throws BackendError naming the file when it is missing or does not match this program.
 */
const BackendModuleApi &loadBackendModule();

/// Loads the module file at @p path (loadBackendModule() without its search or its memory).
const BackendModuleApi &loadBackendModuleFile(const QString &path);

/**
 * Starts loading the module beside the running program on another thread, for a start that
 * will need it at once (a kept session to restore): its libraries then load while the
 * application object is set up. loadBackendModule() waits for it. Does nothing where the
 * running program's file cannot be found.
 */
void preloadBackendModule();

/// Whether loadBackendModule() has succeeded in this process.
bool backendModuleLoaded();

} // namespace lumedra
