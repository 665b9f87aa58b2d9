// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/charts/sparkline_layout.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace lumedra {

class Theme;
class ThemeBinding;

/**
 * A compact sparkline that fills its box, with a hover read-out shown just above it (the box
 * floats over the window, so a small sparkline is not covered by its own read-out, named
 * "sparklineReadout"). Values that are not finite are left out. Month names follow locale().
 */
class HoverSparkline final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HoverSparkline)

public:
    explicit HoverSparkline(Theme *theme, QWidget *parent = nullptr);
    ~HoverSparkline() override;

    void setSeries(SparklineSeries series);
    const SparklineSeries &series() const { return m_series; }
    void setColors(const QColor &line, const QColor &fill);

    std::optional<int> hoveredIndex() const { return m_hovered; }
    std::optional<ChartReadout> readout() const;

    QSize sizeHint() const override { return {160, 44}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    SparklineLayout layout() const;
    bool portuguese() const;
    void setHovered(std::optional<int> index);
    void placeReadout();

    ThemeBinding *m_binding;
    SparklineSeries m_series;
    QColor m_line;
    QColor m_fill;
    std::optional<int> m_hovered;
    QPointer<QWidget> m_readout;
};

} // namespace lumedra
