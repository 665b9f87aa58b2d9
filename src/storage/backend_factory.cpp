// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/backend_factory.h"

#include "storage/local_backend.h"
#include "storage/supabase_backend.h"

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

std::unique_ptr<Backend> createHostedBackend(const BackendSetup &setup)
{
    SupabaseBackend::Options options;
    options.url = setup.config.hostedUrl.trimmed();
    options.anonKey = setup.config.hostedAnonKey.trimmed();
    options.sessionStore = setup.sessionStore;
    return std::make_unique<SupabaseBackend>(std::move(options));
}

} // namespace

std::unique_ptr<Backend> createBackend(const BackendSetup &setup)
{
    if (!setup.config.usesEmbeddedStore())
        return createHostedBackend(setup);
    LocalBackend::Options options;
    options.databasePath = setup.localDatabasePath.isEmpty() ? defaultLocalDatabasePath()
                                                             : setup.localDatabasePath;
    options.sessionStore = setup.sessionStore;
    return std::make_unique<LocalBackend>(std::move(options));
}

std::unique_ptr<Backend> createAppBackend(const AppConfig &config)
{
    return config.usesEmbeddedStore() ? createLocalAppBackend(config) : createHostedAppBackend(config);
}

} // namespace lumedra
