// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "app/app_frame.h"

#include "ui/shell/app_context.h"
#include "ui/shell/app_shell.h"
#include "ui/auth/auth_gate.h"
#include "ui/files/auto_backup_hook.h"
#include "app/lumedra_app.h"
#include "storage/year_save_cycle.h"

namespace lumedra {

// The shell is built only when the gate calls the factory. Every lambda captures app and ctx by
// reference, so both must outlive the gate and any shell it creates.
AuthGate *makeAuthGate(LumedraApp &app, AppContext &ctx, QWidget *parent)
{
    auto setLang = [&app](AppLang lang) { app.setLang(lang); };
    auto shellFactory = [&app, &ctx](QWidget *shellParent) -> Page * {
        AppShell::RootActions root;
        root.toggleTheme = [&app] { app.toggleTheme(); };
        root.setLang = [&app](AppLang lang) { app.setLang(lang); };
        root.isDark = [&app] { return app.themeMode() == ThemeMode::dark; };
        auto *shell = new AppShell(ctx, app.lang(), std::move(root), shellParent);
        // Each new shell gets its own backup hook built over ctx.
        shell->setAutoBackupHook(makeAutoBackupHook(ctx));
        return shell;
    };
    return new AuthGate(ctx, app.lang(), setLang, shellFactory, parent);
}

namespace {

// A plain function, not a capturing lambda: the coroutine frame owns every argument.
QCoro::Task<std::optional<QString>> flushCopies(Backend *backend, std::function<QDateTime()> clock,
                                                QList<Cliente> clientes)
{
    // The pointers point into the coroutine frame's own copy of clientes, so they stay valid
    // across the co_await.
    QList<const Cliente *> list;
    for (const Cliente &c : std::as_const(clientes))
        list << &c;
    co_return co_await flushAllStaff(*backend, list, clock);
}

} // namespace

// Copies the back-end pointer and the clock into the lambda instead of capturing ctx. The back end
// must still outlive any flush that is started.
void useSaveCycleFlush(AppContext &ctx)
{
    Backend *backend = ctx.backend;
    auto clock = ctx.clock;
    ctx.flushStaff = [backend, clock](QList<Cliente> clientes) {
        return flushCopies(backend, clock, std::move(clientes));
    };
}

} // namespace lumedra
