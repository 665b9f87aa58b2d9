// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QList>

namespace lumedra {

/// The first year a year page ever offers, whatever the date.
inline constexpr int kFirstOfferedYear = 2025;

/**
 * The years "New Year" offers: every year from 2025 to @p currentYear + 20, ascending, except
 * those in @p existing. Empty when the client already has them all.
 */
QList<int> yearCandidates(const QList<int> &existing, int currentYear);

/// @p anos with @p year appended at the end (years keep the order they were added in).
QList<int> withYearAdded(const QList<int> &anos, int year);

/// @p anos without the first occurrence of @p year.
QList<int> withYearRemoved(const QList<int> &anos, int year);

} // namespace lumedra
