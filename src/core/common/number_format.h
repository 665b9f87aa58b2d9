// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QString>

namespace lumedra {

/**
 * @p x with exactly @p decimals decimals and "." as the decimal point, rounded halves away
 * from zero on the exact binary value of the double (1.005 is stored just below the half and
 * gives 1.00; 0.125 is exact and gives 0.13). A negative value that rounds to zero keeps its
 * "-"; minus zero prints without one. Defined for finite values; others give "NaN"/"Infinity".
 */
QString formatFixed(double x, int decimals);

/// Groups the digits of a plain integer text with @p sep every three digits from the right.
QString groupThousands(const QString &digits, QChar sep);

/// The program's looks of money. Every page and report uses one of these.
enum class MoneyStyle {
    spaced,   ///< "1 234 567,89 €": the shared format
    compact,  ///< "1234567,89 €": the home page's tiles
    prefixed, ///< "€ 1234567.89": the client overview and the dashboard
    pointed,  ///< "1234567.89 €": the staff and wallet pages
};

/// @p x as money in @p style, rounded to cents; "—" for a value that is not finite. A negative
/// value that rounds to zero keeps its "-" except in the compact style; minus zero has none.
QString formatMoney(double x, MoneyStyle style);

/// Money in the shared format: "1 234 567,89 €", "-1 500,00 €".
inline QString fmtEur(double x) { return formatMoney(x, MoneyStyle::spaced); }
/// "1234567,89 €"; "0,00 €" for -0.001.
inline QString fmtEurCompact(double x) { return formatMoney(x, MoneyStyle::compact); }
/// "€ 1234567.89", "€ -12.50".
inline QString fmtEurPrefixed(double x) { return formatMoney(x, MoneyStyle::prefixed); }

/// "1455.42 €", "-12.50 €": two decimals, a point, no grouping.
inline QString fmtEurPointed(double x) { return formatMoney(x, MoneyStyle::pointed); }

/// Percent, x already in percent: "12,50%", "-3,46%"; no grouping.
QString fmtPct(double x);

} // namespace lumedra
