// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "cli/cmd_analysis_args.h"
#include "core/analysis/dashboard_figures.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace lumedra::cli {

namespace {

// Maps an empty optional to JSON null, so a figure that could not be computed is shown as missing
// rather than as zero.
Json orNull(const std::optional<double> &x)
{
    return x ? Json(*x) : Json(nullptr);
}

// Copies the twelve values into a JSON array in the same order, so every series in the output
// always has exactly twelve entries.
Json series(const std::array<double, 12> &values)
{
    Json a = Json::array();
    for (double v : values)
        a.push_back(v);
    return a;
}

// A money tile: the month, the previous month (none in January) and the year to date.
Json moneyTile(const DashboardFiguras &d, double (*figure)(const AggMes &))
{
    // figure is a plain function pointer: the lambdas passed in capture nothing, so they convert
    // to it. The same extractor is applied to the current month, the previous month and the
    // year-to-date aggregate, which keeps the three numbers of a tile comparable.
    Json t = Json::object();
    t["value"] = figure(d.mesAtual);
    t["previousMonth"] = d.mesAnterior ? Json(figure(*d.mesAnterior)) : Json(nullptr);
    t["ytd"] = figure(d.ytd);
    return t;
}

// Keeps the rows in the order they are given, so the ranking order is whatever order top5Clientes
// returns.
Json ranking(const QList<DashboardTopCliente> &rows)
{
    Json a = Json::array();
    for (const DashboardTopCliente &r : rows)
        a.push_back({{"name", toStd(r.nome)}, {"value", r.v}});
    return a;
}

} // namespace

// Exit codes follow one pattern: 2 for bad arguments or language, 1 for an unreadable export, an
// unknown client or a year with no data, and 0 once the JSON is written.
int runDashboard(const QStringList &args, CliIo &io)
{
    const QString cmd = u"dashboard"_s;
    AnalysisArgsRules rules;
    // The client is optional here. Without --client, the filter falls back to kTodosClientes and
    // the figures cover the whole export.
    rules.clientRequired = false;
    const auto a = parseAnalysisArgs(args, {u"--lang"_s}, cmd, io.err, rules);
    if (!a)
        return 2;
    const auto lang = appLangFromCode(a->lang);
    if (!lang) {
        io.err << "lumedra-cli dashboard: --lang must be pt or en, got \"" << a->lang << "\"\n";
        return 2;
    }
    const std::optional<AccountExport> exported = loadExport(*a, cmd, io.err);
    if (!exported)
        return 1;
    const QList<Cliente> &clientes = exported->clientes;
    const QString filtro = a->clientId.isEmpty() ? QString::fromUtf16(kTodosClientes) : a->clientId;
    const QList<const Cliente *> sel = clientesSelecionados(clientes, filtro);
    // This check only runs when a client was named. With no client named, an empty selection is
    // caught by the no-data check below instead.
    if (!a->clientId.isEmpty() && sel.isEmpty()) {
        io.err << "lumedra-cli dashboard: no client with id \"" << a->clientId << "\" in " << a->file << '\n';
        return 1;
    }
    // std::none_of returns true for an empty range, so an export with no clients also ends here
    // with exit 1.
    if (std::none_of(sel.begin(), sel.end(), [&](const Cliente *c) { return yearHasData(*c, a->year); })) {
        io.err << "lumedra-cli dashboard: no data for " << a->year << " (no staff, assumption lines or wallet";
        if (!a->clientId.isEmpty())
            io.err << " of client \"" << a->clientId << '"';
        io.err << ")\n";
        return 1;
    }

    const DashboardFiltro f{a->year, a->month, filtro, 0};
    const DashboardFiguras d = dashboard::calcular(clientes, f, *lang, a->now);

    Json out = Json::object();
    out["year"] = d.ano;
    out["month"] = d.mes;
    out["client"] = toStd(filtro);
    out["lang"] = toStd(appLangCode(*lang));
    Json tiles = Json::object();
    // Counts every client in the export, not only the selected ones. A single-client run still
    // reports the total.
    tiles["clients"] = {{"value", clientes.size()}};
    tiles["employees"] = {{"value", d.funcionarios}};
    tiles["revenue"] = moneyTile(d, [](const AggMes &m) { return m.receita; });
    tiles["ebitda"] = moneyTile(d, [](const AggMes &m) { return m.ebitda(); });
    tiles["profit"] = moneyTile(d, [](const AggMes &m) { return m.lucro(); });
    tiles["cashflow"] = moneyTile(d, [](const AggMes &m) { return m.caixa; });
    tiles["payroll"] = moneyTile(d, [](const AggMes &m) { return m.pessoal; });
    // Added after moneyTile has built the payroll object, so the payroll tile carries four fields
    // while the other money tiles carry three.
    tiles["payroll"]["employeeRevenue"] = d.receitaFuncionarios;
    tiles["wallet"] = {{"value", orNull(d.carteira.valorAtual)},
                       {"invested", d.carteira.investido},
                       {"profitLoss", orNull(d.carteira.lucro)}};
    out["tiles"] = tiles;
    out["ebitdaMarginPct"] = d.margemEbitdaPct;
    out["series"] = {{"revenue", series(d.series.receita)},     {"ebitda", series(d.series.ebitda)},
                     {"profit", series(d.series.lucro)},        {"cash", series(d.series.caixa)},
                     {"staff", series(d.series.pessoal)},       {"cumulativeCash", series(d.series.caixaAcumulada)}};
    // The cost breakdown uses the current month only. "other" adds depreciation to the other
    // expenses, while "total" is taken as computed (d.custosMes) rather than summed from these
    // four lines.
    const AggMes &m = d.mesAtual;
    out["costStructure"] = {{"cmvmc", m.cmvmc},
                            {"fse", m.fse},
                            {"payroll", m.pessoal},
                            {"other", m.outrosGastos + m.depreciacao},
                            {"total", d.custosMes}};
    out["completeness"] = {{"clients", d.completude.clientes},
                           {"withYear", d.completude.comAno},
                           {"withStaff", d.completude.comPessoal},
                           {"withAssumptions", d.completude.comPressupostos},
                           {"withWallet", d.completude.comCarteira}};
    Json alerts = Json::array();
    for (const DashboardAlerta &al : d.alertas)
        alerts.push_back({{"level", al.level}, {"title", toStd(al.title)}, {"detail", toStd(al.detail)}});
    out["alerts"] = alerts;
    // All three rankings are computed over the whole export, whatever the client filter. The three
    // calls differ only in their last argument, which is paired here with revenue, EBITDA and
    // cash.
    out["rankings"] = {{"revenue", ranking(dashboard::top5Clientes(clientes, d.ano, d.mes, 0))},
                       {"ebitda", ranking(dashboard::top5Clientes(clientes, d.ano, d.mes, 1))},
                       {"cash", ranking(dashboard::top5Clientes(clientes, d.ano, d.mes, 2))}};
    const DashboardCarteira &w = d.carteira;
    out["wallet"] = {{"stockPositions", w.numAcoes},
                     {"cryptoPositions", w.numCripto},
                     {"invested", w.investido},
                     {"investedStocks", w.investidoAcoes},
                     {"investedCrypto", w.investidoCripto},
                     {"potential", w.potencial},
                     {"currentValue", orNull(w.valorAtual)},
                     {"profitLoss", orNull(w.lucro)}};
    // The output is pretty-printed with two-space indentation and ends with a newline.
    io.out << QString::fromUtf8(dumpJson(out, 2)) << '\n';
    return 0;
}

} // namespace lumedra::cli
