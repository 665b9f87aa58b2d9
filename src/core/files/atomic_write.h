// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QByteArray>
#include <QString>

namespace lumedra {

/**
 * Writes @p bytes to @p path through QSaveFile: the old file stays whole until the new one is
 * completely on disk. Returns an empty text on success, otherwise the reason.
 */
QString writeFileAtomically(const QString &path, const QByteArray &bytes);

/// Creates @p folder with its missing parents; an empty text on success, otherwise the reason.
QString ensureFolder(const QString &folder);

} // namespace lumedra
