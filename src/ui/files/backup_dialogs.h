// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace lumedra {

class Theme;

/**
 * The backup password dialog ("backupPasswordDialog"): @p message, one hidden field
 * ("backupPasswordEdit"), "Cancelar" (no answer) and "OK" (the text, trimmed). An empty answer
 * counts as none.
 */
QCoro::Task<std::optional<QString>> askBackupPassword(QWidget *parent, AppLang lang, Theme *theme, QString title,
                                                      QString message);

/// What the restore confirmation shows (the facts of the backup, not its rows).
struct RestoreConfirmInfo {
    QString fileName;
    QString exportedAt;
    QString mode;
    QString since;
    QList<int> years;
    int clientesInBackup = 0;
    bool hasSettings = false;
    int clientesToRestore = 0;
    int yearsToRestore = 0;
    int alreadyInAccount = 0; ///< of the clients to restore, those the account holds
};

/// The user's answer: go ahead, and whether the backup's settings come along.
struct RestoreConfirmation {
    bool import = false;
    bool restoreSettings = false;
};

/**
 * "Confirmar importação" ("restoreConfirmDialog"): the file, its date, mode, since, years and
 * number of clients, the upsert note and, when the account already holds some of the clients,
 * that they will be overwritten; with a settings object the ticked "Restaurar definições de
 * backup" box ("restoreSettingsCheck"). "Cancelar" / "Importar" ("restoreConfirmImportButton").
 */
QCoro::Task<RestoreConfirmation> confirmRestore(QWidget *parent, AppLang lang, Theme *theme, RestoreConfirmInfo info);

} // namespace lumedra
