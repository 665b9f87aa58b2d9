// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/charts/line_chart_layout.h"

#include <QWidget>

#include <optional>

namespace lumedra {

class Theme;
class ThemeBinding;

/**
 * A line chart with a hover read-out: the series in a 120-high plot, then a row with the start
 * label, the last value (bold) and the end label, then "{range label}: {min} → {max}".
 * Month names follow the widget's locale(). Hovering shows the nearest point's label, value and
 * change against the previous point.
 */
class LineChart final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LineChart)

public:
    explicit LineChart(Theme *theme, QWidget *parent = nullptr);

    void setSeries(LineChartSeries series);
    const LineChartSeries &series() const { return m_series; }

    std::optional<int> hoveredIndex() const { return m_hovered; }
    /// What the read-out box says now; nothing while no point is hovered.
    std::optional<ChartReadout> readout() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool portuguese() const;
    void setHovered(std::optional<int> index);

    ThemeBinding *m_binding;
    LineChartSeries m_series;
    std::optional<int> m_hovered;
};

} // namespace lumedra
