// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/analysis/dashboard_figures.h"

#include <QList>
#include <QWidget>

namespace lumedra {

/// The 12-month EBITDA heatmap: 6 × 2 cells, each blended from red to green by the core's t,
/// with its month number and amount in black or white, whichever reads better.
class DashboardHeatmapWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DashboardHeatmapWidget)

public:
    explicit DashboardHeatmapWidget(QWidget *parent = nullptr);

    void setCells(const QList<DashboardHeatCell> &cells, bool darkTheme);
    const QList<DashboardHeatCell> &cells() const { return m_cells; }
    /// The colour cell @p i is painted with (before its opacity).
    QColor cellColor(int i) const;
    /// Whether cell @p i is written in black.
    bool darkText(int i) const;

    QSize sizeHint() const override { return {360, 130}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<DashboardHeatCell> m_cells;
    bool m_dark = true;
};

} // namespace lumedra
