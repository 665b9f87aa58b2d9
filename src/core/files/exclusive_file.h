// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/files/folder_rules.h"

#include <QByteArray>
#include <QString>

namespace lumedra {

/// How writeNewFile ended.
struct NewFileResult
{
    enum class Status { written, exists, failed };
    Status status = Status::failed;
    QString error; ///< the reason, empty on success

    bool ok() const { return status == Status::written; }
};

/**
 * Creates @p path, which must not exist yet, readable and writable by its owner only (0600),
 * and writes @p bytes into it. An existing file or link of that name is never opened or
 * followed: the call reports `exists` and leaves it alone. On a failed write the new file is
 * removed again. For files handed to another program from a shared folder (the system's
 * temporary folder), where the name is guessable.
 */
NewFileResult writeNewFile(const QString &path, const QByteArray &bytes);

/**
 * writeNewFile in @p folder under the first free name of @p stem + @p suffix, @p stem + "-2" +
 * @p suffix and so on: a taken name (a link included) is skipped, never opened or replaced.
 */
PathResult writeNewPrivateFile(const QString &folder, const QString &stem, const QString &suffix,
                               const QByteArray &bytes);

} // namespace lumedra
