// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "common/app_config.h"
#include "storage/backend.h"
#include "storage/session_store.h"

#include <memory>

namespace lumedra {

/// What the factory needs to build a back end.
struct BackendSetup {
    AppConfig config;                           ///< an empty hosted URL selects the embedded store
    QString localDatabasePath;                  ///< embedded store file; empty: defaultLocalDatabasePath()
    std::shared_ptr<SessionStore> sessionStore; ///< where the session is kept; null: not kept
};

/// The embedded store's file in the user's application-data folder.
QString defaultLocalDatabasePath();

/**
 * Builds the back end the configuration selects. The session is not restored here: call
 * Backend::restoreSession() once the event loop runs. Throws BackendError when the back end
 * cannot be opened (an unreadable database file).
 */
std::unique_ptr<Backend> createBackend(const BackendSetup &setup);

/// The program's back end: createLocalAppBackend() or createHostedAppBackend(), as @p config
/// selects.
std::unique_ptr<Backend> createAppBackend(const AppConfig &config);

/// The program's embedded store, its session kept in the database file under the flag of
/// sessionPlaceFor(@p config). Built apart from the hosted client, so a module with this alone
/// never loads the network or the secure store.
std::unique_ptr<Backend> createLocalAppBackend(const AppConfig &config);

/// The program's hosted client, its session kept in the system's secure store at
/// sessionPlaceFor(@p config); without a working one the session is simply not kept.
std::unique_ptr<Backend> createHostedAppBackend(const AppConfig &config);

} // namespace lumedra
