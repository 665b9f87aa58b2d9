// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/files/atomic_write.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

QString writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    if (path.isEmpty())
        return u"no file name"_s;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return why.isEmpty() ? u"short write"_s : why;
    }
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
    if (info.exists())
        return u"not a folder: "_s + QDir::toNativeSeparators(folder);
    if (!QDir().mkpath(folder))
        return u"cannot create folder: "_s + QDir::toNativeSeparators(folder);
    return {};
}

} // namespace lumedra
