// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/charts/line_chart_layout.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// With width 300 the inner rectangle is (10, 10, 280, 100); min, max and range are set even for a
// single value, but points and grid lines need at least two.
LineChartLayout lineChartLayout(const QList<double> &values, double width)
{
    LineChartLayout l;
    const double m = LineChartLayout::kMargin;
    const double w = width - 2 * m;
    const double h = LineChartLayout::kPlotHeight - 2 * m;
    l.inner = QRectF(m, m, w, h);
    if (!values.isEmpty()) {
        const auto [lo, hi] = std::minmax_element(values.cbegin(), values.cend());
        l.min = *lo;
        l.max = *hi;
    }
    l.range = chartRange(l.min, l.max);
    const qsizetype n = values.size();
    if (n < 2)
        return l;
    // Five lines at quarters of the inner height, e.g. y = 10, 35, 60, 85 and 110 when h = 100.
    for (int k = 0; k <= 4; ++k)
        l.gridYs << m + h * k / 4.0;
    l.points.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        // x spreads evenly from the left margin to the right edge, and y is inverted so that the
        // maximum sits at the top; values [0, 50, 100] at width 300 give (10, 110), (150, 60) and
        // (290, 10).
        const double x = m + w * double(i) / double(n - 1);
        const double y = m + h * (1.0 - (values[i] - l.min) / l.range);
        l.points << QPointF(x, y);
    }
    return l;
}

std::optional<int> lineChartHoverIndex(double x, double width, int count)
{
    if (count < 2)
        return std::nullopt;
    const double m = LineChartLayout::kMargin;
    // The pointer is mapped to 0..1 across the inner width (at least 1, so the divisor is never
    // zero or negative) and rounded to the nearest point, e.g. width 300, x = 150, 3 points: t =
    // 0.5, index 1.
    const double t = std::clamp((x - m) / std::max(width - 2 * m, 1.0), 0.0, 1.0);
    return std::clamp(int(std::lround(t * (count - 1))), 0, count - 1);
}

QPointF lineChartReadoutAt(QPointF point, double width)
{
    // The box sits 70 left of and 44 above the point, at least 6 from the left and top edges, at
    // most width − 140 across and 68 down; below width 146 the left bound of 6 wins.
    return {clampLowFirst(point.x() - 70, 6, width - LineChartLayout::kReadoutWidth),
            clampLowFirst(point.y() - 44, 6, 68)};
}

LineChartTexts lineChartTexts(const LineChartSeries &series)
{
    const ChartValueFormatter &f = series.valueFormatter;
    double lo = 0;
    double hi = 0;
    if (!series.values.isEmpty()) {
        const auto [a, b] = std::minmax_element(series.values.cbegin(), series.values.cend());
        lo = *a;
        hi = *b;
    }
    LineChartTexts t;
    if (!series.values.isEmpty())
        t.last = chartValueText(series.values.last(), f);
    // lo and hi stay 0 for an empty series, so without a formatter the line reads "{rangeLabel}: 0
    // → 0".
    t.range = series.rangeLabel + u": "_s + chartValueText(lo, f) + u" → "_s + chartValueText(hi, f);
    return t;
}

ChartReadout lineChartReadout(const LineChartSeries &series, int i, bool portuguese)
{
    const int n = int(series.values.size());
    // An empty series clamps i to 0, and the title then ends in an empty value after the label.
    i = std::clamp(i, 0, std::max(n - 1, 0));
    ChartReadout r;
    const QString value = n > 0 ? chartValueText(series.values[i], series.valueFormatter) : QString();
    r.title = chartPointLabel(i, n, series.labels, series.year, portuguese) + u" • "_s + value;
    r.delta = chartDeltaLine(series.values, i, portuguese, series.valueFormatter);
    return r;
}

} // namespace lumedra
