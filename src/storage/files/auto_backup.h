// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "storage/backend.h"

#include <QDateTime>
#include <QProcessEnvironment>
#include <QSettings>
#include <QString>

#include <memory>

namespace lumedra {

class SecretStore;

/// The local settings store: @p file (INI) when given, otherwise the program's own.
std::unique_ptr<QSettings> openLocalSettings(const QString &file);

/// What the weekly backup needs.
struct AutoBackupSetup {
    Backend *backend = nullptr;
    QString settingsFile;              ///< see openLocalSettings
    SecretStore *secrets = nullptr;    ///< null: this computer has no secure store
    QDateTime now;
    QProcessEnvironment env;           ///< for the default folder
};

/// How a check of the weekly backup ended.
enum class AutoBackupOutcome {
    notSignedIn,
    off,               ///< weekly backups are switched off
    notDue,
    noFolder,
    noSecureStore,     ///< encryption on, but the secure store cannot be reached: nothing written
    noPassword,        ///< encryption on, but no password is remembered: nothing written
    written,
    failed,
};

struct AutoBackupResult {
    AutoBackupOutcome outcome = AutoBackupOutcome::failed;
    QString path;      ///< the file written
    QString error;
};

/**
 * The weekly automatic backup. When it is switched on and due (never run, or seven days or more
 * since the last run), writes a full backup of every client and year to the user folder (created
 * owner-only) under the automatic name, encrypted with the remembered password when encryption
 * is on (never unencrypted instead), stores the time and, with cleanup on, keeps only the newest
 * backups. The time is stored only after the file is written, so a failed run is tried again at
 * the next check. Throws nothing.
 */
QCoro::Task<AutoBackupResult> runAutoBackupIfDue(AutoBackupSetup setup);

} // namespace lumedra
