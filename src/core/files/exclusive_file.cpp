// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/files/exclusive_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// The status starts as failed, and only the last step sets written. Every early return therefore
// reports failed, except the taken-name branch, which sets exists.
NewFileResult writeNewFile(const QString &path, const QByteArray &bytes)
{
    NewFileResult r;
    // NewOnly is O_CREAT|O_EXCL (CREATE_NEW on Windows): it refuses an existing name, a link
    // included, dangling or not, instead of following it.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        // exists() follows a link, so a dangling link is caught only by isSymLink(). Either case
        // means the name is taken. Any other cause, such as a missing folder or no permission, is
        // reported as failed.
        const QFileInfo info(path);
        r.status = info.exists() || info.isSymLink() ? NewFileResult::Status::exists : NewFileResult::Status::failed;
        r.error = file.errorString();
        return r;
    }
    // After a short write or a failed flush, the partial file is removed. This way no truncated
    // file remains under the name.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        r.error = file.errorString();
        file.close();
        file.remove();
        return r;
    }
    file.close();
    // close() writes out what is still buffered, so it can fail on its own and is checked
    // separately.
    if (file.error() != QFileDevice::NoError) {
        r.error = file.errorString();
        file.remove();
        return r;
    }
    r.status = NewFileResult::Status::written;
    return r;
}

PathResult writeNewPrivateFile(const QString &folder, const QString &stem, const QString &suffix,
                               const QByteArray &bytes)
{
    // Tries n = 1..100, for example "log.txt", "log-2.txt", up to "log-100.txt"; there is never a
    // "-1" name.
    constexpr int kMaxNames = 100;
    if (!QFileInfo(folder).isDir())
        return {{}, u"not a folder: "_s + QDir::toNativeSeparators(folder)};
    for (int n = 1; n <= kMaxNames; ++n) {
        const QString path = QDir(folder).filePath(stem + (n == 1 ? QString() : u"-%1"_s.arg(n)) + suffix);
        const NewFileResult r = writeNewFile(path, bytes);
        // Only a taken name moves on to the next candidate. Any other failure ends the search at
        // once.
        if (r.status == NewFileResult::Status::exists)
            continue;
        if (!r.ok())
            return {{}, r.error.isEmpty() ? u"short write"_s : r.error};
        return {QDir::toNativeSeparators(path), {}};
    }
    return {{}, u"no free file name for "_s + stem + suffix};
}

} // namespace lumedra
