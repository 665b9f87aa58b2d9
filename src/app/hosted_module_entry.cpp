// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The hosted client module's only exported symbol. Built into lumedra-hosted.so alone.
#include "storage/backend_factory.h"
#include "storage/backend_module.h"
#include "storage/remote_feed_http.h"
#include "storage/session_store.h"

namespace {

const lumedra::BackendModuleApi kApi{
    lumedra::BackendModuleApi::kVersion,
    lumedra::BackendModuleKind::hosted,
    &lumedra::createHostedAppBackend,
    nullptr,
    &lumedra::getFeedOverHttp,
    &lumedra::waitForBackgroundKeeps,
    &lumedra::json_pool::forwardTo,
};

} // namespace

extern "C" Q_DECL_EXPORT const lumedra::BackendModuleApi *lumedra_backend_module()
{
    return &kApi;
}
