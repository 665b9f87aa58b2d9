// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/json_read.h"

#include <QDateTime>
#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <optional>

class QSettings;

namespace lumedra {

/// The settings-store keys of the backups.
namespace BackupKeys {
inline const QString folder = QStringLiteral("backup_folder");
inline const QString autoWeekly = QStringLiteral("backup_auto_weekly");
inline const QString lastAutoMs = QStringLiteral("backup_last_auto_ms");
inline const QString lastExportMs = QStringLiteral("backup_last_export_ms");
inline const QString lastExportMode = QStringLiteral("backup_last_export_mode");
inline const QString encryptEnabled = QStringLiteral("backup_encrypt_enabled");
inline const QString rememberPassword = QStringLiteral("backup_remember_password");
inline const QString autoCleanup = QStringLiteral("backup_auto_cleanup");
inline const QString keepLastN = QStringLiteral("backup_keep_last_n");
/// The secure-store entry of the remembered password (never in the settings store).
inline const QString savedPassword = QStringLiteral("backup_saved_password");
} // namespace BackupKeys

/// Seven days in milliseconds: the automatic backup's period.
inline constexpr qint64 kAutoBackupPeriodMs = 7LL * 24 * 3600 * 1000;

/// The persisted backup settings, with their defaults.
struct BackupSettings {
    QString folder;                    ///< base folder, normalised; empty: the default folder
    bool autoWeekly = false;
    std::optional<qint64> lastAutoMs;  ///< ms since the epoch
    std::optional<qint64> lastExportMs;
    QString lastExportMode;            ///< "full", "incremental" or empty
    bool encryptEnabled = false;
    bool rememberPassword = false;
    bool autoCleanup = true;
    int keepLastN = 20;

    bool operator==(const BackupSettings &) const = default;
};

/// The kept number clamped to 1..200.
int clampKeepLastN(qint64 n);

/// The keep-number field's text as a number (clamped), or @p current when it is not one.
int parseKeepLastN(const QString &text, int current);

/**
 * Reads the settings (absent keys take their defaults). The folder is trimmed and normalised
 * against @p userFolderName; the keep number clamped.
 */
BackupSettings readBackupSettings(const QSettings &store, const QString &userFolderName);

/// Writes every key (an absent time removes its key). The keep number is clamped.
void writeBackupSettings(QSettings &store, const BackupSettings &settings);

/**
 * Whether the weekly backup is due at @p nowMs: never run (absent or 0), or seven days or more
 * since @p lastAutoMs.
 */
bool isAutoBackupDue(std::optional<qint64> lastAutoMs, qint64 nowMs);

/// The base folder in use: the chosen one, or {profile}/Documents/Lumedra/Backups.
QString effectiveBaseFolder(const BackupSettings &settings, const QProcessEnvironment &env);

/**
 * The settings a restore brings from a backup's `settings` object: the folder only when it is
 * not empty and @p folderExists; the four switches true only for the boolean true; the keep
 * number parsed from its text (the current one when it does not parse), clamped; the last
 * export time from @p exportedAt (or @p now when it does not parse) and its mode from @p mode.
 * The automatic-backup time is kept.
 */
BackupSettings settingsFromBackup(const BackupSettings &current, const Json &settings, const QString &exportedAt,
                                  const QString &mode, const QString &userFolderName, const QDateTime &now,
                                  const std::function<bool(const QString &)> &folderExists);

} // namespace lumedra
