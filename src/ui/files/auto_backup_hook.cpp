// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/files/auto_backup_hook.h"

#include "storage/files/auto_backup.h"
#include "ui/desktop/desktop_services.h"
#include "ui/shell/app_context.h"
#include "ui/shell/app_shell.h"

#include <QPointer>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Runs one check. It stops while the shell is gone or signing out; otherwise it runs the backup if
// due. The first time the backup is skipped for a password reason, it shows a notice. `told` is
// shared by every call of one hook, so that notice appears at most once per hook.
QCoro::Task<> checkOnce(AppContext *ctx, QPointer<AppShell> shell, std::shared_ptr<bool> told)
{
    if (!shell || shell->isSigningOut())
        co_return;
    AutoBackupSetup setup;
    setup.backend = ctx->backend;
    setup.settingsFile = ctx->settingsFile;
    setup.secrets = ctx->secrets;
    setup.now = ctx->now();
    setup.env = ctx->environment;
    const AutoBackupResult r = co_await runAutoBackupIfDue(std::move(setup));
    // The shell may have closed during the backup. Once a notice has been shown, no later outcome
    // is reported.
    if (!shell || *told)
        co_return;
    const AppLang lang = shell->lang();
    QString text;
    if (r.outcome == AutoBackupOutcome::noPassword) {
        text = _t(lang, u"Backup automático não feito: a encriptação está ativa e não há password guardada neste PC. "
                        "Guarda-a em Backups para o retomar."_s,
                  u"Automatic backup skipped: encryption is on and no password is remembered on this PC. "
                  "Remember it in Backups to resume."_s);
    } else if (r.outcome == AutoBackupOutcome::noSecureStore) {
        text = _t(lang, u"Backup automático não feito: este PC não tem um cofre seguro de credenciais para a password "
                        "dos backups encriptados."_s,
                  u"Automatic backup skipped: this PC has no secure credential store for the password of "
                  "encrypted backups."_s);
    }
    // Any other outcome stays silent.
    if (text.isEmpty())
        co_return;
    *told = true;
    ctx->desktop->notice(shell, text);
}

} // namespace

std::function<QCoro::Task<>(AppShell &)> makeAutoBackupHook(AppContext &ctx)
{
    // Made once per hook, so each new makeAutoBackupHook call starts with no notice shown.
    auto told = std::make_shared<bool>(false);
    AppContext *context = &ctx;
    // The context is captured as a raw pointer and must outlive the hook. The shell is wrapped in
    // a QPointer so checkOnce can tell whether it was destroyed during the backup.
    return [context, told](AppShell &shell) { return checkOnce(context, QPointer<AppShell>(&shell), told); };
}

} // namespace lumedra
