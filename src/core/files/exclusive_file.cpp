// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/files/exclusive_file.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

NewFileResult writeNewFile(const QString &path, const QByteArray &bytes)
{
    NewFileResult r;
    // NewOnly is O_CREAT|O_EXCL (CREATE_NEW on Windows): it refuses an existing name, a link
    // included, dangling or not, instead of following it.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const QFileInfo info(path);
        r.status = info.exists() || info.isSymLink() ? NewFileResult::Status::exists : NewFileResult::Status::failed;
        r.error = file.errorString();
        return r;
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        r.error = file.errorString();
        file.close();
        file.remove();
        return r;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        r.error = file.errorString();
        file.remove();
        return r;
    }
    r.status = NewFileResult::Status::written;
    return r;
}

} // namespace lumedra
