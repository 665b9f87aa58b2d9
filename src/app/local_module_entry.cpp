// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The embedded store module's only exported symbol. Built into lumedra-local.so alone.
#include "storage/backend_factory.h"
#include "storage/backend_module.h"
#include "storage/local_backend.h"
#include "storage/session_store.h"

namespace {

// Sets only the database path and passwordIterations to 2000. Every other option keeps its
// default.
std::unique_ptr<lumedra::Backend> createThrowawayStore(const QString &databasePath)
{
    lumedra::LocalBackend::Options options;
    options.databasePath = databasePath;
    options.passwordIterations = 2000;
    return std::make_unique<lumedra::LocalBackend>(std::move(options));
}

// The slots follow the hosted entry's order. This module fills the throwaway-store factory and
// leaves the feed slot null.
const lumedra::BackendModuleApi kApi{
    lumedra::BackendModuleApi::kVersion,
    lumedra::BackendModuleKind::embedded,
    &lumedra::createLocalAppBackend,
    &createThrowawayStore,
    nullptr,
    &lumedra::waitForBackgroundKeeps,
    &lumedra::json_pool::forwardTo,
};

} // namespace

// Declared extern "C" so the name is not mangled and a loader can look it up by plain name.
extern "C" Q_DECL_EXPORT const lumedra::BackendModuleApi *lumedra_backend_module()
{
    return &kApi;
}
