// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "app/remote_build_info.h"
#include "common/app_config.h"
#include "common/json_allocator.h"

#include <memory>

namespace lumedra {

class Backend;

/// The two back-end modules: the embedded store (SQLite) and the hosted client (the network
/// and the secure store). Apart, so a start on the embedded store never loads the other's
/// libraries.
enum class BackendModuleKind { embedded, hosted };

/**
 * What a back-end module offers; an entry a module does not serve is null. The modules hold
 * the real back ends and everything that needs the network, SQLite, OpenSSL or the secure
 * store, so the program loads those libraries only when it first needs them (see
 * DeferredBackend). Each module has its own copy of the code it uses; state that lives there,
 * such as the pending session writes, is reached through here.
 */
struct BackendModuleApi {
    /// Changes whenever this struct changes, so a stale module file is refused.
    static constexpr int kVersion = 3;

    int version;
    BackendModuleKind kind;
    /// createLocalAppBackend() or createHostedAppBackend(): the configured back end of this
    /// module's kind.
    std::unique_ptr<Backend> (*createAppBackend)(const AppConfig &config);
    /// Embedded: a store for throw-away data on @p databasePath, no kept session, quick
    /// password hashing (the screenshot tour).
    std::unique_ptr<Backend> (*createThrowawayStore)(const QString &databasePath);
    /// Hosted: fetches a release feed over HTTP(S).
    QCoro::Task<FeedReply> (*getFeed)(QUrl url, std::chrono::milliseconds timeout);
    /// waitForBackgroundKeeps() of the module's session writes.
    bool (*waitForBackgroundKeeps)(int timeoutMs);
    /// json_pool::forwardTo() of the module's copy: the program points it at its own pool.
    void (*forwardJsonPool)(json_pool::Functions program) noexcept;
};

/// The module's entry point, looked up by name.
#define LUMEDRA_BACKEND_MODULE_ENTRY "lumedra_backend_module"

/// The module of the back end @p config selects.
BackendModuleKind backendModuleFor(const AppConfig &config);

/**
 * Loads the module of @p kind from beside the program on the first call; later calls return
 * the same. Throws BackendError naming the file when it is missing or does not match this
 * program.
 */
const BackendModuleApi &loadBackendModule(BackendModuleKind kind);

/// Loads the module file at @p path, expecting @p kind (loadBackendModule() without its
/// search or its memory).
const BackendModuleApi &loadBackendModuleFile(const QString &path, BackendModuleKind kind);

/**
 * Starts loading the module of @p kind beside the running program on another thread, for a
 * start that will need it at once (a kept session to restore): its libraries then load while
 * the application object is set up. loadBackendModule() waits for it. Does nothing where the
 * running program's file cannot be found.
 */
void preloadBackendModule(BackendModuleKind kind);

/// waitForBackgroundKeeps() of every loaded module, sharing @p timeoutMs.
bool waitForModulesBackgroundKeeps(int timeoutMs);

} // namespace lumedra
