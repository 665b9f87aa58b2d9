// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/charts/donut_layout.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

namespace lumedra {

class Theme;
class ThemeBinding;

/// One slice of a donut.
struct DonutSeg
{
    double value = 0;
    QColor color;
    QString label;

    friend bool operator==(const DonutSeg &, const DonutSeg &) = default;
};

/**
 * A 130 × 130 donut, its caption and centre value in the hole, and a legend beside it (a
 * colour square, the label and the share per segment). Segments run clockwise from the top.
 */
class DonutChart final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DonutChart)

public:
    static constexpr int kDiameter = 130;
    static constexpr int kLegendGap = 18;
    static constexpr int kLegendRow = 22;

    explicit DonutChart(Theme *theme, QWidget *parent = nullptr);

    void setSegments(QList<DonutSeg> segments);
    const QList<DonutSeg> &segments() const { return m_segments; }
    void setCaption(const QString &caption);
    void setCenterValue(const QString &value);

    /// The layout drawn now: arcs and the legend's shares.
    DonutLayout donutLayoutNow() const;
    /// The donut's square, in widget coordinates.
    QRectF donutRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ThemeBinding *m_binding;
    QList<DonutSeg> m_segments;
    QString m_caption;
    QString m_centerValue;
};

} // namespace lumedra
