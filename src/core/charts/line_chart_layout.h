// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/charts/chart_text.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumedra {

/// What a line chart shows: the series, its labels and how values are written.
struct LineChartSeries
{
    QList<double> values;
    QString rangeLabel;  ///< before "min → max" under the chart
    QString startLabel;  ///< under the chart, left
    QString endLabel;    ///< under the chart, right
    int year = 0;        ///< appended to point labels
    QStringList labels;  ///< optional, one per point
    ChartValueFormatter valueFormatter; ///< optional; whole numbers without one
};

/// Where a line chart of width W draws, in its 120-high plot area (10 units of margin).
struct LineChartLayout
{
    static constexpr double kPlotHeight = 120;
    static constexpr double kMargin = 10;
    static constexpr double kReadoutWidth = 140;

    QRectF inner;            ///< the plot's inner rectangle
    double min = 0;          ///< 0 for an empty series
    double max = 0;
    double range = 1;        ///< chartRange(min, max)
    QList<QPointF> points;   ///< one per value; empty when there are fewer than 2
    QList<double> gridYs;    ///< five grid lines, top to bottom; empty with fewer than 2 values
};

LineChartLayout lineChartLayout(const QList<double> &values, double width);

/// The hovered point for a pointer at @p x, or nothing with fewer than 2 values.
std::optional<int> lineChartHoverIndex(double x, double width, int count);

/// Top-left corner of the read-out box of a hovered point at @p point.
QPointF lineChartReadoutAt(QPointF point, double width);

/// The texts a line chart writes: the hovered read-out and the two lines under the plot.
struct LineChartTexts
{
    QString last;   ///< value text of the last value; empty for an empty series
    QString range;  ///< "{rangeLabel}: {min} → {max}"
};

LineChartTexts lineChartTexts(const LineChartSeries &series);

/// The read-out of point @p i: "{label} • {value}" and the delta line when it exists.
struct ChartReadout
{
    QString title;
    std::optional<QString> delta;
};

ChartReadout lineChartReadout(const LineChartSeries &series, int i, bool portuguese);

} // namespace lumedra
