// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace lumedra {

/// A folder or file the operation produced, or the reason it could not.
struct PathResult {
    QString path;
    QString error;

    bool ok() const { return error.isEmpty(); }
};

/**
 * The shared rule behind every folder name derived from outside text: forbidden characters
 * (<>:"/\|?* and U+0000..U+001F) and runs of white space become one "_"; no "_" at either end;
 * at most @p maxLen characters. An empty result gives @p emptyName.
 */
QString sanitizeFolderName(const QString &text, int maxLen, const QString &emptyName);

/// The per-user folder name: the e-mail trimmed, lower-cased and sanitised; "unknown_user" when empty.
QString sanitizeEmailForWindowsName(const QString &email);

/**
 * Both "/" and "\" separate, whatever the system: turns them into the system's separator and
 * drops a trailing run of them.
 */
QString unifyFolderSeparators(const QString &folder);

/// The base folder joined with the user folder name; the name alone when the base is empty.
QString backupFolderForUser(const QString &base, const QString &userFolderName);

/**
 * The base folder without a trailing segment equal (ignoring case) to @p userFolderName, so the
 * user folder never stands twice in a row. A single segment is kept as it is.
 */
QString normalizeBackupBaseFolder(const QString &folder, const QString &userFolderName);

/**
 * The profile folder: USERPROFILE, else HOME (systems without a Windows profile), else the
 * current folder.
 */
QString profileFolder(const QProcessEnvironment &env);

/// {profile}/Documents/Lumedra/Backups, in native form.
QString defaultBackupFolderPath(const QProcessEnvironment &env);

/**
 * The folder exports are written to, created. With an existing chosen base folder
 * (@p backupFolderSetting, normalised) its user folder's "Exports" subfolder; otherwise the user
 * folder inside {profile}/Documents/Lumedra/Exports.
 */
PathResult resolveExportDir(const QString &backupFolderSetting, const QString &userFolderName,
                             const QProcessEnvironment &env);

} // namespace lumedra
