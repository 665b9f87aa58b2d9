// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "analysis_page_fixture.h"

#include "core/analysis/analysis_builders.h"
#include "ui/analysis/home_page.h"
#include "ui/charts/donut_chart.h"
#include "ui/charts/line_chart.h"
#include "ui/kit/kpi_tile.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace lumedra::test;
using namespace lumedra::testing;
using namespace Qt::Literals::StringLiterals;

// The fixture is left with no clients. The lambda passed to the page appends every index the page
// reports, so the test can check both which buttons fired and in what order.
TEST(HomePage, WithoutClientsEverythingIsZero)
{
    AnalysisPageFixture f;
    QList<int> entries;
    // The fourth constructor argument is the page's navigation callback. Each call made through it
    // lands in entries.
    auto page = f.show(std::make_unique<HomePage>(f.ctx, f.clientes, AppLang::pt, [&](int e) { entries << e; }));
    // The year shown comes from the fixture's clock, not the system clock.
    EXPECT_EQ(page->figures().ano, 2026);
    EXPECT_EQ(child<KpiTile>(page.get(), u"homeTile_0"_s)->value(), u"0"_s);
    EXPECT_EQ(child<KpiTile>(page.get(), u"homeTile_3"_s)->value(), u"0,00 €"_s);
    auto *donut = child<DonutChart>(page.get(), u"homeMaturity"_s);
    // The donut always has four segments, even with no data, and each of them is zero here.
    ASSERT_EQ(donut->segments().size(), 4);
    for (const DonutSeg &s : donut->segments())
        EXPECT_EQ(s.value, 0);
    // The date and time labels are also filled from the fixture's clock, so they are fixed for the
    // test.
    EXPECT_EQ(child<QLabel>(page.get(), u"homeDate"_s)->text(), u"2026-05-04"_s);
    EXPECT_EQ(child<QLabel>(page.get(), u"homeTime"_s)->text(), u"10:30:00"_s);

    QTest::mouseClick(child<QPushButton>(page.get(), u"homeOpenClients"_s), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(page.get(), u"homeOpenDashboard"_s), Qt::LeftButton);
    // The clients button reported 2 and the dashboard button reported 1, recorded in click order.
    EXPECT_EQ(entries, (QList<int>{2, 1}));
}

// The page is given no callback (nullptr) here. The test drives tick() by hand instead of waiting
// for the timer.
TEST(HomePage, EachTickShowsTheNewTimeAndOnlyRedrawsWhatChanged)
{
    AnalysisPageFixture f;
    Cliente c;
    c.id = u"c"_s;
    c.anos = {2026};
    Funcionario rita = funcionario(u"r"_s, 1000, 2026, 1);
    c.pessoalPorAno[2026] = {rita};
    f.clientes << c;
    // One staff member and no revenue line leave the month's result below zero.
    auto page = f.show(std::make_unique<HomePage>(f.ctx, f.clientes, AppLang::en, nullptr));
    // The clock fires every 1000 ms and is running as soon as the page is shown.
    EXPECT_EQ(page->clock()->interval(), 1000);
    EXPECT_TRUE(page->clock()->isActive());
    auto *result = child<KpiTile>(page.get(), u"homeTile_3"_s);
    EXPECT_TRUE(result->value().startsWith(u'-'));
    EXPECT_EQ(result->flag(), KpiFlag::bad) << "a negative result is drawn in the error colour";
    auto *trend = child<LineChart>(page.get(), u"homeTrend"_s);
    const QList<double> before = trend->series().values;

    // Moving the fixture clock on one second and ticking updates the time label. The data is
    // unchanged, so the trend series must keep the same values.
    f.now = f.now.addSecs(1);
    page->tick();
    EXPECT_EQ(child<QLabel>(page.get(), u"homeTime"_s)->text(), u"10:30:01"_s);
    EXPECT_EQ(trend->series().values, before);

    // Revenue assigned to the member for May turns the month positive at the next tick.
    f.clientes[0].pessoalPorAno[2026][0].faturacaoAtribuidaPorMes.insert({2026, 5}, 5000.0);
    // The page sees the edit to f.clientes at this tick without being rebuilt. The result tile,
    // its flag and the trend all follow the new figures.
    page->tick();
    EXPECT_FALSE(result->value().startsWith(u'-'));
    EXPECT_EQ(result->flag(), KpiFlag::none);
    EXPECT_NE(trend->series().values, before);
    // The title uses the language given at construction, English here.
    EXPECT_EQ(child<QLabel>(page.get(), u"homeTitle"_s)->text(), u"Overview"_s);
}
