// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "common/app_config.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace lumedra {

class Backend;

/**
 * Initialises the installer/update framework's native bridge. There is none on this platform
 * build; failure is expected to be ignored by the caller.
 */
bool initUpdateBridge();

/**
 * Creates the back end chosen by @p config and restores a kept session, if any. A session
 * that cannot be restored is dropped without a message. Throws BackendError when the back end
 * cannot be opened at all.
 */
QCoro::Task<std::unique_ptr<Backend>> initialiseBackend(const AppConfig &config);

class RemoteBuildInfoCache;

/// Starts reading the release feed without waiting for it; the footer shows it when it comes.
void startReleaseFeedRead(RemoteBuildInfoCache &cache);

} // namespace lumedra
