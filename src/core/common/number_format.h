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

/// Money: "1 234 567,89 €", "-1 500,00 €".
QString fmtEur(double x);

/// Percent, x already in percent: "12,50%", "-3,46%"; no grouping.
QString fmtPct(double x);

} // namespace lumedra
