// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/charts/hover_sparkline.h"

#include "ui/charts/chart_style.h"
#include "ui/kit/theme_binding.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

/// The floating read-out: paints what its sparkline says.
class SparklineReadoutBox final : public QWidget
{
public:
    // The box is a child of the top-level window, not of the sparkline, so it can sit outside the
    // sparkline's bounds. It keeps a reference to the sparkline's binding, and the sparkline's
    // destructor deletes it.
    SparklineReadoutBox(const ThemeBinding &binding, QWidget *window)
        : QWidget(window)
        , m_binding(binding)
    {
        setObjectName(u"sparklineReadout"_s);
        // Mouse events pass through the box to whatever lies beneath it, so the box never takes
        // the pointer away from the chart.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

    void setReadout(ChartReadout readout)
    {
        m_readout = std::move(readout);
        update();
    }
    const ChartReadout &readout() const { return m_readout; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintChartReadout(p, rect(), m_readout, m_binding);
    }

private:
    const ThemeBinding &m_binding;
    ChartReadout m_readout;
};

} // namespace

HoverSparkline::HoverSparkline(Theme *theme, QWidget *parent)
    : QWidget(parent)
    , m_binding(new ThemeBinding(this, theme, [this] { update(); }))
{
    setMouseTracking(true);
    // The starting colours are read from the theme once: the line is primary and the fill is that
    // colour at 15%. A theme change only repaints with these stored colours unless setColors
    // replaces them.
    m_line = m_binding->color(ColorRole::primary);
    m_fill = chartAlpha(m_line, 0.15);
}

HoverSparkline::~HoverSparkline()
{
    // The window owns the box, so this widget deletes it explicitly. The QPointer reads null if
    // the window has already destroyed it, and deleting null does nothing.
    delete m_readout.data();
}

void HoverSparkline::setSeries(SparklineSeries series)
{
    m_series = std::move(series);
    // Any hover is cleared because the old index may not exist in the new series. This also hides
    // the floating box.
    setHovered(std::nullopt);
    update();
}

void HoverSparkline::setColors(const QColor &line, const QColor &fill)
{
    if (line == m_line && fill == m_fill)
        return;
    m_line = line;
    m_fill = fill;
    update();
}

SparklineLayout HoverSparkline::layout() const
{
    // The layout is recomputed from the current size on every call; nothing is cached.
    return sparklineLayout(m_series.values, width(), height());
}

bool HoverSparkline::portuguese() const
{
    return chartLocaleIsPortuguese(locale().name());
}

std::optional<ChartReadout> HoverSparkline::readout() const
{
    if (!m_hovered)
        return std::nullopt;
    return sparklineReadout(m_series, layout(), *m_hovered, portuguese());
}

void HoverSparkline::setHovered(std::optional<int> index)
{
    if (index == m_hovered)
        return;
    m_hovered = index;
    placeReadout();
    update();
}

void HoverSparkline::placeReadout()
{
    // With nothing hovered, an existing box is only hidden, so it can be reused later.
    if (!m_hovered) {
        if (m_readout)
            m_readout->hide();
        return;
    }
    QWidget *top = window();
    // The box is rebuilt when the sparkline now lives in a different window, because the old box
    // would be parented to the wrong top-level widget.
    if (!m_readout || m_readout->parentWidget() != top) {
        delete m_readout.data();
        m_readout = new SparklineReadoutBox(*m_binding, top);
    }
    // m_readout is only ever set to a SparklineReadoutBox, so this cast holds.
    auto *box = static_cast<SparklineReadoutBox *>(m_readout.data());
    const SparklineLayout l = layout();
    const ChartReadout r = sparklineReadout(m_series, l, *m_hovered, portuguese());
    box->setReadout(r);
    const QSize size = chartReadoutSize(r, box->font(), SparklineLayout::kReadoutWidth).toSize();
    // The left edge depends on the hovered index, the number of values and the width, as computed
    // by sparklineReadoutLeft.
    const double left = sparklineReadoutLeft(*m_hovered, int(l.values.size()), width());
    // Its bottom edge 2 units above the sparkline's top.
    const QPoint at = mapTo(top, QPoint(int(left), -2 - size.height()));
    box->setGeometry(QRect(at, size));
    box->show();
    // raise keeps the box above sibling widgets that were added to the window after it.
    box->raise();
}

void HoverSparkline::mouseMoveEvent(QMouseEvent *event)
{
    const SparklineLayout l = layout();
    // A position that maps to no index keeps the current hover. Only leaving or hiding the widget
    // clears it.
    if (const std::optional<int> index = sparklineHoverIndex(event->position().x(), width(), int(l.values.size())))
        setHovered(index);
    QWidget::mouseMoveEvent(event);
}

void HoverSparkline::leaveEvent(QEvent *event)
{
    setHovered(std::nullopt);
    QWidget::leaveEvent(event);
}

void HoverSparkline::hideEvent(QHideEvent *event)
{
    // Hiding must clear the hover, or the box, which lives in the window, would stay visible after
    // the sparkline has gone.
    setHovered(std::nullopt);
    QWidget::hideEvent(event);
}

void HoverSparkline::paintEvent(QPaintEvent *)
{
    const SparklineLayout l = layout();
    if (l.points.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath line;
    line.moveTo(l.points.first());
    for (qsizetype i = 1; i < l.points.size(); ++i)
        line.lineTo(l.points[i]);
    QPainterPath area = line;
    // The fill area closes the line down to the baseline, from the last point back to the first.
    area.lineTo(l.points.last().x(), l.baseline);
    area.lineTo(l.points.first().x(), l.baseline);
    area.closeSubpath();
    p.fillPath(area, m_fill);
    p.setPen(QPen(m_line, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(line);

    p.setBrush(chartAlpha(m_binding->color(ColorRole::surfaceContainerLowest), 0.85));
    p.setPen(QPen(chartAlpha(m_line, 0.95), 1.5));
    for (qsizetype i = 0; i < l.points.size(); ++i) {
        // The last point is drawn larger, at radius 2.8 against 1.6, to mark the latest value.
        const double r = i == l.points.size() - 1 ? 2.8 : 1.6;
        p.drawEllipse(l.points[i], r, r);
    }
    if (m_hovered) {
        const QColor contrast = chartContrast(*m_binding);
        // The index is clamped into the drawn points so it never reads past them.
        const int i = std::clamp(*m_hovered, 0, int(l.points.size()) - 1);
        const QPointF at = l.points[i];
        const double m = SparklineLayout::kMargin;
        // The guides span the box minus the margin on each side, and each span is at least 1.
        const double h = std::max(height() - 2 * m, 1.0);
        const double w = std::max(width() - 2 * m, 1.0);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(chartAlpha(contrast, 0.35), 1));
        p.drawLine(QPointF(at.x(), m), QPointF(at.x(), h + m));
        p.setPen(QPen(chartAlpha(contrast, 0.22), 1));
        p.drawLine(QPointF(m, at.y()), QPointF(w + m, at.y()));
        p.setPen(Qt::NoPen);
        p.setBrush(chartAlpha(contrast, 0.22));
        p.drawEllipse(at, 6.5, 6.5);
        p.setBrush(m_line);
        p.drawEllipse(at, 2.8, 2.8);
    }
}

} // namespace lumedra
