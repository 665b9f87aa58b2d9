// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "app/app_frame.h"

#include "app/app_context.h"
#include "app/app_shell.h"
#include "app/auth_gate.h"
#include "app/lumedra_app.h"

namespace lumedra {

AuthGate *makeAuthGate(LumedraApp &app, AppContext &ctx, QWidget *parent)
{
    auto setLang = [&app](AppLang lang) { app.setLang(lang); };
    auto shellFactory = [&app, &ctx](QWidget *shellParent) -> Page * {
        AppShell::RootActions root;
        root.toggleTheme = [&app] { app.toggleTheme(); };
        root.setLang = [&app](AppLang lang) { app.setLang(lang); };
        root.isDark = [&app] { return app.themeMode() == ThemeMode::dark; };
        return new AppShell(ctx, app.lang(), std::move(root), shellParent);
    };
    return new AuthGate(ctx, app.lang(), setLang, shellFactory, parent);
}

} // namespace lumedra
