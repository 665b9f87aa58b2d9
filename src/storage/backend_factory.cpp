// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/backend_factory.h"

#include "core/common/app_folders.h"

#include "storage/backend_error.h"
#include "storage/hosted/supabase_backend.h"
#include "storage/keychain_session_store.h"
#include "storage/local/local_backend.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

QString defaultLocalDatabasePath()
{
    // Only the folder varies; the file name inside the application-data folder is fixed.
    return QDir(appFolder(AppFolder::data)).filePath(u"lumedra.sqlite3"_s);
}

namespace {

/// Refuses a hosted address that would carry passwords and tokens unencrypted.
void checkHostedUrl(const AppConfig &config)
{
    // hostedUrlProblem gives a description of what is wrong or nothing; that description becomes
    // the message of a status-0 "insecure_url" error, thrown before any back end is built.
    if (const std::optional<QString> problem = hostedUrlProblem(config))
        throw BackendError(0, u"insecure_url"_s, *problem);
}

} // namespace

std::unique_ptr<Backend> createBackend(const BackendSetup &setup)
{
    // The address is checked before either branch is chosen, so a rejected address stops the
    // embedded store too.
    checkHostedUrl(setup.config);
    if (!setup.config.usesEmbeddedStore()) {
        SupabaseBackend::Options options;
        // Address and key are trimmed so stray whitespace from the configuration does not reach
        // the client.
        options.url = setup.config.hostedUrl.trimmed();
        options.anonKey = setup.config.hostedAnonKey.trimmed();
        // The caller's store is shared with the back end; a null store passes through, and the
        // session is then not kept.
        options.sessionStore = setup.sessionStore;
        return std::make_unique<SupabaseBackend>(std::move(options));
    }
    LocalBackend::Options options;
    // An empty path falls back to the default file in the data folder.
    options.databasePath = setup.localDatabasePath.isEmpty() ? defaultLocalDatabasePath()
                                                             : setup.localDatabasePath;
    options.sessionStore = setup.sessionStore;
    return std::make_unique<LocalBackend>(std::move(options));
}

std::unique_ptr<Backend> createAppBackend(const AppConfig &config)
{
    checkHostedUrl(config);
    if (config.usesEmbeddedStore()) {
        // Whoever can read the store's file can read all its data anyway: the session is kept
        // there, not in the secure store.
        LocalBackend::Options options;
        options.databasePath = defaultLocalDatabasePath();
        // No session store is set here: the value sessionPlaceFor gives is passed as
        // keepSessionInFile instead.
        options.keepSessionInFile = sessionPlaceFor(config);
        return std::make_unique<LocalBackend>(std::move(options));
    }
    SupabaseBackend::Options options;
    options.url = config.hostedUrl.trimmed();
    options.anonKey = config.hostedAnonKey.trimmed();
    // The hosted session goes into a KeychainSessionStore for the place sessionPlaceFor gives, and
    // the back end shares ownership of it.
    options.sessionStore = std::make_shared<KeychainSessionStore>(sessionPlaceFor(config));
    return std::make_unique<SupabaseBackend>(std::move(options));
}

} // namespace lumedra
