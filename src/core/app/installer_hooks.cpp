// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/app/installer_hooks.h"

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// Only these four exact arguments count; a variant such as "--veloapp-install=1" matches none of
// them, and the scan runs over every argument rather than stopping at the first hook.
InstallerHookCall detectInstallerHook(const QStringList &args)
{
    static const QStringList hooks = {u"--veloapp-install"_s, u"--veloapp-updated"_s,
                                      u"--veloapp-obsolete"_s, u"--veloapp-uninstall"_s};
    InstallerHookCall call;
    for (const QString &a : args) {
        if (hooks.contains(a))
            call.isHook = true;
        // Checked apart from the list test, so "--veloapp-updated" sets both fields while the
        // other three hooks set only isHook.
        if (a == u"--veloapp-updated")
            call.updated = true;
    }
    return call;
}

} // namespace lumedra
