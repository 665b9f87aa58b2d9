// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

namespace lumedra {

/// Writes a chart value; an empty one means the chart's default.
using ChartValueFormatter = std::function<QString(double)>;

/**
 * Whether month names and the delta prefix are Portuguese for the locale @p localeName
 * ("pt_PT", "pt-BR", "en_GB"…): its language code, after deprecated codes are mapped to their
 * current ones, starts with "pt".
 */
bool chartLocaleIsPortuguese(QStringView localeName);

/// "Jan", "Fev"… / "Jan", "Feb"…; @p index (0 = January) is clamped into 0..11.
QString chartMonthAbbrev(int index, bool portuguese);

/// @p formatter(x) when given, otherwise x rounded to a whole number ("1235", "-3", "0").
QString chartValueText(double x, const ChartValueFormatter &formatter);

/// "+" (d ≥ 0) or "−" (U+2212) followed by the value text of |d|.
QString chartSignedValue(double d, const ChartValueFormatter &formatter);

/// "—" when |b| < 1e-9; otherwise "+12.5%" / "−3.0%" for (a − b) / b × 100.
QString chartSignedPercent(double a, double b);

/**
 * The read-out's second line for point @p i: "ΔM-1" (Portuguese) or "Δ prev", ": ", the signed
 * difference to the previous value, " (", the signed percentage, ")". Nothing for the first
 * point or an index outside the series.
 */
std::optional<QString> chartDeltaLine(const QList<double> &values, int i, bool portuguese,
                                      const ChartValueFormatter &formatter);

/**
 * The label of point @p i of @p n: the i-th of @p labels when it exists; otherwise the month
 * abbreviation of i for 2..25 points, else "#" and i + 1; then a space and @p year.
 */
QString chartPointLabel(int i, int n, const QStringList &labels, int year, bool portuguese);

/// max − min, or 1 when that is zero or below 1e-9 in magnitude (a flat series).
double chartRange(double min, double max);

/// @p value clamped into [lo, hi]; @p lo wins when the range is empty (a chart narrower than
/// its read-out box keeps the box at the left edge).
double clampLowFirst(double value, double lo, double hi);

} // namespace lumedra
