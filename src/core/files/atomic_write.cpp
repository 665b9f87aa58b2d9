// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/files/atomic_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

QString writeFileAtomically(const QString &path, const QByteArray &bytes, FileAccess access)
{
    // An empty path is refused before a QSaveFile is made, so the caller gets a readable reason
    // instead of an open failure.
    if (path.isEmpty())
        return u"no file name"_s;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Set on the temporary file before any byte is in it, so the content is never readable by
    // others, not even for a moment.
    if (access == FileAccess::ownerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const QString why = file.errorString();
        // cancelWriting drops the temporary file, so the file at path keeps its old content; the
        // reason is taken before cancelling.
        file.cancelWriting();
        return why.isEmpty() ? u"cannot restrict the file's permissions"_s : why;
    }
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return why.isEmpty() ? u"short write"_s : why;
    }
    // Only commit replaces the target, and when it fails the old file is left as it was.
    if (!file.commit())
        return file.errorString();
    return {};
}

QString ensureFolder(const QString &folder)
{
    if (folder.isEmpty())
        return u"no folder"_s;
    const QFileInfo info(folder);
    if (info.isDir())
        return {};
    // Something that exists but is not a folder, such as a plain file, is reported instead of
    // being handed to mkpath.
    if (info.exists())
        return u"not a folder: "_s + QDir::toNativeSeparators(folder);
    if (!QDir().mkpath(folder))
        return u"cannot create folder: "_s + QDir::toNativeSeparators(folder);
    return {};
}

QString ensurePrivateFolder(const QString &folder)
{
    if (const QString why = ensureFolder(folder); !why.isEmpty())
        return why;
    // Read, write and enter for the owner only (0700), set even when the folder already existed,
    // so an existing wider folder is narrowed too.
    constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    if (!QFile::setPermissions(folder, ownerOnly))
        return u"cannot restrict the folder's permissions: "_s + QDir::toNativeSeparators(folder);
    return {};
}

} // namespace lumedra
