// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QByteArray>
#include <QString>

namespace lumedra {

/// Who may read a written file or created folder.
enum class FileAccess {
    standard,  ///< the system's default for new files
    ownerOnly, ///< read and write (and enter, for a folder) by the owner alone: 0600 / 0700
};

/**
 * Writes @p bytes to @p path through QSaveFile: the old file stays whole until the new one is
 * completely on disk. Returns an empty text on success, otherwise the reason.
 */
QString writeFileAtomically(const QString &path, const QByteArray &bytes, FileAccess access = FileAccess::standard);

/// Creates @p folder with its missing parents; an empty text on success, otherwise the reason.
QString ensureFolder(const QString &folder);

/**
 * Creates @p folder with its missing parents and leaves the folder itself open to its owner
 * alone (0700), also when it already existed. An empty text on success, otherwise the reason.
 */
QString ensurePrivateFolder(const QString &folder);

} // namespace lumedra
