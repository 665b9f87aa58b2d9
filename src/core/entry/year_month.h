// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <compare>
#include <cstddef>
#include <functional>
#include <string_view>

namespace lumedra {

/// A calendar month of a year; the key of every per-month map. Text form "2026-03".
struct YearMonth
{
    int year = 1970;
    int month = 1; ///< 1 to 12

    /// "2026-03": the year in decimal, "-", the month with two digits.
    QString text() const;

    /**
     * Reads a per-month key. Not exactly two pieces around "-" gives 1970-01; a year that does
     * not parse gives 1970, a month that does not parse gives 1; the month is clamped to 1..12.
     */
    static YearMonth fromKey(QStringView key);
    /// The same for a key as stored JSON holds it (UTF-8); the usual "2026-03" without a copy.
    static YearMonth fromKey(std::string_view key);

    friend bool operator==(const YearMonth &, const YearMonth &) = default;
    friend auto operator<=>(const YearMonth &, const YearMonth &) = default;
};

inline size_t qHash(const YearMonth &ym, size_t seed = 0) noexcept
{
    return qHashMulti(seed, ym.year, ym.month);
}

} // namespace lumedra

template <>
struct std::hash<lumedra::YearMonth>
{
    std::size_t operator()(const lumedra::YearMonth &ym) const noexcept { return lumedra::qHash(ym); }
};
