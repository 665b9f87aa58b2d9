// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// One run of one aggregation figure over the benchmark portfolio, for counting instructions
// with callgrind where timings are too noisy (a shared, loaded machine):
//
//   valgrind --tool=callgrind --toggle-collect='*medir*' --callgrind-out-file=/dev/null build/bench/count_aggregation dashboard 1000
//
// The "Collected" line is the instruction count of the figure alone (the portfolio is built
// outside medir). Figures: home, dashboard, shared, diagnosis-table, diagnosis-page, staff-ytd.
#include "core/analysis/agregacao.h"
#include "core/analysis/dashboard_figures.h"
#include "core/analysis/diagnostico.h"
#include "core/analysis/home_figures.h"
#include "portfolio.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

using namespace lumedra;
using namespace lumedra::bench;

namespace {

// Not inlined, so that callgrind can switch counting on and off at its boundaries.
[[gnu::noinline]] double medir(std::string_view figura, QList<Cliente> &clientes)
{
    const QString todos = QString::fromUtf16(kTodosClientes);
    double sink = 0;
    if (figura == "home") {
        sink += homeFigures(clientes, agora(), AppLang::pt).custoMes;
    } else if (figura == "dashboard") {
        sink += dashboard::calcular(clientes, DashboardFiltro{kAno, 6, todos, 0}, AppLang::pt, agora()).ytd.caixa;
    } else if (figura == "shared") {
        const auto sel = clientesSelecionados(clientes, todos);
        for (int m = 1; m <= 12; ++m)
            sink += aggMes(sel, kAno, m).ebitda() + aggYtd(sel, kAno, m).caixa;
        for (const Cliente &c : clientes)
            sink += aggYtdCliente(c, kAno, 6).receita;
    } else if (figura == "diagnosis-table") {
        for (Cliente &c : clientes)
            sink += diagnostico::tabelaMeses(c, kAno, 12).last().caixa;
    } else if (figura == "diagnosis-page") {
        for (Cliente &c : clientes)
            sink += diagnostico::calcular(c, kAno, 6, DiagnosticoTipoNegocio::servicos).fig.caixa;
    } else if (figura == "staff-ytd") {
        for (const Cliente &c : clientes)
            sink += pessoalYTD(c, kAno, 12);
    } else {
        std::fprintf(stderr, "unknown figure\n");
        std::exit(2);
    }
    return sink;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: count_aggregation FIGURE CLIENTS\n");
        return 2;
    }
    QList<Cliente> clientes = portfolio(std::atoi(argv[2]));
    std::printf("%a\n", medir(argv[1], clientes));
    return 0;
}
