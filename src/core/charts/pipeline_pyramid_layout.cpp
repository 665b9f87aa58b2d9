// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/charts/pipeline_pyramid_layout.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

PipelinePyramidLayout pipelinePyramidLayout(const QStringList &labels, const QList<int> &counts)
{
    PipelinePyramidLayout l;
    // The base is the first count when it is above 0, otherwise the largest count: counts {0, 7,
    // 3} give base 7, and an empty list leaves base at 0.
    if (!counts.isEmpty())
        l.base = counts.first() > 0 ? counts.first() : *std::max_element(counts.cbegin(), counts.cend());
    // Rows stop at the shorter of the two lists, so extra labels or extra counts are dropped.
    const qsizetype n = std::min(labels.size(), counts.size());
    for (qsizetype i = 0; i < n; ++i) {
        PyramidRow r;
        r.label = labels[i];
        r.count = counts[i];
        // Color slots cycle through five entries, so the sixth row gets slot 0 again.
        r.colorSlot = int(i % 5);
        if (l.base > 0) {
            // The clamp keeps a stage above the base at 100%: 12 against a base of 10 shows
            // "100%", while 4 of 10 gives share 0.4 and "40%".
            r.share = std::clamp(double(r.count) / double(l.base), 0.0, 1.0);
            const QString pct = QString::number(std::lround(r.share * 100));
            r.percentText = pct + u'%';
            r.tooltip = u"%1: %2 de %3 clientes (%4%)"_s.arg(r.label).arg(r.count).arg(l.base).arg(pct);
        } else {
            r.percentText = u"—"_s;
            r.tooltip = u"%1: %2"_s.arg(r.label).arg(r.count);
        }
        l.rows << r;
    }
    return l;
}

double pyramidBarWidth(double share, double available)
{
    if (share <= 0)
        return 0;
    // Any positive share gets at least kMinBar: share 0.01 of 300 units is 3, drawn as 6.
    return std::max(share * available, PipelinePyramidLayout::kMinBar);
}

} // namespace lumedra
