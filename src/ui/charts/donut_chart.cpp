// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/charts/donut_chart.h"

#include "ui/charts/chart_style.h"
#include "ui/kit/theme_binding.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumedra {

namespace {

// Qt's arcs count sixteenths of a degree anticlockwise; the layout's radians run clockwise.
int qtAngle(double radians)
{
    // Negating turns the layout's clockwise radians into Qt's anticlockwise direction, then the
    // value is converted to degrees and then to sixteenths. For example, a clockwise π/2 becomes
    // -90° and then -1440.
    return int(std::lround(-radians * 180.0 / std::numbers::pi * 16.0));
}

} // namespace

// The binding belongs to this widget and repaints it when the theme changes. The fixed vertical
// policy keeps the height at sizeHint, which grows with the legend.
DonutChart::DonutChart(Theme *theme, QWidget *parent)
    : QWidget(parent)
    , m_binding(new ThemeBinding(this, theme, [this] { update(); }))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void DonutChart::setSegments(QList<DonutSeg> segments)
{
    // DonutSeg's defaulted equality compares value, colour and label, so an identical list causes
    // neither a relayout nor a repaint.
    if (segments == m_segments)
        return;
    m_segments = std::move(segments);
    // updateGeometry is needed because the number of segments sets the legend height in sizeHint.
    updateGeometry();
    update();
}

void DonutChart::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
}

void DonutChart::setCenterValue(const QString &value)
{
    if (value == m_centerValue)
        return;
    m_centerValue = value;
    update();
}

DonutLayout DonutChart::donutLayoutNow() const
{
    // Only the values go to the layout. Colours and labels stay in m_segments, and the layout's
    // arcs point back to them by segment index.
    QList<double> values;
    for (const DonutSeg &s : m_segments)
        values << s.value;
    return donutLayout(values, kDiameter);
}

QRectF DonutChart::donutRect() const
{
    // The square sits at the left edge, centred vertically. In a widget 200 high its top is (200 -
    // 130) / 2 = 35.
    return {0, (height() - kDiameter) / 2.0, double(kDiameter), double(kDiameter)};
}

QSize DonutChart::sizeHint() const
{
    const int legend = int(m_segments.size()) * kLegendRow;
    // The width leaves 200 for the legend. The height is the larger of the donut and the legend
    // rows: eight segments give 8 * 22 = 176, which is taller than 130.
    return {kDiameter + kLegendGap + 200, std::max(kDiameter, legend)};
}

void DonutChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const DonutLayout l = donutLayoutNow();
    const QRectF square = donutRect();
    const QPointF c = square.center();
    const QRectF ring(c.x() - l.radius, c.y() - l.radius, 2 * l.radius, 2 * l.radius);

    p.setBrush(Qt::NoBrush);
    // A faint full circle is drawn first as a track behind the arcs. The pen is centred on the
    // radius, so the stroke extends half of ringWidth inside and half outside it.
    p.setPen(QPen(chartAlpha(m_binding->color(ColorRole::outline), 0.18), l.ringWidth));
    p.drawEllipse(ring);
    for (const DonutArc &a : l.arcs) {
        // Each arc takes its colour from m_segments through a.segment, so every segment index in
        // the layout must be within m_segments. Round caps soften the ends of each arc.
        p.setPen(QPen(m_segments[a.segment].color, l.ringWidth, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(ring, qtAngle(a.start), qtAngle(a.sweep));
    }

    // The hole: caption small above the value large.
    const QRectF hole = ring.adjusted(l.ringWidth / 2, l.ringWidth / 2, -l.ringWidth / 2, -l.ringWidth / 2);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    QFont large = font();
    large.setPointSizeF(large.pointSizeF() * 1.25);
    large.setBold(true);
    const QFontMetricsF sm(small);
    const QFontMetricsF lm(large);
    // The caption and the value are stacked as one block whose middle sits on the donut's centre.
    const double top = c.y() - (sm.height() + lm.height()) / 2;
    p.setFont(small);
    p.setPen(m_binding->color(ColorRole::onSurfaceVariant));
    p.drawText(QRectF(hole.left(), top, hole.width(), sm.height()), Qt::AlignCenter,
               sm.elidedText(m_caption, Qt::ElideRight, hole.width()));
    p.setFont(large);
    p.setPen(m_binding->color(ColorRole::onSurface));
    p.drawText(QRectF(hole.left(), top + sm.height(), hole.width(), lm.height()), Qt::AlignCenter,
               lm.elidedText(m_centerValue, Qt::ElideRight, hole.width()));

    // The legend, centred beside the donut.
    p.setFont(font());
    const QFontMetricsF fm(font());
    const double left = kDiameter + kLegendGap;
    const double legendWidth = std::max(width() - left, 0.0);
    const double legendTop = (height() - double(m_segments.size()) * kLegendRow) / 2;
    for (int i = 0; i < m_segments.size(); ++i) {
        const double y = legendTop + i * kLegendRow;
        p.setPen(Qt::NoPen);
        p.setBrush(m_segments[i].color);
        p.drawRoundedRect(QRectF(left, y + (kLegendRow - 10) / 2.0, 10, 10), 2, 2);
        // value(i) gives an empty string when the layout has fewer percentages than there are
        // segments.
        const QString pct = l.legendPercents.value(i);
        // The percentage column is as wide as "100%" plus 4, so every row's share lines up on the
        // right.
        const double pctWidth = fm.horizontalAdvance(QStringLiteral("100%")) + 4;
        // The label gets what remains after the 10-wide swatch and an 8-unit gap (18 in all) and
        // the percentage column. It is clamped at zero when the widget is narrow.
        const QRectF labelRect(left + 18, y, std::max(legendWidth - 18 - pctWidth, 0.0), kLegendRow);
        p.setPen(m_binding->color(ColorRole::onSurface));
        p.drawText(labelRect, Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(m_segments[i].label, Qt::ElideRight, labelRect.width()));
        p.setPen(m_binding->color(ColorRole::onSurfaceVariant));
        p.drawText(QRectF(labelRect.right(), y, pctWidth, kLegendRow), Qt::AlignRight | Qt::AlignVCenter, pct);
    }
}

} // namespace lumedra
