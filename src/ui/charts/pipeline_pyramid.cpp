// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/charts/pipeline_pyramid.h"

#include "ui/charts/chart_style.h"
#include "ui/kit/theme_binding.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QVariantAnimation>

#include <algorithm>

namespace lumedra {

namespace {

// This sets how long bars take to grow to new widths. kHighlightMs sets how long a row's highlight
// takes to fade in or out.
constexpr int kWidthMs = 420;
constexpr int kHighlightMs = 180;
// The trailing column holds the count, aligned left, and the share, aligned right, in the same
// box.
constexpr double kTrailing = 104; // the count and the share
constexpr double kColumnGap = 12;

// Linear interpolation: mix(12, 14, 0.5) is 13.
double mix(double a, double b, double t)
{
    return a + (b - a) * t;
}

} // namespace

PipelinePyramid::PipelinePyramid(Theme *theme, QWidget *parent)
    : QWidget(parent)
    , m_binding(new ThemeBinding(this, theme, [this] { update(); }))
    , m_widths(new QVariantAnimation(this))
    , m_highlights(new QVariantAnimation(this))
    , m_tooltipTimer(new QTimer(this))
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // This animation runs a progress value t from 0 to 1, not the widths themselves. drawnBarWidth
    // uses t to blend each row's starting share into its target share.
    m_widths->setDuration(kWidthMs);
    m_widths->setStartValue(0.0);
    m_widths->setEndValue(1.0);
    m_widths->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_widths, &QVariantAnimation::valueChanged, this, [this] { update(); });
    m_highlights->setDuration(kHighlightMs);
    m_highlights->setStartValue(0.0);
    m_highlights->setEndValue(1.0);
    // On each frame, every row moves from its snapshot toward 1 if it is hovered or selected, and
    // toward 0 otherwise. animateHighlights must take the snapshot before the animation starts.
    connect(m_highlights, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        const double t = v.toDouble();
        for (int i = 0; i < m_highlight.size(); ++i)
            m_highlight[i] = mix(m_highlightFrom[i], isRowActive(i) ? 1.0 : 0.0, t);
        update();
    });
    m_tooltipTimer->setSingleShot(true);
    m_tooltipTimer->setInterval(kTooltipDelayMs);
    // When the delay ends, the tooltip is shown at the hovered bar's centre. The guard drops a
    // hover that is gone or that points past rows removed by setData.
    connect(m_tooltipTimer, &QTimer::timeout, this, [this] {
        if (!m_hovered || *m_hovered >= m_layout.rows.size())
            return;
        m_shownTooltip = m_layout.rows[*m_hovered].tooltip;
        QToolTip::showText(mapToGlobal(barArea(*m_hovered).center().toPoint()), m_shownTooltip, this);
    });
}

void PipelinePyramid::setData(const QStringList &labels, const QList<int> &counts)
{
    // Widths grow from where they are drawn now (from nothing the first time).
    QList<double> from;
    // The starting shares are taken before m_layout is replaced, because drawnBarWidth and barArea
    // read the current layout. A bar drawn 60 wide out of 200 starts at 0.3, and new rows start at
    // 0.
    for (int i = 0; i < std::min(labels.size(), counts.size()); ++i)
        from << (i < m_layout.rows.size() ? drawnBarWidth(i) / std::max(barArea(i).width(), 1.0) : 0.0);
    m_layout = pipelinePyramidLayout(labels, counts);
    m_fromShares = from;
    // The highlight arrays follow the row count. Entries for new rows start at zero.
    m_highlight.resize(m_layout.rows.size());
    m_highlightFrom.resize(m_layout.rows.size());
    // A selection or hover past the new last row is dropped, so no index ever points beyond the
    // rows.
    if (m_selected && *m_selected >= m_layout.rows.size())
        m_selected.reset();
    if (m_hovered && *m_hovered >= m_layout.rows.size())
        m_hovered.reset();
    updateGeometry();
    // Stopping first restarts the growth from t = 0, even if an earlier growth was still running.
    m_widths->stop();
    m_widths->start();
    update();
}

bool PipelinePyramid::isRowActive(int row) const
{
    return m_hovered == row || m_selected == row;
}

QRectF PipelinePyramid::barArea(int row) const
{
    // The width left after the trailing column and two gaps is split 5:11 between label and bar. A
    // width of 420 leaves 292: a 91.25 label column, then the bar from 103.25, 200.75 wide.
    const double available = std::max(width() - kTrailing - 2 * kColumnGap, 0.0);
    const double labelWidth = available * 5.0 / 16.0;
    const double barWidth = available * 11.0 / 16.0;
    // Rows are stacked at row * (kRowHeight + kRowGap) from the top.
    return {labelWidth + kColumnGap, double(row * (kRowHeight + kRowGap)), barWidth, double(kRowHeight)};
}

double PipelinePyramid::drawnBarWidth(int row) const
{
    if (row < 0 || row >= m_layout.rows.size())
        return 0;
    const double available = barArea(row).width();
    const double to = m_layout.rows[row].share;
    // When the animation is not running, t is 1, so bars sit at their target share.
    const double t = m_widths->state() == QAbstractAnimation::Running ? m_widths->currentValue().toDouble() : 1.0;
    const double from = row < m_fromShares.size() ? m_fromShares[row] : 0.0;
    return pyramidBarWidth(mix(from, to, t), available);
}

bool PipelinePyramid::isAnimating() const
{
    return m_widths->state() == QAbstractAnimation::Running || m_highlights->state() == QAbstractAnimation::Running;
}

QSize PipelinePyramid::sizeHint() const
{
    const int n = int(m_layout.rows.size());
    // The height is n rows plus n - 1 gaps, and at least one row when there is no data.
    return {420, std::max(n * kRowHeight + std::max(n - 1, 0) * kRowGap, kRowHeight)};
}

std::optional<int> PipelinePyramid::rowAt(QPointF pos) const
{
    if (pos.y() < 0 || pos.x() < 0 || pos.x() > width())
        return std::nullopt;
    // Integer division gives the row. A point inside the gap below a row (within > kRowHeight) or
    // below the last row maps to no row.
    const int row = int(pos.y()) / (kRowHeight + kRowGap);
    const double within = pos.y() - row * (kRowHeight + kRowGap);
    if (row >= m_layout.rows.size() || within > kRowHeight)
        return std::nullopt;
    return row;
}

void PipelinePyramid::animateHighlights()
{
    // The current values become the starting point, so a change mid-fade continues from where each
    // row is instead of jumping.
    for (int i = 0; i < m_highlight.size(); ++i)
        m_highlightFrom[i] = m_highlight[i];
    m_highlights->stop();
    m_highlights->start();
}

void PipelinePyramid::setHovered(std::optional<int> row)
{
    if (row == m_hovered)
        return;
    m_hovered = row;
    // Moving to another row hides any shown tooltip and restarts the delay. Leaving all rows stops
    // the timer.
    m_shownTooltip.clear();
    QToolTip::hideText();
    if (row)
        m_tooltipTimer->start();
    else
        m_tooltipTimer->stop();
    animateHighlights();
}

void PipelinePyramid::mouseMoveEvent(QMouseEvent *event)
{
    // Every move recomputes the row. setHovered ignores a row that has not changed.
    setHovered(rowAt(event->position()));
    QWidget::mouseMoveEvent(event);
}

void PipelinePyramid::leaveEvent(QEvent *event)
{
    setHovered(std::nullopt);
    QWidget::leaveEvent(event);
}

void PipelinePyramid::mouseReleaseEvent(QMouseEvent *event)
{
    const std::optional<int> row = rowAt(event->position());
    if (event->button() == Qt::LeftButton && row) {
        // Clicking the selected row clears the selection. The signal then carries -1.
        m_selected = m_selected == row ? std::nullopt : row;
        animateHighlights();
        Q_EMIT selectedRowChanged(m_selected.value_or(-1));
    }
    QWidget::mouseReleaseEvent(event);
}

bool PipelinePyramid::event(QEvent *event)
{
    // The toolkit's own tooltip would come at its own delay; this one waits 250 ms.
    if (event->type() == QEvent::ToolTip)
        return true;
    // Every other event takes the normal path.
    return QWidget::event(event);
}

// Slots 0 to 3 map to four theme roles, and any other slot uses the muted colour.
QColor PipelinePyramid::rowColor(int slot) const
{
    switch (slot) {
    case 0: return m_binding->color(ColorRole::primary);
    case 1: return m_binding->color(ColorRole::secondary);
    case 2: return m_binding->color(ColorRole::tertiary);
    case 3: return m_binding->color(ColorRole::error);
    default: return m_binding->color(ColorRole::onSurfaceVariant);
    }
}

void PipelinePyramid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF fm(font());
    const QColor text = m_binding->color(ColorRole::onSurface);
    const QColor muted = m_binding->color(ColorRole::onSurfaceVariant);
    for (int i = 0; i < m_layout.rows.size(); ++i) {
        const PyramidRow &row = m_layout.rows[i];
        const QRectF area = barArea(i);
        // This guards a row whose highlight entry does not exist yet; such a row counts as
        // unhighlighted.
        const double hl = i < m_highlight.size() ? m_highlight[i] : 0.0;
        const QRectF label(0, area.top(), area.left() - kColumnGap, area.height());
        // A label switches to full text colour once its highlight passes one half.
        p.setPen(hl > 0.5 ? text : muted);
        p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(row.label, Qt::ElideRight, label.width()));

        // The track thickens from 12 to 14 as the row becomes highlighted, and its corner radius
        // follows.
        const double track = mix(12, 14, hl);
        const QRectF trackRect(area.left(), area.center().y() - track / 2, area.width(), track);
        p.setPen(Qt::NoPen);
        p.setBrush(m_binding->color(ColorRole::surfaceContainerHighest));
        p.drawRoundedRect(trackRect, track / 2, track / 2);

        const double filled = drawnBarWidth(i);
        // A bar of zero width draws neither shadow nor fill, leaving only the track.
        if (filled > 0) {
            const QColor c = rowColor(row.colorSlot);
            const QRectF bar(trackRect.left(), trackRect.top(), filled, track);
            // A soft shadow under the bar.
            p.setBrush(chartAlpha(c, 0.18 * (0.5 + hl)));
            // The shadow is shifted 2 units down and widened by 1 on each side. Its alpha runs
            // from 0.09 at rest to 0.27 when fully highlighted.
            p.drawRoundedRect(bar.translated(0, 2).adjusted(-1, 0, 1, 1), track / 2, track / 2);
            // The gradient fades from left to right: opacity goes from 0.90 to 0.55 at rest, and
            // from 0.98 to 0.70 when highlighted.
            QLinearGradient g(bar.topLeft(), bar.topRight());
            g.setColorAt(0, chartAlpha(c, mix(0.90, 0.98, hl)));
            g.setColorAt(1, chartAlpha(c, mix(0.55, 0.70, hl)));
            p.setBrush(g);
            p.drawRoundedRect(bar, track / 2, track / 2);
        }

        // The trailing box starts one gap to the right of the bar area and is kTrailing wide.
        const QRectF trailing(area.right() + kColumnGap, area.top(), kTrailing, area.height());
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        p.setPen(text);
        p.drawText(trailing, Qt::AlignLeft | Qt::AlignVCenter, QString::number(row.count));
        p.setFont(font());
        p.setPen(muted);
        p.drawText(trailing, Qt::AlignRight | Qt::AlignVCenter, row.percentText);
    }
}

} // namespace lumedra
