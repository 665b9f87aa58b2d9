// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/analysis/dashboard_heatmap_widget.h"

#include "ui/analysis/analysis_widgets.h"

#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

Rgb rgb(const QColor &c)
{
    // Converts to the core's Rgb triple, dropping alpha, so the core blending functions can take
    // the fixed colours.
    return {c.red(), c.green(), c.blue()};
}

} // namespace

DashboardHeatmapWidget::DashboardHeatmapWidget(QWidget *parent)
    : QWidget(parent)
{
    setMinimumHeight(110);
}

void DashboardHeatmapWidget::setCells(const QList<DashboardHeatCell> &cells, bool darkTheme)
{
    // Only the theme flag, the cell count and each cell's valorTexto and t decide whether to
    // repaint. Identical data returns without calling update().
    bool same = darkTheme == m_dark && cells.size() == m_cells.size();
    for (int i = 0; same && i < cells.size(); ++i)
        same = cells[i].valorTexto == m_cells[i].valorTexto && cells[i].t == m_cells[i].t;
    if (same)
        return;
    m_cells = cells;
    m_dark = darkTheme;
    update();
}

QColor DashboardHeatmapWidget::cellColor(int i) const
{
    // value(i) returns a default-constructed cell for an out-of-range index, so this never indexes
    // past the list.
    const Rgb c = dashboard::heatmapCor(m_cells.value(i).t, rgb(fixedColor::red()), rgb(fixedColor::green()));
    return QColor(c.r, c.g, c.b);
}

bool DashboardHeatmapWidget::darkText(int i) const
{
    // The text colour is judged on the opaque blend, before paintEvent applies the theme opacity.
    const QColor c = cellColor(i);
    return dashboard::heatmapTextoEscuro({c.red(), c.green(), c.blue()});
}

void DashboardHeatmapWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    constexpr int kCols = 6;
    constexpr double kGap = 6;
    // The six columns share the width minus five gaps, and the two rows share the height minus one
    // gap. At the 360×130 size hint, each cell is (360−30)/6 = 55 wide and (130−6)/2 = 62 high.
    const double w = (width() - (kCols - 1) * kGap) / kCols;
    const double h = (height() - kGap) / 2;
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 0.85);
    // At most 12 cells are drawn, and any beyond are ignored. Cell i goes to column i % 6 and row
    // i / 6, so cell 7 sits in column 1 of the second row.
    for (int i = 0; i < m_cells.size() && i < 12; ++i) {
        const QRectF r((i % kCols) * (w + kGap), (i / kCols) * (h + kGap), w, h);
        QColor fill = cellColor(i);
        // The core picks the opacity from the theme. It is applied only to the fill, not to the
        // text pen.
        fill.setAlphaF(static_cast<float>(dashboard::heatmapOpacidade(m_dark)));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(r, 8, 8);
        p.setPen(darkText(i) ? Qt::black : Qt::white);
        p.setFont(bold);
        // The month is drawn in the upper half of the cell and the amount in the lower half, with
        // smaller insets for the amount.
        p.drawText(r.adjusted(6, 4, -6, -h / 2), Qt::AlignLeft | Qt::AlignVCenter, m_cells[i].mes);
        p.setFont(small);
        p.drawText(r.adjusted(4, h / 2 - 2, -4, -4), Qt::AlignCenter, m_cells[i].valorTexto);
    }
}

} // namespace lumedra
