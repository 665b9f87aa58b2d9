// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/json_read.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace lumedra {

/**
 * Compares two version texts loosely: each is trimmed, cut at the first character that is
 * neither a digit nor ".", split at "." into at most three numbers (0 for a missing or unreadable
 * piece). Returns <0, 0 or >0. So 1.2.10 > 1.2.9, 2.0 == 2.0.0, 1.4.2-beta == 1.4.2.
 */
int compareSemverLike(const QString &a, const QString &b);

/// The greatest of @p versions by compareSemverLike; of equal ones the last in the list.
std::optional<QString> greatestVersion(const QStringList &versions);

/**
 * The newest version a release feed names: `latestVersion`, `currentVersion` or `version` of an
 * object (the first present and not null, when it is a non-blank text), else the greatest of its
 * `releases` list; for a list, its greatest element. Texts count as they are; objects contribute
 * their `version`, `tag` or `name`.
 */
std::optional<QString> latestVersionInFeed(const Json &feed);

} // namespace lumedra
