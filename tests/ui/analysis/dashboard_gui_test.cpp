// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "analysis_page_fixture.h"

#include "core/analysis/analysis_builders.h"
#include "ui/analysis/dashboard_page.h"
#include "ui/analysis/dashboard_ranking_widget.h"
#include "ui/analysis/dashboard_tile_widget.h"
#include "ui/charts/pipeline_pyramid.h"
#include "ui/kit/choice_chip.h"

#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace lumedra::test;
using namespace lumedra::testing;
using namespace Qt::Literals::StringLiterals;
using T = PressupostoTipo;

namespace {

// Two clients: A with revenue in February only, B with staff (joining in June, counted from
// January) and a bigger year; only A has a wallet.
QList<Cliente> dois()
{
    // Alfa has 1000 of revenue in February and a wallet valued at 450; Beta has 5000 in January
    // and 8000 in February, which makes the ranking's 13000.
    Cliente a;
    a.id = u"a"_s;
    a.nome = u"Alfa"_s;
    a.anos = {2026};
    linha(a, 2026, 2, T::receita, 1000);
    linha(a, 2026, 2, T::recebimentoClientes, 400);
    CarteiraDigitalAno w;
    AcaoPosicao p;
    p.id = u"p1"_s;
    p.ticker = u"EDP.LS"_s;
    p.quantidade = 100;
    p.precoCompra = 4;
    w.acoes << p;
    w.valorAtualEur = 450.0;
    a.carteiraPorAno.insert(2026, w);
    Cliente b;
    b.id = u"b"_s;
    b.nome = u"Beta"_s;
    b.anos = {2026};
    b.pessoalPorAno[2026] = {funcionario(u"f1"_s, 1000, 2026, 6)};
    linha(b, 2026, 1, T::receita, 5000);
    linha(b, 2026, 2, T::receita, 8000);
    linha(b, 2026, 2, T::fse, 500);
    return {a, b};
}

// Reads the count of each pyramid row in order, so the whole pipeline compares as one list.
QList<int> pipelineCounts(QWidget *page)
{
    QList<int> counts;
    for (const PyramidRow &r : child<PipelinePyramid>(page, u"dashPipeline"_s)->layoutData().rows)
        counts << r.count;
    return counts;
}

// The clock is moved to 15 February before the page is built, so the page opens on February 2026.
struct DashFixture : AnalysisPageFixture
{
    std::unique_ptr<DashboardPage> page;

    explicit DashFixture(QList<Cliente> seed)
    {
        now = QDateTime(QDate(2026, 2, 15), QTime(9, 5, 0));
        clientes = std::move(seed);
        // The page reads the fixture's clientes list, which is why the tests can edit f.clientes
        // and see the change on the next tick; page is destroyed before the base fixture's list
        // because it is a member of the derived struct.
        page = show(std::make_unique<DashboardPage>(ctx, clientes, AppLang::pt));
    }

    DashboardTileWidget *tile(int i) const { return child<DashboardTileWidget>(page.get(), u"dashTile_%1"_s.arg(i)); }
    QComboBox *combo(const QString &name) const { return child<QComboBox>(page.get(), name); }
    // Reads up to five rank rows and keeps only the visible ones, as "tooltip=value", taking the
    // tooltip rather than the label text as the client's name.
    QStringList ranking() const
    {
        QStringList names;
        for (int i = 0; i < 5; ++i) {
            auto *l = page->findChild<QLabel *>(u"dashRankName_%1"_s.arg(i));
            if (l && l->isVisibleTo(page.get()))
                names << l->toolTip() + u'=' + page->findChild<QLabel *>(u"dashRankValue_%1"_s.arg(i))->text();
        }
        return names;
    }
};

} // namespace

TEST(DashboardPage, WithoutClientsShowsZerosNoValuationAndOneCalmAlert)
{
    // With no clients and no years, the year falls back to the clock's 2026.
    DashFixture f({});
    EXPECT_EQ(f.page->filtro().ano, 2026) << "the current year when no year is available";
    EXPECT_EQ(f.combo(u"dashYearCombo"_s)->currentText(), u"2026"_s);
    EXPECT_EQ(f.tile(0)->value(), u"0"_s);
    // Tiles 2 to 6 are money tiles and show a formatted zero; tile 7 is the wallet tile and shows
    // a dash without a valuation.
    for (int i = 2; i <= 6; ++i)
        EXPECT_EQ(f.tile(i)->value(), u"€ 0.00"_s) << i;
    EXPECT_EQ(f.tile(7)->value(), u"—"_s);
    EXPECT_EQ(f.tile(7)->subtitle(), u"Sem valorização atual"_s);
    const QList<DashboardAlerta> &alertas = f.page->figuras().alertas;
    ASSERT_EQ(alertas.size(), 1);
    EXPECT_EQ(alertas[0].title, u"Sem alertas críticos"_s);
    EXPECT_EQ(child<QLabel>(f.page.get(), u"dashAlertTitle"_s)->text(), u"Sem alertas críticos"_s);
}

TEST(DashboardPage, JanuaryHasNoChangesAndAZeroPreviousMonthHasNoPercentage)
{
    DashFixture f(dois());
    // Filtering to Alfa leaves February's revenue of 1000 against a January of zero.
    f.combo(u"dashClientCombo"_s)->setCurrentIndex(f.combo(u"dashClientCombo"_s)->findData(u"a"_s));
    // February against a January without revenue: the change is there, its percentage is not.
    EXPECT_EQ(f.tile(2)->value(), u"€ 1000.00"_s);
    EXPECT_EQ(f.tile(2)->trend(), u"• —"_s);
    EXPECT_TRUE(f.tile(2)->subtitle().startsWith(u"ΔM-1: +€ 1000.00 (—) • YTD: "_s)) << f.tile(2)->subtitle().toStdString();

    // Index 0 is January, which has no previous month, so no tile carries a trend chip.
    f.combo(u"dashMonthCombo"_s)->setCurrentIndex(0);
    for (int i = 2; i <= 6; ++i)
        EXPECT_TRUE(f.tile(i)->trend().isEmpty()) << "no trend chip in January: " << i;
    EXPECT_EQ(f.tile(2)->subtitle(), u"YTD: € 0.00"_s);
    EXPECT_EQ(f.tile(5)->subtitle(), u"Caixa YTD: € 0.00"_s);
    EXPECT_TRUE(f.tile(6)->subtitle().startsWith(u"Receita (Pessoal): "_s));
}

TEST(DashboardPage, ClientFilterLeavesRankingAndCompletenessAlone)
{
    DashFixture f(dois());
    const QStringList rankingAll = f.ranking();
    const QList<int> pipelineAll = pipelineCounts(f.page.get());
    // Beta ranks first with 5000 + 8000 = 13000 against Alfa's 1000; the pipeline counts cover
    // both clients.
    EXPECT_EQ(rankingAll, (QStringList{u"Beta=€ 13000.00"_s, u"Alfa=€ 1000.00"_s}));
    EXPECT_EQ(pipelineAll, (QList<int>{2, 2, 1, 2, 1}));
    const QString payrollAll = f.tile(6)->value();

    f.combo(u"dashClientCombo"_s)->setCurrentIndex(f.combo(u"dashClientCombo"_s)->findData(u"a"_s));
    EXPECT_EQ(f.page->filtro().cliente, u"a"_s);
    EXPECT_EQ(f.ranking(), rankingAll);
    EXPECT_EQ(pipelineCounts(f.page.get()), pipelineAll);
    // Only Beta has staff, so filtering to Alfa brings the payroll tile down to zero.
    EXPECT_NE(f.tile(6)->value(), payrollAll) << "the tiles follow the filter";
    EXPECT_EQ(f.tile(6)->value(), u"€ 0.00"_s);
    EXPECT_EQ(f.tile(0)->subtitle(), u"Filtro ativo"_s);
    // The wallet tile shows Alfa's current valuation of 450.
    EXPECT_EQ(f.tile(7)->value(), u"€ 450.00"_s);

    // The ranking's metric chips rank by EBITDA year to date.
    child<ChoiceChip>(f.page.get(), u"dashMetricEbitda"_s)->click();
    EXPECT_EQ(child<QLabel>(f.page.get(), u"dashTopTitle"_s)->text(), u"EBITDA YTD"_s);
    EXPECT_EQ(f.page->filtro().metrica, 1);
}

TEST(DashboardPage, TheSecondTickKeepsPickersScrollAndUnchangedCharts)
{
    DashFixture f(dois());
    // The page refreshes from a one-second timer; the test calls tick directly to play it.
    EXPECT_EQ(f.page->clock()->interval(), 1000);
    EXPECT_TRUE(f.page->clock()->isActive());
    // Index 2 is March, which the tick must keep along with the client choice.
    f.combo(u"dashMonthCombo"_s)->setCurrentIndex(2);
    f.combo(u"dashClientCombo"_s)->setCurrentIndex(f.combo(u"dashClientCombo"_s)->findData(u"b"_s));
    auto *scroll = child<QScrollArea>(f.page.get(), u"dashScroll"_s)->verticalScrollBar();
    scroll->setValue(scroll->maximum() / 2);
    const int at = scroll->value();
    const int sparkUpdates = f.tile(2)->sparklineUpdates();

    // 61 seconds after 09:05:00 the clock label reads 09:06.
    f.now = f.now.addSecs(61);
    f.page->tick();
    EXPECT_EQ(child<QLabel>(f.page.get(), u"dashClock"_s)->text(), u"◷ 15/02/2026 09:06"_s);
    EXPECT_EQ(f.combo(u"dashMonthCombo"_s)->currentText(), u"03"_s);
    EXPECT_EQ(f.combo(u"dashClientCombo"_s)->currentText(), u"Beta"_s);
    EXPECT_EQ(scroll->value(), at);
    EXPECT_EQ(f.tile(2)->sparklineUpdates(), sparkUpdates) << "equal values are not drawn again";

    // New data reaches the next tick; a client that leaves the list takes the filter with it.
    linha(f.clientes[1], 2026, 3, T::receita, 700);
    f.page->tick();
    EXPECT_EQ(f.tile(2)->value(), u"€ 700.00"_s);
    EXPECT_EQ(f.tile(2)->sparklineUpdates(), sparkUpdates + 1);
    // Removing Beta resets the filter to all clients; the combo keeps two entries, the all entry
    // and Alfa.
    f.clientes.removeLast();
    f.page->tick();
    EXPECT_EQ(f.page->filtro().cliente, u"__ALL__"_s);
    EXPECT_EQ(f.combo(u"dashClientCombo"_s)->count(), 2);

    // The two chips hide the trend charts and the wallet panel.
    child<ChoiceChip>(f.page.get(), u"dashTrendChip"_s)->click();
    child<ChoiceChip>(f.page.get(), u"dashWalletChip"_s)->click();
    EXPECT_FALSE(child<QWidget>(f.page.get(), u"dashTrends"_s)->isVisible());
    EXPECT_FALSE(child<QWidget>(f.page.get(), u"dashWalletPanel"_s)->isVisible());
    f.page->tick();
    EXPECT_FALSE(child<QWidget>(f.page.get(), u"dashTrends"_s)->isVisible()) << "the choice survives a tick";

    // The language switch relabels the page but keeps the chosen month.
    f.page->setLang(AppLang::en);
    EXPECT_EQ(f.combo(u"dashMonthCombo"_s)->currentText(), u"03"_s);
    EXPECT_EQ(child<QLabel>(f.page.get(), u"dashKpiTitle"_s)->text(), u"Key KPIs"_s);
}
