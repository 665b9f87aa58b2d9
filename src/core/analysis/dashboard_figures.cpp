// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/analysis/dashboard_figures.h"

#include "core/common/number_format.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace lumedra::dashboard {

// Takes a value already in percent units and only formats it with one decimal, so a caller must
// multiply a ratio by 100 first.
QString pct(double x)
{
    return formatFixed(x, 1) + u'%';
}

// Signed money difference a − b. Zero counts as a gain and gets "+". The magnitude is formatted on
// its own, so the sign is always the prepended one; for example, a = 95, b = 100 gives d = −5,
// printed as the minus sign followed by fmtEurPrefixed(5).
QString deltaEur(double a, double b)
{
    const double d = a - b;
    return (d >= 0 ? u"+"_s : u"−"_s) + fmtEurPrefixed(std::fabs(d));
}

// Relative change of a against base b, in percent with one decimal. For example, a = 110, b = 100
// gives d = 10 / 100 × 100 = 10, shown as "+10.0%". The sign follows the base: a = −50, b = −100
// gives (50) / (−100) × 100 = −50.
QString deltaPct(double a, double b)
{
    // A base this close to zero has no usable ratio, so a dash is returned instead of dividing.
    if (std::fabs(b) < 0.0001)
        return u"—"_s;
    const double d = (a - b) / b * 100;
    return (d >= 0 ? u"+"_s : u"−"_s) + formatFixed(std::fabs(d), 1) + u'%';
}

QString relogio(const QDateTime &t)
{
    // Fixed day/month/year and 24-hour pattern, the same whatever the language setting.
    return t.toString(u"dd/MM/yyyy HH:mm"_s);
}

int anoInicial(const QList<Cliente> &clientes, const QDateTime &now)
{
    const QList<int> anos = anosDisponiveis(clientes);
    // Uses the last entry that anosDisponiveis returns. When no client has any year, it falls back
    // to the calendar year of now.
    return anos.isEmpty() ? now.date().year() : anos.last();
}

namespace {

bool selecionado(const Cliente &c, const QString &filtro)
{
    // The all-clients value matches every client. Any other filter needs an exact id match, so an
    // unknown id selects nobody.
    return filtro == QStringView(kTodosClientes) || c.id == filtro;
}

double metrica(const AggMes &a, int m)
{
    // Selector 1 picks EBITDA and 2 picks cash. Every other value, including 0 and out-of-range
    // numbers, falls through to revenue.
    switch (m) {
    case 1: return a.ebitda();
    case 2: return a.caixa;
    default: return a.receita;
    }
}

// ytd[i] is read for clientes[i], so ytd must have at least as many entries as clientes, in the
// same order.
QList<DashboardTopCliente> top5(const QList<Cliente> &clientes, const QList<AggMes> &ytd, int m)
{
    // Ranked as (value, position) pairs; only the five kept get a row with the client's name.
    struct Valor
    {
        double v;
        qsizetype i;
    };
    std::vector<Valor> valores;
    valores.reserve(static_cast<size_t>(clientes.size()));
    for (qsizetype i = 0; i < clientes.size(); ++i)
        valores.push_back({metrica(ytd[i], m), i});
    // Ranks by magnitude, so a large loss outranks a small profit. The stable sort keeps list
    // order between equal magnitudes.
    std::stable_sort(valores.begin(), valores.end(),
                     [](const Valor &a, const Valor &b) { return std::fabs(a.v) > std::fabs(b.v); });
    QList<DashboardTopCliente> rows;
    // At most five rows; fewer clients give fewer rows, and no clients give an empty list.
    for (size_t k = 0; k < valores.size() && k < 5; ++k)
        rows.append({clientes[valores[k].i].nome, valores[k].v, 0, {}});
    // Bars are scaled to the largest kept magnitude: values 200, −100 and 50 give barra 1, 0.5 and
    // 0.25. If every value is about zero, the scale becomes 1, so the bars stay 0 rather than
    // dividing by zero.
    double maior = 0;
    for (const auto &r : rows)
        maior = std::max(maior, std::fabs(r.v));
    if (maior <= 0.0001)
        maior = 1;
    for (auto &r : rows) {
        r.barra = std::fabs(r.v) / maior;
        r.valor = fmtEurPrefixed(r.v);
    }
    return rows;
}

} // namespace

// Only selected clients with a wallet for ano contribute. The invested amount is quantity ×
// purchase price per position, summed and also split by kind.
DashboardCarteira walletAgg(const QList<Cliente> &clientes, const QString &filtro, int ano)
{
    DashboardCarteira w;
    for (const Cliente &c : clientes) {
        if (!selecionado(c, filtro))
            continue;
        const CarteiraDigitalAno *cart = c.carteiraPorAno.value(ano);
        if (!cart)
            continue;
        // These are position counts per wallet, not distinct assets.
        w.numAcoes += static_cast<int>(cart->acoes.size());
        w.numCripto += static_cast<int>(cart->cripto.size());
        for (const AcaoPosicao &p : cart->acoes) {
            const double inv = p.quantidade * p.precoCompra;
            w.investido += inv;
            w.investidoAcoes += inv;
            // Only positions with an estimated sale price add to potencial, so it is a partial sum
            // when some positions lack an estimate.
            if (p.precoVendaEstimado)
                w.potencial += p.quantidade * *p.precoVendaEstimado;
        }
        for (const CryptoPosicao &p : cart->cripto) {
            const double inv = p.quantidade * p.precoCompra;
            w.investido += inv;
            w.investidoCripto += inv;
            if (p.precoVendaEstimado)
                w.potencial += p.quantidade * *p.precoVendaEstimado;
        }
        // value_or(0) starts the sum at the first wallet that has a valuation; wallets without one
        // leave valorAtual untouched.
        if (cart->valorAtualEur)
            w.valorAtual = w.valorAtual.value_or(0.0) + *cart->valorAtualEur;
    }
    // lucro exists exactly when valorAtual does. It subtracts all invested money, including
    // positions in wallets that had no valuation. calcular dereferences lucro on the strength of
    // this pairing.
    if (w.valorAtual)
        w.lucro = *w.valorAtual - w.investido;
    return w;
}

DashboardCompletude completude(const QList<Cliente> &clientes, int ano)
{
    DashboardCompletude k;
    // Ignores the client filter, and the counters are independent, so one client can raise several
    // of them.
    for (const Cliente &c : clientes) {
        ++k.clientes;
        const QList<Funcionario> *staff = c.pessoalPorAno.value(ano);
        const bool comPessoal = staff && !staff->isEmpty();
        // Non-empty staff alone is enough to count the year, even when the year is not in c.anos.
        if (c.anos.contains(ano) || comPessoal)
            ++k.comAno;
        if (comPessoal)
            ++k.comPessoal;
        // Empty month lists left behind by other pages still count: the year's map exists.
        if (const PressupostosMeses *meses = c.pressupostosPorAnoMes.value(ano); meses && !meses->isEmpty())
            ++k.comPressupostos;
        // A wallet counts with any crypto or stock position, or with just a current valuation and
        // no positions.
        if (const CarteiraDigitalAno *cart = c.carteiraPorAno.value(ano);
            cart && (!cart->cripto.isEmpty() || !cart->acoes.isEmpty() || cart->valorAtualEur))
            ++k.comCarteira;
    }
    return k;
}

QList<DashboardAlerta> alerts(double r, double margem, double pessoal, double caixaMes, double caixaYtd,
                               const std::array<AggMes, 12> &meses, int mes, AppLang lang)
{
    QList<DashboardAlerta> a;
    // With no revenue the margin is 0 and would always trip the low-margin alert, so these checks
    // need non-zero revenue.
    if (std::fabs(r) > 0.0001) {
        if (margem < 5)
            a.append({_t(lang, u"Margem EBITDA baixa"_s, u"Low EBITDA margin"_s),
                      _t(lang, u"Abaixo de 5% no mês. Rever preços, CMVMC e FSE."_s,
                         u"Below 5% this month. Review pricing, COGS and OPEX."_s),
                      2});
        else if (margem < 10)
            a.append({_t(lang, u"Margem EBITDA a melhorar"_s, u"EBITDA margin needs improvement"_s),
                      _t(lang, u"Entre 5% e 10%. Identificar cortes rápidos e ganhos de preço."_s,
                         u"Between 5% and 10%. Find quick savings and price gains."_s),
                      1});
    }
    // Payroll as a percent of revenue: 35 against 100 gives 35, which raises a level-1 alert. Zero
    // revenue yields 0 and no payroll alert.
    const double peso = std::fabs(r) < 0.0001 ? 0.0 : pessoal / r * 100;
    if (peso > 40)
        a.append({_t(lang, u"Peso do pessoal elevado"_s, u"High payroll weight"_s),
                  _t(lang, u"Pessoal > 40% da receita. Ajustar pricing, produtividade ou estrutura."_s,
                     u"Payroll > 40% of revenue. Improve pricing, productivity or structure."_s),
                  2});
    else if (peso > 30)
        a.append({_t(lang, u"Peso do pessoal acima do ideal"_s, u"Payroll weight above ideal"_s),
                  _t(lang, u"Pessoal > 30% da receita. Monitorizar e otimizar."_s,
                     u"Payroll > 30% of revenue. Monitor and optimize."_s),
                  1});
    if (caixaMes < 0)
        a.append({_t(lang, u"Cashflow negativo"_s, u"Negative cashflow"_s),
                  _t(lang, u"O mês fechou com cashflow negativo. Reforçar cobranças e rever pagamentos."_s,
                     u"Month ended with negative cashflow. Improve collections and review payments."_s),
                  1});

    double soma = 0;
    int n = 0;
    // Averages cash over up to three months ending at mes. mes = 1 uses January only, 2 uses
    // January and February, and 5 uses March to May. A mes below 1 runs no iterations, so the
    // average is 0 and no runway alert is raised.
    for (int i = std::max(mes - 2, 1); i <= mes; ++i, ++n)
        soma += meses[static_cast<size_t>(i - 1)].caixa;
    const double media = n > 0 ? soma / n : 0.0;
    // Runway is only estimated when the recent average is a burn and the year-to-date cash is
    // positive.
    if (media < -0.0001 && caixaYtd > 0.0001) {
        // For example, 10000 of year-to-date cash against an average of −4000 gives 2.5 months, a
        // critical alert. 20000 gives 5, an attention alert. Six months or more gives no alert.
        const double runway = caixaYtd / -media;
        const QString meses1 = formatFixed(runway, 1);
        if (runway < 3)
            a.append({_t(lang, u"Runway curto"_s, u"Short runway"_s),
                      _t(lang, u"Estimativa: ~%1 meses. Prioridade: tesouraria."_s,
                         u"Estimate: ~%1 months. Priority: cash management."_s)
                          .arg(meses1),
                      2});
        else if (runway < 6)
            a.append({_t(lang, u"Runway a monitorizar"_s, u"Runway to monitor"_s),
                      _t(lang, u"Estimativa: ~%1 meses. Criar plano de caixa."_s,
                         u"Estimate: ~%1 months. Build a cash plan."_s)
                          .arg(meses1),
                      1});
    }
    // A level-0 entry is added when nothing fired, so the list is never empty.
    if (a.isEmpty())
        a.append({_t(lang, u"Sem alertas críticos"_s, u"No critical alerts"_s),
                  _t(lang, u"Os principais sinais estão estáveis para o mês selecionado."_s,
                     u"Key signals look stable for the selected month."_s),
                  0});
    return a;
}

QList<DashboardTopCliente> top5Clientes(const QList<Cliente> &clientes, int ano, int mes, int m)
{
    // Runs a full aggregation with the all-clients value, so the ranking ignores any filter. The
    // metric is passed unclamped, and unknown values rank by revenue.
    return top5(clientes, aggAno(clientes, QString::fromUtf16(kTodosClientes), ano, mes).ytdPorCliente, m);
}

QList<DashboardHeatCell> heatmap(const std::array<double, 12> &ebitda)
{
    // The fixed twelve-element array guarantees min and max exist.
    const auto [mn, mx] = std::minmax_element(ebitda.begin(), ebitda.end());
    double range = *mx - *mn;
    // A flat year makes range 1, so every cell gets t = 0. Otherwise t = (v − min) / range: with
    // min −2000 and max 8000, a month at 3000 gives 0.5.
    if (std::fabs(range) < 0.0001)
        range = 1;
    QList<DashboardHeatCell> cells;
    for (size_t i = 0; i < 12; ++i) {
        // Cell labels are the month number padded to two digits.
        cells.append({QString::number(i + 1).rightJustified(2, u'0'), ebitda[i], fmtEurPrefixed(ebitda[i]),
                      std::clamp((ebitda[i] - *mn) / range, 0.0, 1.0)});
    }
    return cells;
}

Rgb heatmapCor(double t, Rgb a, Rgb b)
{
    // Linear per channel with rounding. For example, t = 0.5 between channels 200 and 0 gives 100.
    // t is not clamped here, so a value outside 0..1 would extrapolate; heatmap already clamps it.
    const auto lerp = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b)};
}

double heatmapOpacidade(bool temaEscuro)
{
    return temaEscuro ? 0.85 : 0.95;
}

bool heatmapTextoEscuro(Rgb cor)
{
    // Relative luminance (sRGB); the threshold is where black and white contrast equally.
    const auto lin = [](int c) {
        const double s = c / 255.0;
        // The standard sRGB transfer that turns a channel into linear light.
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    const double l = 0.2126 * lin(cor.r) + 0.7152 * lin(cor.g) + 0.0722 * lin(cor.b);
    // For example, mid grey 128 gives s ≈ 0.502, linear ≈ 0.216, and (0.266)² ≈ 0.071, below 0.15,
    // so white text. Pure white gives 1.05² and dark text.
    return (l + 0.05) * (l + 0.05) > 0.15;
}

DashboardFiguras calcular(const QList<Cliente> &clientes, const DashboardFiltro &filtro, AppLang lang,
                          const QDateTime &now)
{
    DashboardFiguras d;
    d.ano = filtro.ano;
    // Clamping keeps every meses[mes − 1] and meses[mes − 2] index below in range; ano is not
    // checked.
    d.mes = std::clamp(filtro.mes, 1, 12);
    d.anosDisponiveis = anosDisponiveis(clientes);
    d.relogio = relogio(now);
    const int ano = d.ano;
    const int mes = d.mes;
    const auto t = [lang](const QString &pt, const QString &en) { return _t(lang, pt, en); };

    // One walk gives the month records of the filter and every client's year to date (ranking).
    const AggAno dados = aggAno(clientes, filtro.cliente, ano, mes);
    const std::array<AggMes, 12> &meses = dados.meses;
    AggMes acum;
    // The series cover all twelve months whatever mes is. Only d.ytd stops at the selected month,
    // as a snapshot of the running sum.
    for (size_t i = 0; i < 12; ++i) {
        const AggMes &a = meses[i];
        acum += a;
        d.series.receita[i] = a.receita;
        d.series.ebitda[i] = a.ebitda();
        d.series.lucro[i] = a.lucro();
        d.series.caixa[i] = a.caixa;
        d.series.pessoal[i] = a.pessoal;
        d.series.caixaAcumulada[i] = acum.caixa;
        if (static_cast<int>(i) + 1 == mes)
            d.ytd = acum;
    }
    const AggMes &m = meses[static_cast<size_t>(mes - 1)];
    d.mesAtual = m;
    // January has no previous month, which removes every chip and every "ΔM-1" text below.
    if (mes > 1)
        d.mesAnterior = meses[static_cast<size_t>(mes - 2)];

    const YearMonth ym{ano, mes};
    // Staff count and attributed revenue follow the client filter, unlike completude and the
    // client-count tile.
    for (const Cliente &c : clientes) {
        if (!selecionado(c, filtro.cliente))
            continue;
        if (const QList<Funcionario> *staff = c.pessoalPorAno.value(ano)) {
            d.funcionarios += static_cast<int>(staff->size());
            for (const Funcionario &f : *staff)
                d.receitaFuncionarios += f.faturacao(ym);
        }
    }
    d.margemEbitdaPct = std::fabs(m.receita) < 0.0001 ? 0.0 : m.ebitda() / m.receita * 100;
    // Sums the signed cost components and floors the result at 0.
    d.custosMes = std::max(0.0, m.cmvmc + m.fse + m.pessoal + m.outrosGastos + m.depreciacao);

    const std::optional<AggMes> &p = d.mesAnterior;
    const auto toList = [](const std::array<double, 12> &a) { return QList<double>(a.begin(), a.end()); };
    // Leaves the parenthesis open. Most callers append ")" themselves, either alone or followed by
    // " • " and the year-to-date text.
    const auto delta = [](double a, double b) -> QString { return deltaEur(a, b) + u" ("_s + deltaPct(a, b); };
    // Equality counts as up. The text comes from deltaPct, so a previous value near zero shows a
    // dash.
    const auto chip = [&](double a, double b, const QString &tip) -> std::optional<DashboardTendencia> {
        if (!p)
            return std::nullopt;
        return DashboardTendencia{deltaPct(a, b), a >= b, tip};
    };

    // The count is every registered client whatever the filter; only the subtitle reflects the
    // filter.
    d.tiles << DashboardTile{u"clientes"_s, t(u"Clientes"_s, u"Clients"_s), QString::number(clientes.size()),
                             filtro.cliente == QStringView(kTodosClientes)
                                 ? t(u"Total registados"_s, u"Total registered"_s)
                                 : t(u"Filtro ativo"_s, u"Filter active"_s),
                             std::nullopt, {}};
    d.tiles << DashboardTile{u"funcionarios"_s, t(u"Funcionários"_s, u"Employees"_s),
                             QString::number(d.funcionarios), t(u"Ano "_s, u"Year "_s) + QString::number(ano),
                             std::nullopt, {}};
    {
        // The 0 is only a placeholder. Without a previous month the chip is empty and the delta
        // text is dropped, so it is never shown.
        const double pv = p ? p->receita : 0.0;
        const QString ytd = u"YTD: "_s + fmtEurPrefixed(d.ytd.receita);
        d.tiles << DashboardTile{u"receita"_s, t(u"Receita"_s, u"Revenue"_s), fmtEurPrefixed(m.receita),
                                 p ? u"ΔM-1: "_s + delta(m.receita, pv) + u") • "_s + ytd : ytd,
                                 chip(m.receita, pv, t(u"Receita vs mês anterior"_s, u"Revenue vs previous month"_s)),
                                 toList(d.series.receita)};
    }
    {
        const double pv = p ? p->ebitda() : 0.0;
        QString sub = u"YTD: "_s + fmtEurPrefixed(d.ytd.ebitda()) + t(u" • Margem: "_s, u" • Margin: "_s)
            + pct(d.margemEbitdaPct);
        if (p)
            sub += u"\nΔM-1: "_s + delta(m.ebitda(), pv) + u')';
        d.tiles << DashboardTile{u"ebitda"_s, u"EBITDA"_s, fmtEurPrefixed(m.ebitda()), sub,
                                 chip(m.ebitda(), pv, t(u"EBITDA vs mês anterior"_s, u"EBITDA vs previous month"_s)),
                                 toList(d.series.ebitda)};
    }
    {
        const double pv = p ? p->lucro() : 0.0;
        const QString ytd = u"YTD: "_s + fmtEurPrefixed(d.ytd.lucro());
        d.tiles << DashboardTile{u"lucro"_s, t(u"Lucro (aprox.)"_s, u"Profit (approx.)"_s), fmtEurPrefixed(m.lucro()),
                                 p ? u"ΔM-1: "_s + delta(m.lucro(), pv) + u") • "_s + ytd : ytd,
                                 chip(m.lucro(), pv, t(u"Lucro vs mês anterior"_s, u"Profit vs previous month"_s)),
                                 toList(d.series.lucro)};
    }
    {
        const double pv = p ? p->caixa : 0.0;
        const QString ytd = t(u"Caixa YTD: "_s, u"Cash YTD: "_s) + fmtEurPrefixed(d.ytd.caixa);
        d.tiles << DashboardTile{u"cashflow"_s, u"Cashflow"_s, fmtEurPrefixed(m.caixa),
                                 p ? u"ΔM-1: "_s + delta(m.caixa, pv) + u") • "_s + ytd : ytd,
                                 chip(m.caixa, pv, t(u"Caixa vs mês anterior"_s, u"Cash vs previous month"_s)),
                                 toList(d.series.caixa)};
    }
    {
        const double pv = p ? p->pessoal : 0.0;
        const QString fat = t(u"Receita (Pessoal): "_s, u"Employee revenue: "_s) + fmtEurPrefixed(d.receitaFuncionarios);
        // The payroll subtitle shows only the money change, with no percentage, while its chip
        // still shows the percent change.
        d.tiles << DashboardTile{u"pessoal"_s, t(u"Pessoal"_s, u"Payroll"_s), fmtEurPrefixed(m.pessoal),
                                 p ? u"ΔM-1: "_s + deltaEur(m.pessoal, pv) + u" • "_s + fat : fat,
                                 chip(m.pessoal, pv,
                                      t(u"Custo de pessoal vs mês anterior"_s, u"Staff cost vs previous month"_s)),
                                 toList(d.series.pessoal)};
    }

    d.carteira = walletAgg(clientes, filtro.cliente, ano);
    const DashboardCarteira &w = d.carteira;
    // lucro is dereferenced only when valorAtual is set, which walletAgg guarantees.
    d.tiles << DashboardTile{u"carteira"_s, t(u"Carteira Digital"_s, u"Digital Wallet"_s),
                             w.valorAtual ? fmtEurPrefixed(*w.valorAtual) : u"—"_s,
                             w.valorAtual ? t(u"Investido: "_s, u"Invested: "_s) + fmtEurPrefixed(w.investido) + u" • P/L: "_s
                                                + fmtEurPrefixed(*w.lucro)
                                          : t(u"Sem valorização atual"_s, u"No current valuation"_s),
                             std::nullopt, {}};

    // Donut segments use magnitudes. "Other" combines outrosGastos and depreciacao before taking
    // the magnitude, so they can offset: 300 and −100 give 200.
    d.estruturaCustos = {{t(u"CMVMC"_s, u"COGS"_s), std::fabs(m.cmvmc)},
                         {t(u"FSE"_s, u"OPEX"_s), std::fabs(m.fse)},
                         {t(u"Pessoal"_s, u"Payroll"_s), std::fabs(m.pessoal)},
                         {t(u"Outros"_s, u"Other"_s), std::fabs(m.outrosGastos + m.depreciacao)}};
    // custosMes is floored at 0, so a dash replaces a zero total.
    d.estruturaCentro = d.custosMes > 0 ? fmtEurPrefixed(d.custosMes) : u"—"_s;

    d.completude = completude(clientes, ano);
    d.alertas = alerts(m.receita, d.margemEbitdaPct, m.pessoal, m.caixa, d.ytd.caixa, meses, mes, lang);

    // Clamped once so the title and the ranking use the same metric.
    const int met = std::clamp(filtro.metrica, 0, 2);
    d.topTitulo = met == 0 ? t(u"Receita YTD"_s, u"Revenue YTD"_s)
        : met == 1         ? u"EBITDA YTD"_s
                           : t(u"Caixa YTD"_s, u"Cash YTD"_s);
    // Reuses the per-client figures of the single aggregation instead of aggregating again as
    // top5Clientes does.
    d.top5 = top5(clientes, dados.ytdPorCliente, met);
    d.heatmap = heatmap(d.series.ebitda);

    d.carteiraLinhas = {t(u"Cripto: "_s, u"Crypto: "_s) + QString::number(w.numCripto),
                        t(u"Ações: "_s, u"Stocks: "_s) + QString::number(w.numAcoes),
                        t(u"Investido: "_s, u"Invested: "_s) + fmtEurPrefixed(w.investido),
                        t(u"Potencial: "_s, u"Potential: "_s) + (w.potencial > 0 ? fmtEurPrefixed(w.potencial) : u"—"_s)};
    d.carteiraSegmentos = {{t(u"Cripto"_s, u"Crypto"_s), w.investidoCripto},
                           {t(u"Ações"_s, u"Stocks"_s), w.investidoAcoes}};
    d.carteiraCentro = fmtEurPrefixed(w.investido);
    return d;
}

} // namespace lumedra::dashboard
