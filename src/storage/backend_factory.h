// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_config.h"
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

/**
 * The program's back end as @p config selects it: the embedded store in the user's data folder,
 * its session kept in the database file, or the hosted client, its session kept in the system's
 * secure store (without a working one the session is simply not kept).
 */
std::unique_ptr<Backend> createAppBackend(const AppConfig &config);

} // namespace lumedra
