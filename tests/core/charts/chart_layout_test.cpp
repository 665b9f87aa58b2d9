// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/charts/donut_layout.h"
#include "core/charts/line_chart_layout.h"
#include "core/charts/pipeline_pyramid_layout.h"
#include "core/charts/sparkline_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {
// kPi gives the expected donut angles in radians.
constexpr double kPi = std::numbers::pi;
}

TEST(LineChartLayout, PointsSpanTheInnerRectangle)
{
    // W = 220: inner 10..210 × 10..110.
    const LineChartLayout l = lineChartLayout({10, 30, 20}, 220);
    // The inner rectangle keeps a margin of 10 on the left, right and top, with a height of 100.
    // At width 220 that leaves 200 across, so the three points sit 100 apart.
    EXPECT_EQ(l.inner, QRectF(10, 10, 200, 100));
    ASSERT_EQ(l.points.size(), 3);
    EXPECT_EQ(l.points[0], QPointF(10, 110)) << "the minimum sits on the bottom edge";
    EXPECT_EQ(l.points[1], QPointF(110, 10)) << "the maximum on the top edge";
    // 20 is halfway between the minimum 10 and the maximum 30, so y = 110 − 0.5 × 100 = 60.
    EXPECT_EQ(l.points[2], QPointF(210, 60));
    // Five grid lines split the inner height of 100 into four steps of 25.
    EXPECT_EQ(l.gridYs, (QList<double>{10, 35, 60, 85, 110}));
}

TEST(LineChartLayout, FlatSeriesLiesOnTheBottomAndOneValueDrawsNothing)
{
    // All the values are equal, so the range is flat, and the test expects every point on the
    // bottom edge, y = 110, even at a different width.
    const LineChartLayout flat = lineChartLayout({7, 7, 7}, 120);
    ASSERT_EQ(flat.points.size(), 3);
    for (const QPointF &p : flat.points)
        EXPECT_DOUBLE_EQ(p.y(), 110.0);
    // A single value gives no points, no grid lines and no hover index.
    const LineChartLayout one = lineChartLayout({42}, 300);
    EXPECT_TRUE(one.points.isEmpty());
    EXPECT_TRUE(one.gridYs.isEmpty());
    EXPECT_FALSE(lineChartHoverIndex(150, 300, 1)) << "no hover with one value";
}

TEST(LineChartLayout, HoverMapsToTheNearestPoint)
{
    // 5 points over W = 420: inner width 400, points every 100 from x = 10.
    const struct {
        double x;
        int index;
    } cases[] = {{-50, 0}, {10, 0}, {59, 0}, {61, 1}, {210, 2}, {409, 4}, {900, 4}};
    for (const auto &c : cases)
        EXPECT_EQ(lineChartHoverIndex(c.x, 420, 5), c.index) << c.x;
    // Width 15 minus the margins is negative, so the step becomes 1. Then x = 5 gives (5 − 10) / 1
    // = −5, which clamps to 0.
    EXPECT_EQ(lineChartHoverIndex(5, 15, 3), 0) << "a width below the margins divides by 1";
}

TEST(LineChartLayout, ReadoutBoxStaysInside)
{
    // The box is placed 70 left of and 44 above the point, so (200, 60) gives (130, 16). It is
    // then clamped: at least 6 on each axis, and at width 400 at most 260 across and 68 down. At
    // width 100 the box does not fit, and the left edge of 6 wins.
    EXPECT_EQ(lineChartReadoutAt({200, 60}, 400), QPointF(130, 16));
    EXPECT_EQ(lineChartReadoutAt({10, 10}, 400), QPointF(6, 6));
    EXPECT_EQ(lineChartReadoutAt({395, 110}, 400), QPointF(260, 66));
    EXPECT_EQ(lineChartReadoutAt({395, 200}, 400), QPointF(260, 68));
    EXPECT_EQ(lineChartReadoutAt({60, 60}, 100), QPointF(6, 16)) << "narrower than the box: the left edge";
}

TEST(LineChartLayout, TextsAndReadouts)
{
    // The range text rounds 900 → 1500.4 to "900 → 1500". The second readout's delta is 1500.4 −
    // 1200 = 300.4, shown as +300, and 300.4 / 1200 gives +25.0%. The first point has no previous
    // value, so it has no delta.
    LineChartSeries s;
    s.values = {1200, 1500.4, 900};
    s.rangeLabel = u"Intervalo"_s;
    s.year = 2026;
    EXPECT_EQ(lineChartTexts(s).last, u"900"_s);
    EXPECT_EQ(lineChartTexts(s).range, u"Intervalo: 900 → 1500"_s);
    const ChartReadout first = lineChartReadout(s, 0, true);
    EXPECT_EQ(first.title, u"Jan 2026 • 1200"_s);
    EXPECT_FALSE(first.delta);
    const ChartReadout second = lineChartReadout(s, 1, false);
    EXPECT_EQ(second.title, u"Feb 2026 • 1500"_s);
    EXPECT_EQ(second.delta, u"Δ prev: +300 (+25.0%)"_s);

    LineChartSeries empty;
    empty.rangeLabel = u"Range"_s;
    // With no values, the range text shows 0 → 0 and the last-value text is empty.
    EXPECT_EQ(lineChartTexts(empty).range, u"Range: 0 → 0"_s);
    EXPECT_TRUE(lineChartTexts(empty).last.isEmpty());

    LineChartSeries many;
    many.year = 2025;
    for (int i = 0; i < 30; ++i)
        many.values << i;
    // With 30 values, titles use a 1-based number such as #30 instead of a month name.
    EXPECT_EQ(lineChartReadout(many, 29, false).title, u"#30 2025 • 29"_s);
    EXPECT_EQ(lineChartReadout(many, 0, false).title, u"#1 2025 • 0"_s);
}

TEST(SparklineLayout, SkipsValuesThatAreNotFinite)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const SparklineLayout l = sparklineLayout({5, nan, 15, inf, 10}, 104, 44);
    // NaN and infinity are dropped, and sourceIndex keeps the position in the input of each value
    // that was kept.
    EXPECT_EQ(l.values, (QList<double>{5, 15, 10}));
    EXPECT_EQ(l.sourceIndex, (QList<int>{0, 2, 4}));
    ASSERT_EQ(l.points.size(), 3);
    // Inner 100 × 40 from (2, 2); step 50.
    EXPECT_EQ(l.points[0], QPointF(2, 42));
    // Width 104 and height 44, less a margin of 2 on each side, leave 100 × 40, so two gaps give a
    // step of 50. The minimum 5 sits at y = 42, the maximum 15 at y = 2, and 10 at y = 22, halfway
    // between.
    EXPECT_EQ(l.points[1], QPointF(52, 2));
    EXPECT_EQ(l.points[2], QPointF(102, 22));
    EXPECT_DOUBLE_EQ(l.baseline, 42.0);

    // Once the NaN is removed only one value is left, and a single value gives no points.
    EXPECT_TRUE(sparklineLayout({1, nan}, 100, 40).points.isEmpty()) << "one finite value draws nothing";
}

TEST(SparklineLayout, HoverReadoutAndLabels)
{
    // With 3 values over width 200 the points are 100 apart, so 49 maps to index 0 and 51 to index
    // 1. x = 500 clamps to the last index, and a count of 1 gives no index.
    EXPECT_EQ(sparklineHoverIndex(0, 200, 3), 0);
    EXPECT_EQ(sparklineHoverIndex(49, 200, 3), 0);
    EXPECT_EQ(sparklineHoverIndex(51, 200, 3), 1);
    EXPECT_EQ(sparklineHoverIndex(500, 200, 3), 2);
    EXPECT_FALSE(sparklineHoverIndex(10, 200, 1));

    // At width 300 the box's left edge steps by 88 per index and reaches 176 at the last one. At
    // width 100 the box does not fit, and the left edge is 0.
    EXPECT_DOUBLE_EQ(sparklineReadoutLeft(0, 3, 300), 0.0);
    EXPECT_DOUBLE_EQ(sparklineReadoutLeft(1, 3, 300), 88.0);
    EXPECT_DOUBLE_EQ(sparklineReadoutLeft(2, 3, 300), 176.0);
    EXPECT_DOUBLE_EQ(sparklineReadoutLeft(2, 3, 100), 0.0) << "narrower than the box";

    SparklineSeries s;
    s.values = {100, std::numeric_limits<double>::quiet_NaN(), 80};
    // Index 1 of the layout is the value 80, whose source index is 2. Only two labels are given,
    // so the title falls back to the month for index 2, which is Mar. The delta is taken against
    // the previous finite value 100: the difference −20 is run through the formatter and shown
    // with the U+2212 minus sign, together with −20.0%.
    s.labels = {u"Jan"_s, u"Fev"_s};
    s.tooltipYear = 2026;
    s.valueFormatter = [](double x) -> QString { return QString::number(x) + u" €"_s; };
    const SparklineLayout l = sparklineLayout(s.values, 200, 40);
    const ChartReadout r = sparklineReadout(s, l, 1, true);
    EXPECT_EQ(r.title, u"Mar 2026 • 80 €"_s) << "labelled by the value's own index";
    EXPECT_EQ(r.delta, u"ΔM-1: \u221220 € (\u221220.0%)"_s);
}

TEST(PipelinePyramidLayout, BaseSharesAndTexts)
{
    const QStringList stages{u"Leads"_s, u"Propostas"_s, u"Ganhos"_s};
    // Four counts but only three stages give three rows. The base is the first count, 40, so 10 /
    // 40 gives 25%, and 3 / 40 = 7.5% rounds to 8%.
    const PipelinePyramidLayout l = pipelinePyramidLayout(stages, {40, 10, 3, 99});
    EXPECT_EQ(l.base, 40);
    ASSERT_EQ(l.rows.size(), 3) << "one row per index up to the shorter list";
    EXPECT_DOUBLE_EQ(l.rows[1].share, 0.25);
    EXPECT_EQ(l.rows[1].percentText, u"25%"_s);
    EXPECT_EQ(l.rows[2].percentText, u"8%"_s);
    EXPECT_EQ(l.rows[1].tooltip, u"Propostas: 10 de 40 clientes (25%)"_s);

    // A first count of 0 makes the largest count, 20, the base, so 5 / 20 = 0.25.
    const PipelinePyramidLayout zeroFirst = pipelinePyramidLayout(stages, {0, 5, 20});
    EXPECT_EQ(zeroFirst.base, 20) << "a first count of 0 falls back to the largest";
    EXPECT_DOUBLE_EQ(zeroFirst.rows[1].share, 0.25);

    // 9 / 4 = 2.25 is clamped to a share of 1.0.
    const PipelinePyramidLayout over = pipelinePyramidLayout(stages, {4, 9, 2});
    EXPECT_DOUBLE_EQ(over.rows[1].share, 1.0) << "shares are clamped";
    EXPECT_EQ(over.rows[1].percentText, u"100%"_s);

    // All the counts are zero, so every share is 0, every percentage shows a dash and the tooltip
    // shrinks to the stage name and count.
    const PipelinePyramidLayout none = pipelinePyramidLayout(stages, {0, 0, 0});
    EXPECT_EQ(none.base, 0);
    for (const PyramidRow &r : none.rows) {
        EXPECT_EQ(r.percentText, u"—"_s);
        EXPECT_DOUBLE_EQ(r.share, 0.0);
    }
    EXPECT_EQ(none.rows[0].tooltip, u"Leads: 0"_s);

    QStringList seven;
    QList<int> counts;
    for (int i = 0; i < 7; ++i) {
        seven << QString::number(i);
        counts << 1;
    }
    // Seven rows show the colour slot as the row index modulo 5.
    const PipelinePyramidLayout colours = pipelinePyramidLayout(seven, counts);
    EXPECT_EQ(colours.rows[4].colorSlot, 4);
    EXPECT_EQ(colours.rows[5].colorSlot, 0) << "colours repeat every five rows";
}

TEST(PipelinePyramidLayout, BarWidthHasAVisibleMinimum)
{
    // The bar width is share × width, so 0.5 × 300 = 150. 0.001 × 300 = 0.3 is raised to 6, but a
    // share of 0 stays at 0.
    EXPECT_DOUBLE_EQ(pyramidBarWidth(0.5, 300), 150.0);
    EXPECT_DOUBLE_EQ(pyramidBarWidth(0.001, 300), 6.0);
    EXPECT_DOUBLE_EQ(pyramidBarWidth(0, 300), 0.0);
}

TEST(DonutLayout, ArcsRunClockwiseFromTheTop)
{
    // At size 130 the ring width of 18.2 is 14% of 130, and the radius of 46.8 is the half-size 65
    // minus that ring width. Arcs start at −π/2, the top, and 25% of the total sweeps π/2, so the
    // next arc starts at 0 and 75% sweeps 1.5π. The zero segment draws no arc but keeps its index
    // in the list, which is why the second arc is segment 2, and it keeps its 0% legend entry.
    const DonutLayout l = donutLayout({25, 0, 75}, 130);
    EXPECT_DOUBLE_EQ(l.total, 100.0);
    EXPECT_NEAR(l.ringWidth, 18.2, 1e-12);
    EXPECT_NEAR(l.radius, 46.8, 1e-12);
    ASSERT_EQ(l.arcs.size(), 2) << "a zero segment draws no arc";
    EXPECT_EQ(l.arcs[0].segment, 0);
    EXPECT_DOUBLE_EQ(l.arcs[0].start, -kPi / 2);
    EXPECT_DOUBLE_EQ(l.arcs[0].sweep, kPi / 2);
    EXPECT_EQ(l.arcs[1].segment, 2);
    EXPECT_DOUBLE_EQ(l.arcs[1].start, 0.0);
    EXPECT_DOUBLE_EQ(l.arcs[1].sweep, 1.5 * kPi);
    EXPECT_EQ(l.legendPercents, (QStringList{u"25%"_s, u"0%"_s, u"75%"_s}));

    // A total of zero gives no arcs and a 0% legend for every entry. For 1 and 2, the thirds round
    // to 33% and 67%.
    const DonutLayout zeros = donutLayout({0, 0}, 130);
    EXPECT_TRUE(zeros.arcs.isEmpty());
    EXPECT_EQ(zeros.legendPercents, (QStringList{u"0%"_s, u"0%"_s}));
    EXPECT_EQ(donutLayout({1, 2}, 130).legendPercents, (QStringList{u"33%"_s, u"67%"_s}));
}
