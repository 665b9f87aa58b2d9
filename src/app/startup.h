// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_config.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace lumedra {

class Backend;

class UpdateFramework;

/**
 * Initialises the bridge to the installer/update framework: on Windows the updater beside the
 * program (or in the folder above), elsewhere none. Never fails: without a bridge the program
 * simply asks nothing.
 */
std::unique_ptr<UpdateFramework> initUpdateBridge();

/// Makes the back end chosen by the configuration.
using BackendMaker = std::function<std::unique_ptr<Backend>()>;

/**
 * The back end chosen by @p config, made by @p make only when first used, with a kept session
 * restored when the flag beside the settings says one may be kept: without one, the start
 * neither loads the back end nor calls the secure store. A session that cannot be restored,
 * or a back end that cannot be opened, leaves the user signed out; the error comes back at the
 * first sign-in.
 */
QCoro::Task<std::unique_ptr<Backend>> initialiseBackend(const AppConfig &config, BackendMaker make);

class RemoteBuildInfoCache;

/// Starts reading the release feed without waiting for it; the footer shows it when it comes.
void startReleaseFeedRead(RemoteBuildInfoCache &cache);

} // namespace lumedra
