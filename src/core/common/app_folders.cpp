// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/common/app_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// Finds the program's config and data folders under the platform's generic writable locations, and
// lifts files out of a doubly nested "Lumedra" folder into the one above it. appFolder answers an
// empty text when Qt knows no writable location, and moveFromNestedFolder treats an empty folder
// as nothing to do, so one can be passed straight to the other.
QString appFolder(AppFolder kind)
{
    const QString base = QStandardPaths::writableLocation(
        kind == AppFolder::config ? QStandardPaths::GenericConfigLocation : QStandardPaths::GenericDataLocation);
    return base.isEmpty() ? QString() : QDir(base).filePath(u"Lumedra"_s);
}

QStringList moveFromNestedFolder(const QString &folder)
{
    QStringList problems;
    if (folder.isEmpty())
        return problems;
    QDir nested(QDir(folder).filePath(u"Lumedra"_s));
    if (!nested.exists())
        return problems;
    // Only files are taken, hidden ones included; subfolders stay, and they keep the nested folder
    // from being removed.
    const QFileInfoList entries = nested.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &file : entries) {
        const QString target = QDir(folder).filePath(file.fileName());
        if (QFileInfo::exists(target)) {
            problems << u"%1 stays where it is: %2 already exists"_s.arg(file.filePath(), target);
            continue;
        }
        // A rename within one folder tree: the store and its journal move whole or not at all.
        if (!QFile::rename(file.filePath(), target))
            problems << u"%1 could not be moved to %2"_s.arg(file.filePath(), target);
    }
    // rmdir fails when anything remains there, so a folder still holding unmoved files or
    // subfolders stays as it is.
    nested.rmdir(nested.absolutePath());
    return problems;
}

} // namespace lumedra
