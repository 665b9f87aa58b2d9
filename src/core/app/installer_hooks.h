// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QStringList>

namespace lumedra {

/// What the installer asked of this start.
struct InstallerHookCall {
    bool isHook = false;  ///< one of the four hook arguments is present
    bool updated = false; ///< "--veloapp-updated" is present: rewrite the build record
};

/// Looks for the four hook arguments anywhere among @p args (the first, the program, included).
InstallerHookCall detectInstallerHook(const QStringList &args);

} // namespace lumedra
