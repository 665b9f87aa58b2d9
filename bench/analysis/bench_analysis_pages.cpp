// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The analysis pages' speed targets: the whole dashboard figure set for 1 000 clients (< 16 ms),
// the dashboard page's one-second rebuild for 200 clients (< 4 ms of UI-thread time) and the
// digital report page opening (< 30 ms). Run on the offscreen platform:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_analysis_pages
#include "analysis_portfolio.h"
#include "core/analysis/dashboard_figures.h"
#include "ui/analysis/dashboard_page.h"
#include "ui/analysis/relatorio_digital_page.h"
#include "ui/desktop/desktop_services.h"
#include "ui/kit/theme.h"
#include "ui/shell/app_context.h"
#include "ui/shell/page_host.h"

#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace lumedra;

namespace {

using bench::agoraPaginas;
using bench::carteiraDeClientes;
using bench::kAnoPaginas;

class NoHost final : public PageHost
{
public:
    void pushPage(Page *) override {}
    void closePage(Page *) override {}
};

void BM_DashboardFigureSet(benchmark::State &state)
{
    const QList<Cliente> clientes = carteiraDeClientes(static_cast<int>(state.range(0)));
    const DashboardFiltro filtro{kAnoPaginas, 6, QString::fromUtf16(kTodosClientes), 0};
    for (auto _ : state)
        benchmark::DoNotOptimize(dashboard::calcular(clientes, filtro, AppLang::pt, agoraPaginas()));
    state.SetLabel("target < 16 ms at 1000");
}
BENCHMARK(BM_DashboardFigureSet)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

// One tick of the dashboard page as the timer runs it: every figure recomputed, the changed
// widgets updated and the dirty part of the window painted. The clock moves a minute per tick
// so the header changes, as it does once a minute in use.
void BM_DashboardPageTick(benchmark::State &state)
{
    QList<Cliente> clientes = carteiraDeClientes(static_cast<int>(state.range(0)));
    Theme theme;
    AppContext ctx;
    ctx.theme = &theme;
    QDateTime now = agoraPaginas();
    ctx.clock = [&now] { return now; };
    DashboardPage page(ctx, clientes, AppLang::pt);
    page.clock()->stop();
    page.resize(1280, 800);
    page.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        now = now.addSecs(60);
        page.tick();
        QCoreApplication::processEvents();
    }
    state.SetLabel("target < 4 ms at 200");
}
BENCHMARK(BM_DashboardPageTick)->Arg(200)->Unit(benchmark::kMillisecond);

// Construction, first layout and first paint of the report of one client with a full year.
void BM_ReportPageOpen(benchmark::State &state)
{
    QList<Cliente> clientes = carteiraDeClientes(3);
    Theme theme;
    AppContext ctx;
    ctx.theme = &theme;
    ctx.clock = [] { return agoraPaginas(); };
    NoHost host;
    for (auto _ : state) {
        auto page = std::make_unique<RelatorioDigitalPage>(ctx, clientes, clientes[1].id, kAnoPaginas, AppLang::pt,
                                                           host);
        page->resize(1280, 800);
        page->show();
        benchmark::DoNotOptimize(page->grab());
        state.PauseTiming();
        page.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetLabel("target < 30 ms");
}
BENCHMARK(BM_ReportPageOpen)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The program's look: every widget is polished against the theme's style sheet, as in use.
    Theme look;
    app.setPalette(look.palette());
    app.setStyleSheet(compactStyleSheet(look.styleSheet()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
