// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/charts/chart_text.h"
#include "core/charts/line_chart_layout.h"

#include <QList>
#include <QPointF>
#include <QStringList>

#include <optional>

namespace lumedra {

/// What a hover sparkline shows.
struct SparklineSeries
{
    QList<double> values;             ///< values that are not finite are left out
    QStringList labels;               ///< one per value, by the value's own index
    ChartValueFormatter valueFormatter; ///< required: sparklines carry no default look
    int tooltipYear = 0;
};

/// Where a sparkline filling a W × H box draws (2 units of margin).
struct SparklineLayout
{
    static constexpr double kMargin = 2;
    static constexpr double kReadoutWidth = 124;

    QList<double> values;      ///< the finite values, in order
    QList<int> sourceIndex;    ///< each drawn value's index in the series
    QList<QPointF> points;     ///< empty when fewer than 2 values are finite
    double min = 0;
    double max = 0;
    double range = 1;
    double baseline = 0;       ///< the area under the line closes down to this y (H − 2)
};

SparklineLayout sparklineLayout(const QList<double> &values, double width, double height);

/// The hovered drawn point for a pointer at @p x, or nothing with fewer than 2 drawn values.
std::optional<int> sparklineHoverIndex(double x, double width, int count);

/// Left edge of the read-out box of drawn point @p i of @p count.
double sparklineReadoutLeft(int i, int count, double width);

/// The read-out of drawn point @p i: the label of its series index, its value, the delta to the
/// previous drawn value.
ChartReadout sparklineReadout(const SparklineSeries &series, const SparklineLayout &layout, int i,
                              bool portuguese);

} // namespace lumedra
