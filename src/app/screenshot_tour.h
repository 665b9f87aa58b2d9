// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace lumedra {

class Backend;

/// Makes an embedded store on the given file for throw-away data: no kept session.
using ThrowawayStoreMaker = std::function<std::unique_ptr<Backend>(const QString &databasePath)>;

/**
 * `lumedra --screenshot-tour DIR`: seeds a demo portfolio in a temporary embedded store, walks
 * the sign-in screen, the sign-up form, the recovery dialog, the shell, the client list, the
 * create form, a client's years and the hub in dark and light and in Portuguese and English,
 * writes one PNG per view into @p dir and answers the exit code. Runs the event loop itself.
 */
int runScreenshotTour(const QString &dir, ThrowawayStoreMaker makeStore);

} // namespace lumedra
