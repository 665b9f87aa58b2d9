// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/files/exclusive_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// The number of candidate names tried before the call gives up and reports that no name is free.
constexpr int kMaxNames = 100;

} // namespace

PathResult writeNewPrivateFile(const QString &folder, const QString &stem, const QString &suffix,
                               const QByteArray &bytes)
{
    // Checked up front so that a missing folder is reported by its path instead of by the open
    // error of the first candidate.
    if (!QFileInfo(folder).isDir())
        return {{}, u"not a folder: "_s + QDir::toNativeSeparators(folder)};
    for (int n = 1; n <= kMaxNames; ++n) {
        // n = 1 gives the bare stem + suffix, and n = 2 gives stem + "-2" + suffix.
        const QString path = QDir(folder).filePath(stem + (n == 1 ? QString() : u"-%1"_s.arg(n)) + suffix);
        QFile file(path);
        // NewOnly is O_CREAT|O_EXCL: it refuses any existing name, a dangling link included.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            // A failed open means the name is taken when something exists there. exists() follows
            // links, so a dangling link is caught only by isSymLink(). Every other cause stops the
            // loop.
            const QFileInfo taken(path);
            if (taken.exists() || taken.isSymLink())
                continue;
            return {{}, file.errorString()};
        }
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            // The reason is read before close() and remove(), either of which may replace the
            // stored error.
            const QString why = file.errorString();
            file.close();
            file.remove();
            return {{}, why.isEmpty() ? u"short write"_s : why};
        }
        file.close();
        // close() writes the remaining buffer and can fail even after a successful flush. The file
        // is then removed.
        if (file.error() != QFileDevice::NoError) {
            const QString why = file.errorString();
            file.remove();
            return {{}, why};
        }
        return {QDir::toNativeSeparators(path), {}};
    }
    return {{}, u"no free file name for "_s + stem + suffix};
}

} // namespace lumedra
