// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "app/startup.h"

namespace lumedra {

bool initUpdateBridge()
{
    // The installer framework's bridge exists only in Windows installs.
    return false;
}

QCoro::Task<> initialiseBackend(const AppConfig &config)
{
    // The back-end interface and its two realisations plug in here.
    Q_UNUSED(config);
    co_return;
}

void startReleaseFeedRead(const AppConfig &config)
{
    // The release-feed client plugs in here; an empty feed URL means no read.
    Q_UNUSED(config);
}

} // namespace lumedra
