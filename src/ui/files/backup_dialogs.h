// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"
#include "core/files/backup_reader.h"

#include <QCoro/QCoroTask>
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

/// What the restore confirmation shows.
struct RestoreConfirmInfo {
    QString fileName;
    BackupContents contents;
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
