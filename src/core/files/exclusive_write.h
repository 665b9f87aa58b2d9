// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/files/folder_rules.h"

#include <QByteArray>
#include <QString>

namespace lumedra {

/**
 * Creates a new file in @p folder holding @p bytes, readable and writable by its owner only.
 * The name is @p stem + @p suffix, or @p stem + "-2" + @p suffix and so on when that name is
 * taken: an existing file or link is never opened, followed or replaced. Meant for files handed
 * to other programs through a shared folder such as the temporary one. A failed write leaves
 * nothing behind.
 */
PathResult writeNewPrivateFile(const QString &folder, const QString &stem, const QString &suffix,
                               const QByteArray &bytes);

} // namespace lumedra
