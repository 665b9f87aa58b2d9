// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/analysis/dashboard_figures.h"

#include <QFrame>

#include <optional>

class QLabel;

namespace lumedra {

class Chip;
class HoverSparkline;
class Theme;

/**
 * One headline tile of the dashboard: title, value, subtitle, the month-on-month chip and the
 * 12-month sparkline, on a soft gradient. setTile() touches only what changed, so a hovered
 * sparkline keeps its read-out through the one-second rebuilds.
 * Children: "dashTileTitle", "dashTileValue", "dashTileSubtitle", "dashTileTrend", "dashTileSparkline".
 */
class DashboardTileWidget final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DashboardTileWidget)

public:
    explicit DashboardTileWidget(Theme *theme, QWidget *parent = nullptr);

    void setTile(const DashboardTile &tile, int ano, AppLang lang);
    QString value() const;
    QString subtitle() const;
    /// The trend chip's text, empty when it is hidden.
    QString trend() const;
    HoverSparkline *sparkline() const { return m_sparkline; }
    /// How many times the sparkline was given a series (a rebuild with equal values gives none).
    int sparklineUpdates() const { return m_sparklineUpdates; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Theme *m_theme;
    QLabel *m_title;
    QLabel *m_value;
    QLabel *m_subtitle;
    Chip *m_trend;
    HoverSparkline *m_sparkline;
    QList<double> m_shownSeries;
    int m_shownYear = 0;
    std::optional<AppLang> m_shownLang;
    int m_sparklineUpdates = 0;
};

} // namespace lumedra
