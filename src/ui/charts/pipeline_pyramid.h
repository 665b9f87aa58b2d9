// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/charts/pipeline_pyramid_layout.h"

#include <QList>
#include <QWidget>

#include <optional>

class QTimer;
class QVariantAnimation;

namespace lumedra {

class Theme;
class ThemeBinding;

/**
 * Horizontal bars of stage counts against a base (the first count, or the largest): one row
 * per stage with its name, the bar, the count and the share. A row is highlighted while the
 * pointer is over it or while it is selected; a click selects a row, a second click deselects
 * it. After 250 ms over a row its tooltip shows. Bar widths animate over 420 ms and the
 * highlight over 180 ms.
 */
class PipelinePyramid final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PipelinePyramid)

public:
    static constexpr int kRowHeight = 30;
    static constexpr int kRowGap = 8;
    static constexpr int kTooltipDelayMs = 250;

    explicit PipelinePyramid(Theme *theme, QWidget *parent = nullptr);

    void setData(const QStringList &labels, const QList<int> &counts);
    const PipelinePyramidLayout &layoutData() const { return m_layout; }

    std::optional<int> hoveredRow() const { return m_hovered; }
    std::optional<int> selectedRow() const { return m_selected; }
    bool isRowActive(int row) const;
    /// The tooltip shown now (empty when none).
    QString shownTooltip() const { return m_shownTooltip; }

    /// The bar area of row @p row (the track), in widget coordinates.
    QRectF barArea(int row) const;
    /// The filled bar's width of row @p row as drawn now (it moves while animating).
    double drawnBarWidth(int row) const;
    bool isAnimating() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    /// A click changed the selection; -1 when nothing is selected any more.
    void selectedRowChanged(int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    std::optional<int> rowAt(QPointF pos) const;
    void setHovered(std::optional<int> row);
    void animateHighlights();
    QColor rowColor(int slot) const;

    ThemeBinding *m_binding;
    PipelinePyramidLayout m_layout;
    QList<double> m_fromShares;   // shares when the width animation started
    QList<double> m_highlight;    // 0..1 per row, animated
    QList<double> m_highlightFrom;
    std::optional<int> m_hovered;
    std::optional<int> m_selected;
    QVariantAnimation *m_widths;
    QVariantAnimation *m_highlights;
    QTimer *m_tooltipTimer;
    QString m_shownTooltip;
};

} // namespace lumedra
