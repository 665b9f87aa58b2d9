// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/charts/sparkline_layout.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

SparklineLayout sparklineLayout(const QList<double> &values, double width, double height)
{
    SparklineLayout l;
    // Values that are not finite are dropped here, and sourceIndex keeps each kept value's
    // position in the input so labels still line up.
    for (int i = 0; i < values.size(); ++i) {
        if (std::isfinite(values[i])) {
            l.values << values[i];
            l.sourceIndex << i;
        }
    }
    const double m = SparklineLayout::kMargin;
    // The baseline is set before the early return, so even an empty layout has it.
    l.baseline = height - m;
    const qsizetype n = l.values.size();
    // With fewer than two finite values no points are built, and min, max and range keep their
    // defaults.
    if (n < 2)
        return l;
    const auto [lo, hi] = std::minmax_element(l.values.cbegin(), l.values.cend());
    l.min = *lo;
    l.max = *hi;
    // The range from chartRange divides each value's offset from min below.
    l.range = chartRange(l.min, l.max);
    // The drawing box loses the margin on each side but never shrinks below 1 unit.
    const double w = std::max(width - 2 * m, 1.0);
    const double h = std::max(height - 2 * m, 1.0);
    const double step = w / double(n - 1);
    for (qsizetype i = 0; i < n; ++i)
        l.points << QPointF(m + double(i) * step, m + h * (1.0 - (l.values[i] - l.min) / l.range));
    return l;
}

std::optional<int> sparklineHoverIndex(double x, double width, int count)
{
    if (count < 2)
        return std::nullopt;
    // The pointer x is scaled to 0..1 across the width and rounded to the nearest index: x 60,
    // width 100, count 5 gives 0.6 × 4 = 2.4, so point 2.
    const double t = std::clamp(x / std::max(width, 1.0), 0.0, 1.0);
    return std::clamp(int(std::lround(t * (count - 1))), 0, count - 1);
}

double sparklineReadoutLeft(int i, int count, double width)
{
    // The point's x position is spread over the full width, and the box starts 62 units to its
    // left before clampLowFirst bounds it by 0 and width − kReadoutWidth.
    const double at = count > 1 ? double(i) / double(count - 1) * width : 0.0;
    return clampLowFirst(at - 62, 0, width - SparklineLayout::kReadoutWidth);
}

ChartReadout sparklineReadout(const SparklineSeries &series, const SparklineLayout &layout, int i,
                              bool portuguese)
{
    ChartReadout r;
    const int n = int(layout.values.size());
    if (n == 0)
        return r;
    // An out-of-range index reads the nearest end point.
    i = std::clamp(i, 0, n - 1);
    // Labels are looked up by the series index, because dropped values shift the drawn positions.
    const int source = layout.sourceIndex[i];
    r.title = chartPointLabel(source, n, series.labels, series.tooltipYear, portuguese) + u" • "_s
        + chartValueText(layout.values[i], series.valueFormatter);
    r.delta = chartDeltaLine(layout.values, i, portuguese, series.valueFormatter);
    return r;
}

} // namespace lumedra
