// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/files/backup_files.h"

#include "core/files/backup_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

QString two(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

QString dateText(const QDate &d)
{
    // Month and day are zero-padded: month 3 and day 5 give "-03-05" after the year.
    return QString::number(d.year()) + u'-' + two(d.month()) + u'-' + two(d.day());
}

/// The canonical form of @p path; for a file not yet there, its folder's plus its name.
QString canonical(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    // For a file not yet there, only its folder is resolved. When that folder does not exist
    // either, the result is empty, which isInsideFolder treats as outside.
    const QString dir = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (dir.isEmpty())
        return {};
    return QDir(dir).filePath(info.fileName());
}

} // namespace

QString manualBackupFileName(const QString &userFolderName, const QDate &date, bool incremental)
{
    return u"lumedra_backup_"_s + userFolderName + u'_' + dateText(date) + (incremental ? u"_inc"_s : QString())
           + u".lumedra.json"_s;
}

QString autoBackupFileName(const QString &userFolderName, const QDateTime &at)
{
    // The time is converted to local first, and the hour and minute are joined without a
    // separator: hour 14, minute 5 gives "1405".
    const QDateTime local = at.toLocalTime();
    return u"lumedra_auto_backup_"_s + userFolderName + u'_' + dateText(local.date()) + u'_'
           + two(local.time().hour()) + two(local.time().minute()) + u".lumedra.json"_s;
}

bool isBackupFileName(const QString &fileName)
{
    // Compared lower-cased, so upper-case names count too.
    const QString n = fileName.toLower();
    const bool prefix = n.startsWith(u"lumedra_backup_"_s) || n.startsWith(u"lumedra_auto_backup_"_s);
    const bool suffix = n.endsWith(u".lumedra.json"_s) || n.endsWith(u".lumedra.enc"_s) || n.endsWith(u".lumedra.json.enc"_s);
    return prefix && suffix;
}

QList<BackupFileEntry> listBackupFiles(const QString &folder)
{
    QList<BackupFileEntry> out;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return out;
    // Only the folder's own files are listed, hidden ones included; subfolders are not searched.
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (!isBackupFileName(info.fileName()))
            continue;
        out.append({info.filePath(), info.fileName(), info.lastModified(), info.size()});
    }
    // Equal times keep a fixed order (by name, newest-looking first) so a cleanup is repeatable.
    std::stable_sort(out.begin(), out.end(), [](const BackupFileEntry &a, const BackupFileEntry &b) {
        if (a.modified != b.modified)
            return a.modified > b.modified;
        return a.name > b.name;
    });
    return out;
}

BackupCleanup cleanupBackupFiles(const QList<BackupFileEntry> &newestFirst, int keepLastN)
{
    BackupCleanup out;
    // Because of the clamp, 0 or a negative value still keeps the newest file. With 5 entries and
    // keep 3, indices 3 and 4 are removed.
    const int keep = clampKeepLastN(keepLastN);
    // mid returns the whole list when it has fewer than keep entries, and the loop below then does
    // nothing.
    out.kept = newestFirst.mid(0, keep);
    for (qsizetype i = keep; i < newestFirst.size(); ++i) {
        const QString &path = newestFirst[i].path;
        // A file that cannot be removed appears in neither kept nor removed.
        if (QFileInfo::exists(path) && QFile::remove(path))
            out.removed.append(path);
    }
    return out;
}

QString formatBackupSize(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(bytes) + u" B"_s;
    // 1536 gives "1.5 KB" and 1048576 gives "1.0 MB". There is no GB step, so large files stay in
    // MB.
    if (bytes < 1024 * 1024)
        return QString::number(double(bytes) / 1024.0, 'f', 1) + u" KB"_s;
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + u" MB"_s;
}

std::optional<QString> fileInsideFolder(const QString &folder, const QString &fileName)
{
    if (folder.isEmpty() || fileName.isEmpty() || fileName == u"."_s || fileName == u".."_s)
        return std::nullopt;
    for (const QChar c : fileName) {
        // Control characters below 32 are refused, along with both separators and the drive colon.
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 32)
            return std::nullopt;
    }
    return QDir::toNativeSeparators(QDir(folder).filePath(fileName));
}

bool isInsideFolder(const QString &folder, const QString &path)
{
    // A folder that does not exist has an empty canonical path, which makes every answer false.
    const QString base = QFileInfo(folder).canonicalFilePath();
    const QString target = canonical(path);
    if (base.isEmpty() || target.isEmpty())
        return false;
    // The trailing separator stops a sibling such as "/a/bc" passing for "/a/b". It also means the
    // folder itself does not count as inside itself.
    return target.startsWith(base + u'/') || target.startsWith(base + QDir::separator());
}

} // namespace lumedra
