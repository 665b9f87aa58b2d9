// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/charts/line_chart.h"

#include "ui/charts/chart_style.h"
#include "ui/kit/theme_binding.h"

#include <QEvent>
#include <QLocale>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace lumedra {

namespace {

// This is the vertical gap between the plot and the footer row. sizeHint and paintEvent must use
// the same value.
constexpr double kFooterGap = 8;

} // namespace

LineChart::LineChart(Theme *theme, QWidget *parent)
    : QWidget(parent)
    , m_binding(new ThemeBinding(this, theme, [this] { update(); }))
{
    // Mouse tracking delivers moves without a pressed button, which hover needs.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LineChart::setSeries(LineChartSeries series)
{
    m_series = std::move(series);
    // The hover is cleared because the old index may not exist in the new series. The read-out is
    // painted inside this widget, so a repaint is enough to remove it.
    m_hovered.reset();
    updateGeometry();
    update();
}

bool LineChart::portuguese() const
{
    return chartLocaleIsPortuguese(locale().name());
}

std::optional<ChartReadout> LineChart::readout() const
{
    if (!m_hovered)
        return std::nullopt;
    return lineChartReadout(m_series, *m_hovered, portuguese());
}

QSize LineChart::sizeHint() const
{
    const QFontMetricsF fm(font());
    // The height is the plot, the gap, two text rows and 6 spare units. With a font height of 16
    // this is 120 + 8 + 32 + 6 = 166.
    return {360, int(LineChartLayout::kPlotHeight + kFooterGap + 2 * fm.height() + 6)};
}

QSize LineChart::minimumSizeHint() const
{
    // The minimum height equals the preferred height, so the fixed vertical policy never squeezes
    // the footer.
    return {120, sizeHint().height()};
}

void LineChart::setHovered(std::optional<int> index)
{
    if (index == m_hovered)
        return;
    m_hovered = index;
    update();
}

void LineChart::mouseMoveEvent(QMouseEvent *event)
{
    const qsizetype n = m_series.values.size();
    const std::optional<int> index = lineChartHoverIndex(event->position().x(), width(), int(n));
    // A position that maps to no index keeps the current hover. Only leaveEvent clears it.
    if (index)
        setHovered(index);
    QWidget::mouseMoveEvent(event);
}

void LineChart::leaveEvent(QEvent *event)
{
    setHovered(std::nullopt);
    QWidget::leaveEvent(event);
}

void LineChart::changeEvent(QEvent *event)
{
    // A locale change can switch the month names that portuguese() selects, so the widget
    // repaints.
    if (event->type() == QEvent::LocaleChange)
        update();
    QWidget::changeEvent(event);
}

void LineChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    // The layout depends only on the width. The plot height comes from
    // LineChartLayout::kPlotHeight.
    const LineChartLayout l = lineChartLayout(m_series.values, w);
    const QColor primary = m_binding->color(ColorRole::primary);
    const QColor contrast = chartContrast(*m_binding);

    // With no points, only the footer rows are drawn.
    if (!l.points.isEmpty()) {
        p.setPen(QPen(chartAlpha(m_binding->color(ColorRole::outline), 0.15), 1));
        for (double y : l.gridYs)
            p.drawLine(QPointF(l.inner.left(), y), QPointF(l.inner.right(), y));

        QPainterPath line;
        line.moveTo(l.points.first());
        for (qsizetype i = 1; i < l.points.size(); ++i)
            line.lineTo(l.points[i]);
        QPainterPath area = line;
        // The fill area closes along the plot's bottom edge, going right and then left.
        area.lineTo(l.inner.bottomRight());
        area.lineTo(l.inner.bottomLeft());
        area.closeSubpath();
        p.fillPath(area, chartAlpha(primary, 0.12));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(chartAlpha(primary, 0.9), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(line);

        p.setBrush(chartAlpha(m_binding->color(ColorRole::surfaceContainerLowest), 0.9));
        p.setPen(QPen(primary, 2));
        for (qsizetype i = 0; i < l.points.size(); ++i) {
            // The last point is drawn larger, at radius 5 against 3.5.
            const double r = i == l.points.size() - 1 ? 5 : 3.5;
            p.drawEllipse(l.points[i], r, r);
        }

        if (m_hovered) {
            // The index is clamped into the drawn points so a stale index cannot read past them.
            const int i = std::clamp(*m_hovered, 0, int(l.points.size()) - 1);
            const QPointF at = l.points[i];
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(chartAlpha(contrast, 0.35), 1.2));
            p.drawLine(QPointF(at.x(), l.inner.top()), QPointF(at.x(), l.inner.bottom()));
            p.setPen(QPen(chartAlpha(contrast, 0.22), 1));
            p.drawLine(QPointF(l.inner.left(), at.y()), QPointF(l.inner.right(), at.y()));
            p.setPen(Qt::NoPen);
            p.setBrush(chartAlpha(contrast, 0.22));
            p.drawEllipse(at, 9, 9);
            p.setBrush(primary);
            p.drawEllipse(at, 5, 5);

            // The read-out is painted within this widget, so it is clipped to the widget's bounds.
            const ChartReadout r = lineChartReadout(m_series, i, portuguese());
            const QPointF topLeft = lineChartReadoutAt(at, w);
            const QSizeF size = chartReadoutSize(r, font(), LineChartLayout::kReadoutWidth);
            paintChartReadout(p, QRectF(topLeft, size), r, *m_binding);
        }
    }

    // Under the plot: start, last value, end; then the range line.
    const LineChartTexts texts = lineChartTexts(m_series);
    const QFontMetricsF fm(font());
    // The footer row starts kFooterGap below the plot and is one font height tall.
    const QRectF row(0, LineChartLayout::kPlotHeight + kFooterGap, w, fm.height());
    const QColor muted = m_binding->color(ColorRole::onSurfaceVariant);
    p.setPen(muted);
    p.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, m_series.startLabel);
    p.drawText(row, Qt::AlignRight | Qt::AlignVCenter, m_series.endLabel);
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(m_binding->color(ColorRole::onSurface));
    p.drawText(row, Qt::AlignHCenter | Qt::AlignVCenter, texts.last);
    p.setFont(font());
    p.setPen(muted);
    // The range line sits one row plus 2 units lower and is elided to the full width.
    p.drawText(row.translated(0, fm.height() + 2), Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(texts.range, Qt::ElideRight, w));
}

} // namespace lumedra
