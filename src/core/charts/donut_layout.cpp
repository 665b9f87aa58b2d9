// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/charts/donut_layout.h"

#include <cmath>
#include <numbers>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

DonutLayout donutLayout(const QList<double> &values, double diameter)
{
    DonutLayout l;
    for (double v : values)
        l.total += v;
    // The ring width is 28% of the outer radius, e.g. D = 200 gives ringWidth 28 and radius 72.
    l.ringWidth = 0.28 * diameter / 2;
    l.radius = diameter / 2 - l.ringWidth;
    double at = -std::numbers::pi / 2;
    for (int i = 0; i < values.size(); ++i) {
        const double v = values[i];
        // Zero and negative segments, or any segment when the total is not above 0, draw no arc
        // but still get a legend entry, so legendPercents stays aligned with the input indices.
        if (l.total > 0 && v > 0) {
            const double sweep = v / l.total * 2 * std::numbers::pi;
            l.arcs << DonutArc{i, at, sweep};
            at += sweep;
        }
        // Each share is rounded on its own, so the shares need not sum to 100, e.g. three equal
        // segments give 33% each.
        l.legendPercents << QString::number(l.total > 0 ? std::lround(v / l.total * 100) : 0) + u'%';
    }
    return l;
}

} // namespace lumedra
