// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumedra {

/// "lumedra_backup_{user}_{yyyy}-{MM}-{dd}[_inc].lumedra.json"; the date is local.
QString manualBackupFileName(const QString &userFolderName, const QDate &date, bool incremental);

/// "lumedra_auto_backup_{user}_{yyyy}-{MM}-{dd}_{HH}{mm}.lumedra.json" for the local time @p at.
QString autoBackupFileName(const QString &userFolderName, const QDateTime &at);

/**
 * Whether @p fileName names a backup: lower-cased, it starts with "lumedra_backup_" or
 * "lumedra_auto_backup_" and ends with ".lumedra.json", ".lumedra.enc" or ".lumedra.json.enc".
 */
bool isBackupFileName(const QString &fileName);

/// One backup of the history.
struct BackupFileEntry {
    QString path;
    QString name;
    QDateTime modified;
    qint64 size = 0;
};

/// The backups directly inside @p folder, newest first (by last-modified time).
QList<BackupFileEntry> listBackupFiles(const QString &folder);

/// What a cleanup kept and which files it removed.
struct BackupCleanup {
    QList<BackupFileEntry> kept;
    QStringList removed;
};

/**
 * Deletes every backup of @p newestFirst after the first @p keepLastN (clamped to 1..200). A file
 * that is already gone, or that cannot be deleted, is passed over.
 */
BackupCleanup cleanupBackupFiles(const QList<BackupFileEntry> &newestFirst, int keepLastN);

/// "512 B", "1.5 KB", "2.0 MB": one decimal from a kilobyte (1024 bytes) on.
QString formatBackupSize(qint64 bytes);

/**
 * @p fileName placed directly inside @p folder, or nothing when the name is not one plain
 * segment: empty, "." or "..", holding a separator or a drive colon. A name made from outside
 * text thus never leads anywhere but into @p folder.
 */
std::optional<QString> fileInsideFolder(const QString &folder, const QString &fileName);

/**
 * Whether @p path lies inside @p folder once both are resolved to their canonical form
 * (links followed, "." and ".." removed). A file that does not exist yet is judged by its
 * folder, which must exist.
 */
bool isInsideFolder(const QString &folder, const QString &path);

} // namespace lumedra
