// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/charts/donut_chart.h"
#include "ui/charts/hover_sparkline.h"
#include "ui/charts/line_chart.h"
#include "ui/charts/pipeline_pyramid.h"
#include "ui/kit/theme.h"
#include "support/gui_test_helpers.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {
namespace {

using test::child;
using test::waitUntil;

// Tests the chart widgets by painting each one into an image prefilled with the theme's surface
// colour and comparing pixels with theme colours, often blended at a given alpha. Colours are
// compared by Euclidean RGB distance against a tolerance, so antialiasing and rounding do not
// cause failures. Hover, leave and click are driven by synthetic events sent straight to the
// widget. Each chart is created as a child of the fixture's shown 640×420 window, which owns it.
// The tests then check the hover index, the read-out text and the tooltip, as well as the pixels.
double distance(const QColor &a, const QColor &b)
{
    return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
}

/// @p fg at @p alpha over the opaque @p bg.
QColor over(const QColor &fg, double alpha, const QColor &bg)
{
    // Blends one channel as f·alpha + b·(1 − alpha), rounded to the nearest integer. For example,
    // foreground red 200 over background red 100 at alpha 0.12 gives 24 + 88 = 112.
    const auto ch = [&](int f, int b) { return int(std::lround(f * alpha + b * (1 - alpha))); };
    return QColor(ch(fg.red(), bg.red()), ch(fg.green(), bg.green()), ch(fg.blue(), bg.blue()));
}

// This is a macro rather than a function so that the failure points at the calling line. The
// message prints both colours as #rrggbb names.
#define EXPECT_COLOR_NEAR(actual, expected, tolerance)                                                         \
    EXPECT_LE(distance((actual), (expected)), (tolerance))                                                      \
        << "got " << (actual).name().toStdString() << ", expected " << (expected).name().toStdString()

void moveMouse(QWidget *w, QPointF pos)
{
    // No button is held, so the widget sees a pure hover. The global position is derived from the
    // widget so that both coordinates agree.
    QMouseEvent move(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers the event synchronously, so the hover state is already updated when this
    // returns.
    QCoreApplication::sendEvent(w, &move);
}

void leave(QWidget *w)
{
    QEvent e(QEvent::Leave);
    // A bare Leave event is what the charts use to clear their hover state, as the leave checks
    // below rely on.
    QCoreApplication::sendEvent(w, &e);
}

void click(QWidget *w, QPointF pos)
{
    // The press carries LeftButton in both the button and the buttons state.
    QMouseEvent press(QEvent::MouseButtonPress, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    // On release the button is LeftButton, but the buttons state is NoButton because nothing is
    // held any more.
    QMouseEvent release(QEvent::MouseButtonRelease, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

class ChartsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(640, 420);
        window.show();
        // Waiting for exposure gives child widgets real geometry and screen mapping before any
        // test places or paints them.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Every expected blend below is computed over this colour.
        bg = theme.color(ColorRole::surface);
    }

    /// @p w painted over the surface colour.
    QImage render(QWidget *w) const
    {
        // A new QImage has undefined pixels. The fill makes anything the widget leaves unpainted
        // read as the surface colour.
        QImage img(w->size(), QImage::Format_ARGB32);
        img.fill(bg);
        // The empty offset and region paint the whole widget at the image origin. The flags omit
        // DrawWindowBackground, so only what the chart itself paints lands on bg.
        w->render(&img, {}, {}, QWidget::DrawChildren);
        return img;
    }

    QWidget window;
    Theme theme;
    QColor bg;
};

// ---- LineChart --------------------------------------------------------------------------------

TEST_F(ChartsTest, LineChartDrawsTheLineWhereTheValuesAre)
{
    // Parented to the window, so the fixture deletes it.
    auto *chart = new LineChart(&theme, &window);
    // At this width the test's own comments place the plot between x 10 and 210 and between y 10
    // and 110, and every coordinate below follows from that.
    chart->setGeometry(0, 0, 220, chart->sizeHint().height());
    LineChartSeries s;
    s.values = {0, 100};
    chart->setSeries(s);
    chart->show();
    const QImage img = render(chart);
    const QColor primary = theme.color(ColorRole::primary);
    // The line from (10, 110) to (210, 10) crosses (110, 60).
    EXPECT_COLOR_NEAR(img.pixelColor(110, 60), over(primary, 0.9, bg), 40);
    // Under the line: the 12 % area; above it: nothing.
    EXPECT_COLOR_NEAR(img.pixelColor(150, 100), over(primary, 0.12, bg), 12);
    // The line falls 0.5 px per px. At x = 60 it is at y = 85, so (60, 20) is above it and
    // unfilled. At x = 150 it is at y = 40, so (150, 100) lies in the area fill.
    EXPECT_COLOR_NEAR(img.pixelColor(60, 20), bg, 2);
    // The last point's dot (radius 5) at (210, 10) is ringed in the primary colour.
    EXPECT_COLOR_NEAR(img.pixelColor(215, 10), primary, 60);

    // A flat series lies on the bottom of the inner rectangle.
    s.values = {5, 5, 5};
    // All values are equal, so the line lies on the inner bottom, y = 110. The point (60, 50)
    // above it stays background.
    chart->setSeries(s);
    const QImage flat = render(chart);
    EXPECT_COLOR_NEAR(flat.pixelColor(60, 110), over(primary, 0.9, bg), 40);
    EXPECT_COLOR_NEAR(flat.pixelColor(60, 50), bg, 2);
}

TEST_F(ChartsTest, LineChartWithOneValueDrawsNoLineAndOffersNoHover)
{
    auto *chart = new LineChart(&theme, &window);
    chart->setGeometry(0, 0, 300, chart->sizeHint().height());
    LineChartSeries s;
    s.values = {42};
    s.rangeLabel = u"Range"_s;
    chart->setSeries(s);
    chart->show();
    const QImage img = render(chart);
    // Samples every third pixel of the plot band. ASSERT stops at the first mismatch instead of
    // flooding the output. A single value must draw nothing there.
    for (int y = 0; y < int(LineChartLayout::kPlotHeight); y += 3)
        for (int x = 0; x < 300; x += 3)
            ASSERT_EQ(img.pixelColor(x, y), bg) << x << "," << y;
    moveMouse(chart, {150, 60});
    EXPECT_FALSE(chart->hoveredIndex());
    EXPECT_FALSE(chart->readout());
    // The last-value text is still produced from the one value.
    EXPECT_EQ(lineChartTexts(chart->series()).last, u"42"_s);
}

TEST_F(ChartsTest, LineChartHoverReadsOutTheNearestPoint)
{
    auto *chart = new LineChart(&theme, &window);
    // With the same 10 px inset, five points across 420 px sit at x 10, 110, 210, 310 and 410. So
    // the hover x values 12, 205 and 110 snap to indices 0, 2 and 1.
    chart->setGeometry(0, 0, 420, chart->sizeHint().height());
    // The locale sets month names, the delta prefix and the minus sign, which the next steps
    // switch.
    chart->setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    LineChartSeries s;
    s.values = {100, 0, 50, 80, 120};
    s.year = 2026;
    chart->setSeries(s);
    chart->show();
    const QImage before = render(chart);

    moveMouse(chart, {12, 60});
    ASSERT_EQ(chart->hoveredIndex(), 0);
    EXPECT_EQ(chart->readout()->title, u"Jan 2026 • 100"_s);
    EXPECT_FALSE(chart->readout()->delta) << "the first point has nothing before it";

    moveMouse(chart, {205, 60});
    ASSERT_EQ(chart->hoveredIndex(), 2);
    EXPECT_EQ(chart->readout()->title, u"Mar 2026 • 50"_s);
    // The change from 0 to 50 is +50. A percentage against a previous value of 0 cannot be formed,
    // so a dash stands in its place.
    EXPECT_EQ(chart->readout()->delta, u"Δ prev: +50 (—)"_s);

    chart->setLocale(QLocale(QLocale::Portuguese, QLocale::Portugal));
    moveMouse(chart, {110, 60});
    ASSERT_EQ(chart->hoveredIndex(), 1);
    EXPECT_EQ(chart->readout()->title, u"Fev 2026 • 0"_s);
    // From 100 to 0 the change is −100, which is −100.0 %. The Portuguese locale uses the true
    // minus sign U+2212.
    EXPECT_EQ(chart->readout()->delta, u"ΔM-1: \u2212100 (\u2212100.0%)"_s);

    // The read-out box is painted at its clamped place: (110 − 70, 110 − 44) → (40, 66).
    const QImage hovered = render(chart);
    // (60, 72) lies inside the box placed at (40, 66), so its pixel must differ clearly from the
    // unhovered render.
    EXPECT_GT(distance(hovered.pixelColor(60, 72), before.pixelColor(60, 72)), 10);
    EXPECT_EQ(hovered.pixelColor(300, 20), before.pixelColor(300, 20)) << "nothing changes far from it";

    leave(chart);
    EXPECT_FALSE(chart->hoveredIndex());
    // Leaving must restore a render that is pixel-identical to the one taken before hovering.
    EXPECT_EQ(render(chart), before);
}

// ---- HoverSparkline ---------------------------------------------------------------------------

TEST_F(ChartsTest, SparklineReadoutFloatsAboveAndSkipsNonFiniteValues)
{
    auto *spark = new HoverSparkline(&theme, &window);
    // The offset inside the window makes the read-out box geometry, checked in window coordinates,
    // include the sparkline's own position.
    spark->setGeometry(100, 200, 200, 40);
    spark->setLocale(QLocale(QLocale::Portuguese, QLocale::Portugal));
    const QColor line = theme.color(ColorRole::tertiary);
    spark->setColors(line, Qt::transparent);
    SparklineSeries s;
    // The NaN is skipped when drawing. Only values 10 and 30 become points, yet labels still use
    // each value's original index.
    s.values = {10, std::numeric_limits<double>::quiet_NaN(), 30};
    s.tooltipYear = 2026;
    s.valueFormatter = [](double x) -> QString { return QString::number(x) + u" €"_s; };
    spark->setSeries(s);
    spark->show();

    // Two drawn points: (2, 38) and (198, 2); the line crosses the middle.
    const QImage img = render(spark);
    // The line runs from (2, 38) to (198, 2). At x = 100 it is at about y 20. At x = 150 it is
    // near y 11, so (150, 35) is below the line with no fill.
    EXPECT_COLOR_NEAR(img.pixelColor(100, 20), line, 70);
    EXPECT_COLOR_NEAR(img.pixelColor(150, 35), bg, 2);

    // x = 190 is nearest the second drawn point at 198, so the hovered index is 1, not the series
    // index 2.
    moveMouse(spark, {190, 20});
    ASSERT_EQ(spark->hoveredIndex(), 1);
    EXPECT_EQ(spark->readout()->title, u"Mar 2026 • 30 €"_s) << "the label of the value's own index";
    // The change is 30 − 10 = 20, and 20 / 10 gives +200.0 %. The formatter's euro suffix is
    // applied to the delta too.
    EXPECT_EQ(spark->readout()->delta, u"ΔM-1: +20 € (+200.0%)"_s);
    auto *box = child<QWidget>(&window, u"sparklineReadout"_s);
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    // QRect::bottom is inclusive, hence the +1. The box ends at window y 198, 2 above the
    // sparkline's top at 200.
    EXPECT_EQ(box->geometry().bottom() + 1, 200 - 2) << "its bottom 2 units above the sparkline";
    // The left edge is clamped to 100 + 200 − 124 = 176, so the 124-wide box does not pass the
    // sparkline's right edge.
    EXPECT_EQ(box->geometry().left(), 100 + 76) << "clamped to W − 124";
    EXPECT_EQ(box->width(), 124);

    leave(spark);
    EXPECT_FALSE(spark->hoveredIndex());
    EXPECT_FALSE(box->isVisible());

    // Infinity is skipped like NaN, which leaves a single point.
    s.values = {1, std::numeric_limits<double>::infinity()};
    spark->setSeries(s);
    moveMouse(spark, {100, 20});
    EXPECT_FALSE(spark->hoveredIndex()) << "one finite value: nothing to hover";
}

// ---- PipelinePyramid --------------------------------------------------------------------------

TEST_F(ChartsTest, PyramidBarsHaveTheirShareOfTheWidth)
{
    auto *pyramid = new PipelinePyramid(&theme, &window);
    // Widths scale to the largest count. 40 fills the area, 10 gets 10/40 = 0.25 of it, and 0 gets
    // nothing.
    pyramid->setData({u"Leads"_s, u"Propostas"_s, u"Ganhos"_s}, {40, 10, 0});
    pyramid->setGeometry(0, 0, 520, pyramid->sizeHint().height());
    pyramid->show();
    // The bars animate in, so widths are read only once the animation has stopped.
    ASSERT_TRUE(waitUntil([&] { return !pyramid->isAnimating(); }));

    const QRectF area = pyramid->barArea(1);
    EXPECT_DOUBLE_EQ(pyramid->drawnBarWidth(0), area.width());
    EXPECT_DOUBLE_EQ(pyramid->drawnBarWidth(1), area.width() * 0.25);
    EXPECT_DOUBLE_EQ(pyramid->drawnBarWidth(2), 0.0);

    const QImage img = render(pyramid);
    const QColor track = theme.color(ColorRole::surfaceContainerHighest);
    const int y = int(area.center().y());
    // The probes sit 4 px before and 6 px after this edge to stay clear of antialiased pixels.
    const int end = int(area.left() + area.width() * 0.25);
    EXPECT_GT(distance(img.pixelColor(end - 4, y), track), 25) << "filled just before a quarter";
    EXPECT_COLOR_NEAR(img.pixelColor(end + 6, y), track, 3) << "the track just after it";
    // 60 % across row 0 lies well inside its full-width bar, which is drawn as primary at 0.72
    // over the track.
    EXPECT_COLOR_NEAR(img.pixelColor(int(area.left() + area.width() * 0.6), int(pyramid->barArea(0).center().y())),
                      over(theme.color(ColorRole::primary), 0.72, track), 30)
        << "the first row is full, in the primary colour";
    const QRectF empty = pyramid->barArea(2);
    EXPECT_COLOR_NEAR(img.pixelColor(int(empty.left() + 8), int(empty.center().y())), track, 3)
        << "a count of 0 draws no bar";
}

TEST_F(ChartsTest, PyramidHoverTooltipAndSelection)
{
    auto *pyramid = new PipelinePyramid(&theme, &window);
    // All counts are 0, so there is no base to take a share of.
    pyramid->setData({u"Leads"_s, u"Propostas"_s}, {0, 0});
    pyramid->setGeometry(0, 0, 520, pyramid->sizeHint().height());
    pyramid->show();
    // The spy is attached before any click, so it sees both the select and the deselect.
    QSignalSpy selected(pyramid, &PipelinePyramid::selectedRowChanged);
    const QPointF row1 = pyramid->barArea(1).center();

    moveMouse(pyramid, row1);
    EXPECT_EQ(pyramid->hoveredRow(), 1);
    EXPECT_TRUE(pyramid->isRowActive(1));
    // The tooltip appears only after a delay, so it is still empty right after the move. The wait
    // allows up to 2000 ms.
    EXPECT_TRUE(pyramid->shownTooltip().isEmpty()) << "not before 250 ms";
    ASSERT_TRUE(waitUntil([&] { return !pyramid->shownTooltip().isEmpty(); }, 2000));
    EXPECT_EQ(pyramid->shownTooltip(), u"Propostas: 0"_s) << "without a base, the count alone";

    click(pyramid, row1);
    EXPECT_EQ(pyramid->selectedRow(), 1);
    leave(pyramid);
    EXPECT_FALSE(pyramid->hoveredRow());
    // Selection, not hover, keeps row 1 active after the pointer leaves.
    EXPECT_TRUE(pyramid->isRowActive(1)) << "a selected row stays highlighted";
    EXPECT_FALSE(pyramid->isRowActive(0));
    click(pyramid, row1);
    EXPECT_FALSE(pyramid->selectedRow()) << "a second click deselects";
    ASSERT_EQ(selected.size(), 2);
    EXPECT_EQ(selected[0][0].toInt(), 1);
    // Deselection is reported as −1.
    EXPECT_EQ(selected[1][0].toInt(), -1);

    pyramid->setData({u"Leads"_s, u"Propostas"_s}, {20, 5});
    moveMouse(pyramid, pyramid->barArea(0).center());
    ASSERT_TRUE(waitUntil([&] { return !pyramid->shownTooltip().isEmpty(); }, 2000));
    // Row 0 holds 20 of 20, shown as 100 %.
    EXPECT_EQ(pyramid->shownTooltip(), u"Leads: 20 de 20 clientes (100%)"_s);
}

// ---- DonutChart -------------------------------------------------------------------------------

TEST_F(ChartsTest, DonutSegmentsRunClockwiseFromTheTop)
{
    auto *donut = new DonutChart(&theme, &window);
    const QColor first = theme.color(ColorRole::error);
    const QColor second = theme.color(ColorRole::primary);
    // 25 and 75 make up 100, so the first segment spans 0–90° and the second 90–360°.
    donut->setSegments({{25, first, u"Pessoal"_s}, {75, second, u"FSE"_s}});
    donut->setCaption(u"Custos"_s);
    donut->setCenterValue(u"100"_s);
    donut->setGeometry(0, 0, 360, 130);
    donut->show();
    const QImage img = render(donut);
    const QPointF c = donut->donutRect().center();
    const double r = donut->donutLayoutNow().radius;
    // Angles clockwise from twelve o'clock.
    const auto at = [&](double degrees) {
        const double a = degrees * std::numbers::pi / 180;
        return img.pixelColor(QPointF(c.x() + r * std::sin(a), c.y() - r * std::cos(a)).toPoint());
    };
    EXPECT_COLOR_NEAR(at(45), first, 20) << "the first quarter, right of the top";
    EXPECT_COLOR_NEAR(at(180), second, 20);
    EXPECT_COLOR_NEAR(at(315), second, 20) << "left of the top is the end of the second segment";
    // 120° is past the first segment's 90° end.
    EXPECT_COLOR_NEAR(at(120), second, 20) << "the first segment stops at a quarter";
    // At this size, 32 px above the centre lies inside the hole.
    EXPECT_COLOR_NEAR(img.pixelColor(c.toPoint() + QPoint(0, -32)), bg, 2) << "the hole is not filled";
    EXPECT_EQ(donut->donutLayoutNow().legendPercents, (QStringList{u"25%"_s, u"75%"_s}));
}

TEST_F(ChartsTest, DonutOfZerosShowsOnlyTheGreyRing)
{
    auto *donut = new DonutChart(&theme, &window);
    const QColor segment = theme.color(ColorRole::tertiary);
    donut->setSegments({{0, segment, u"A"_s}, {0, segment, u"B"_s}});
    donut->setGeometry(0, 0, 360, 130);
    donut->show();
    const QImage img = render(donut);
    const QPointF c = donut->donutRect().center();
    const double r = donut->donutLayoutNow().radius;
    // The empty ring is the outline colour at 18 % over the surface.
    const QColor ring = over(theme.color(ColorRole::outline), 0.18, bg);
    for (double degrees : {0.0, 90.0, 200.0}) {
        const double a = degrees * std::numbers::pi / 180;
        EXPECT_COLOR_NEAR(img.pixelColor(QPointF(c.x() + r * std::sin(a), c.y() - r * std::cos(a)).toPoint()), ring,
                          6)
            << degrees;
    }
    // A zero total still yields "0%" for each entry.
    EXPECT_EQ(donut->donutLayoutNow().legendPercents, (QStringList{u"0%"_s, u"0%"_s}));
}

} // namespace
} // namespace lumedra
