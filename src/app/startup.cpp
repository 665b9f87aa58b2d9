// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "app/startup.h"

#include "app/remote_build_info.h"
#include "storage/backend.h"
#include "storage/backend_factory.h"
#include "storage/keychain_session_store.h"

#include <QDir>
#include <QStandardPaths>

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
    // The session lives only in the system's secure store; without one it is simply not kept.
    const QString key = config.usesEmbeddedStore() ? QStringLiteral("lumedra-local-auth-token")
                                                   : KeychainSessionStore::keyForProject(config.hostedUrl);
    const QString configDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    const QString marker = configDir.isEmpty() ? QString() : QDir(configDir).filePath(QStringLiteral("session-kept.ini"));
    setup.sessionStore = std::make_shared<KeychainSessionStore>(QStringLiteral("Lumedra"), key, marker);
    std::unique_ptr<Backend> backend = createBackend(setup);
    try {
        co_await backend->restoreSession();
    } catch (...) {
        // A kept session that no longer works just means signing in again.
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
