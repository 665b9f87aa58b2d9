// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The portfolio-wide figures recomputed on every one-second redraw (home page, dashboard) and
// the diagnosis month table and page, for portfolios of 10, 100 and 1000 clients (see portfolio.h).
#include "core/analysis/agregacao.h"
#include "core/analysis/dashboard_figures.h"
#include "core/analysis/diagnostico.h"
#include "core/analysis/home_figures.h"
#include "portfolio.h"

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace lumedra;

namespace {

using bench::agora;
using bench::kAno;
using bench::portfolio;

void BM_HomeFigures(benchmark::State &state)
{
    const QList<Cliente> clientes = portfolio(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(homeFigures(clientes, agora(), AppLang::pt));
    state.SetComplexityN(state.range(0));
}

void BM_Dashboard(benchmark::State &state)
{
    const QList<Cliente> clientes = portfolio(static_cast<int>(state.range(0)));
    const DashboardFiltro filtro{kAno, 6, QString::fromUtf16(kTodosClientes), 0};
    for (auto _ : state)
        benchmark::DoNotOptimize(dashboard::calcular(clientes, filtro, AppLang::pt, agora()));
    state.SetComplexityN(state.range(0));
}

// The same month records, year to date, series and ranking through the shared aggregates, one
// call per figure: what the dashboard would cost without its single walk.
void BM_DashboardViaSharedAggregates(benchmark::State &state)
{
    const QList<Cliente> clientes = portfolio(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto sel = clientesSelecionados(clientes, QString::fromUtf16(kTodosClientes));
        double total = 0;
        for (int m = 1; m <= 12; ++m)
            total += aggMes(sel, kAno, m).ebitda() + aggYtd(sel, kAno, m).caixa;
        for (const Cliente &c : clientes)
            total += aggYtdCliente(c, kAno, 6).receita;
        benchmark::DoNotOptimize(total);
    }
    state.SetComplexityN(state.range(0));
}

void BM_DiagnosisMonthTable(benchmark::State &state)
{
    QList<Cliente> clientes = portfolio(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (Cliente &c : clientes)
            benchmark::DoNotOptimize(diagnostico::tabelaMeses(c, kAno, 12));
    }
    state.SetComplexityN(state.range(0));
}

// The diagnosis page for one reference month (figures, score, lists and plan), per client.
void BM_DiagnosisPage(benchmark::State &state)
{
    QList<Cliente> clientes = portfolio(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (Cliente &c : clientes)
            benchmark::DoNotOptimize(diagnostico::calcular(c, kAno, 6, DiagnosticoTipoNegocio::servicos));
    }
    state.SetComplexityN(state.range(0));
}

// The shared staff cost of a year to date, the operation behind most per-client pages.
void BM_StaffCostYearToDate(benchmark::State &state)
{
    const QList<Cliente> clientes = portfolio(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        double total = 0;
        for (const Cliente &c : clientes)
            total += pessoalYTD(c, kAno, 12);
        benchmark::DoNotOptimize(total);
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_HomeFigures)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_Dashboard)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_DashboardViaSharedAggregates)
    ->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_DiagnosisMonthTable)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

BENCHMARK(BM_DiagnosisPage)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_StaffCostYearToDate)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
