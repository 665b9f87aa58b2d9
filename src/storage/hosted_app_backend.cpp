// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The hosted client as the program makes it; see local_app_backend.cpp for why it stands apart.
#include "storage/backend_factory.h"
#include "storage/keychain_session_store.h"
#include "storage/supabase_backend.h"

namespace lumedra {

std::unique_ptr<Backend> createHostedAppBackend(const AppConfig &config)
{
    SupabaseBackend::Options options;
    options.url = config.hostedUrl.trimmed();
    options.anonKey = config.hostedAnonKey.trimmed();
    options.sessionStore = std::make_shared<KeychainSessionStore>(sessionPlaceFor(config));
    return std::make_unique<SupabaseBackend>(std::move(options));
}

} // namespace lumedra
