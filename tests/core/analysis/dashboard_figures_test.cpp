// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/analysis/dashboard_figures.h"

#include "analysis_builders.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace lumedra;
using namespace lumedra::testing;
using T = PressupostoTipo;

namespace {

// Checks that the dashboard's figures match the per-month and per-client aggregates, and pins the
// exact text the page shows. carteira builds three clients with a full year of lines and two staff
// each. aggAno and dashboard::calcular must then give what aggMes, aggYtd and aggYtdCliente give,
// for every filter and ranking month. The remaining tests fix number and delta formatting, the
// empty-portfolio page, alert thresholds and runway, the ranking and completeness counts that
// ignore the client filter, and the heatmap scaling and colour blend.
const QString kAll = QString::fromUtf16(kTodosClientes);

// Compares the eight stored fields of two AggMes with exact ==, not a tolerance, so any difference
// in how the year walk sums a value fails the comparison.
bool mesmo(const AggMes &a, const AggMes &b)
{
    return a.caixa == b.caixa && a.cmvmc == b.cmvmc && a.depreciacao == b.depreciacao && a.fse == b.fse
        && a.outrosGastos == b.outrosGastos && a.outrosProveitos == b.outrosProveitos
        && a.pessoal == b.pessoal && a.receita == b.receita;
}

// A staff member who joined in July of the previous year, so is present all of 2026, with a
// fixed-costs record keyed to April that changes the base and drops the vehicle. A commission, a
// bonus and attributed revenue each fall in a different single month, so the months differ and the
// code must read per-month values.
Funcionario complexo(const QString &id, int ano)
{
    Funcionario f = funcionario(id, 1234.56, ano - 1, 7);
    f.subsidioRefeicaoMensal = 7.63 * 22;
    f.temVeiculoEmpresa = true;
    f.custoVeiculoEmpresaMensal = 333.33;
    f.combustivelMensal = 120.1;
    f.seguroVidaMensal = 9.99;
    FuncionarioFixosMensais o = f.fixosBase();
    o.precoBase = 1500.07;
    o.temVeiculoEmpresa = false;
    o.outrosMensal = 17.3;
    f.fixosPorMes.insert({ano, 4}, o);
    f.comissoesPorMes.insert({ano, 2}, 250.25);
    f.premiosPorMes.insert({ano, 12}, 999.99);
    f.faturacaoAtribuidaPorMes.insert({ano, 3}, 4200);
    return f;
}

// Three clients c0..c2 whose revenue and FSE scale with k + 1, so c2 earns most. Each has the
// complex staff member "a" and a plain "b" joining June 2026 with base 900.1 + k. Client c1 skips
// May entirely, so that month record is absent rather than holding zeros.
QList<Cliente> carteira()
{
    QList<Cliente> cs;
    for (int k = 0; k < 3; ++k) {
        Cliente c;
        c.id = u"c%1"_s.arg(k);
        c.nome = u"Cliente %1"_s.arg(k);
        c.anos = {2026};
        c.pessoalPorAno[2026] = {complexo(u"a"_s, 2026), funcionario(u"b"_s, 900.1 + k, 2026, 6)};
        for (int m = 1; m <= 12; ++m) {
            if (m == 5 && k == 1)
                continue; // a missing month
            // Fractional amounts make rounding differences visible: client 0 in March gets 10000.1
            // + 3 × 0.37 = 10001.21.
            linha(c, 2026, m, T::receita, 10000.1 * (k + 1) + m * 0.37);
            linha(c, 2026, m, T::outroProveito, 50.05);
            linha(c, 2026, m, T::mercadorias, 3100.3 + m);
            linha(c, 2026, m, T::fse, 1200.45 * (k + 1));
            linha(c, 2026, m, T::depreciacao, 80);
            linha(c, 2026, m, T::outroGasto, 33.3);
            linha(c, 2026, m, T::recebimentoClientes, 9000.7);
            linha(c, 2026, m, T::pagamentoFornecedores, 2500.25);
            linha(c, 2026, m, T::dividaFornecedores, 2600.1);
            linha(c, 2026, m, T::ativoFinanceiro, 10000);
            linha(c, 2026, m, T::financiamentoSaida, 150.15);
        }
        cs << c;
    }
    return cs;
}

} // namespace

TEST(DashboardFast, YearWalkEqualsTheMonthAndClientAggregates)
{
    // The page reads every figure from one walk; it must give what the one-month and
    // one-client aggregates give, for every filter and every ranking month.
    const QList<Cliente> cs = carteira();
    // The three filters are all clients, one client, and an id that matches no client.
    for (const QString &filtro : {kAll, u"c1"_s, u"nobody"_s}) {
        const auto sel = clientesSelecionados(cs, filtro);
        // Ranking months include 0 and 5; 5 is the month c1 lacks.
        for (int n : {0, 1, 5, 7, 12}) {
            const AggAno ano = aggAno(cs, filtro, 2026, n);
            for (int m = 1; m <= 12; ++m)
                EXPECT_TRUE(mesmo(ano.meses[static_cast<size_t>(m - 1)], aggMes(sel, 2026, m))) << m;
            ASSERT_EQ(ano.ytdPorCliente.size(), cs.size()); // every client, whatever the filter
            for (qsizetype i = 0; i < cs.size(); ++i)
                EXPECT_TRUE(mesmo(ano.ytdPorCliente[i], aggYtdCliente(cs[i], 2026, n))) << n;
        }
    }
}

TEST(DashboardFast, PageFiguresComeFromTheSharedAggregates)
{
    const QList<Cliente> cs = carteira();
    const auto sel = clientesSelecionados(cs, u"c2"_s);
    // Year 2026, month 7, client c2.
    const DashboardFiguras d = dashboard::calcular(cs, {2026, 7, u"c2"_s, 1}, AppLang::pt, horaFixa());
    EXPECT_TRUE(mesmo(d.mesAtual, aggMes(sel, 2026, 7)));
    // July has a June before it, so mesAnterior is set; January in a later test leaves it empty.
    ASSERT_TRUE(d.mesAnterior);
    EXPECT_TRUE(mesmo(*d.mesAnterior, aggMes(sel, 2026, 6)));
    EXPECT_TRUE(mesmo(d.ytd, aggYtd(sel, 2026, 7)));
    // Each of the 12 points is year-to-date cash through that month, including months after the
    // selected July.
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(d.series.caixaAcumulada[static_cast<size_t>(m - 1)], aggYtd(sel, 2026, m).caixa) << m;
    // The ranking ignores the filter: three clients, EBITDA of months 1..7.
    ASSERT_EQ(d.top5.size(), 3);
    for (const DashboardTopCliente &r : d.top5) {
        // Takes the client index from the last character of "Cliente N", which works only while
        // there are fewer than ten clients.
        const qsizetype i = r.nome.back().digitValue();
        EXPECT_EQ(r.v, aggYtdCliente(cs[i], 2026, 7).ebitda()) << r.nome.toStdString();
    }
    // The standalone ranking must give the same names, values and order as the one built into the
    // page.
    const auto top = dashboard::top5Clientes(cs, 2026, 7, 1);
    ASSERT_EQ(top.size(), d.top5.size());
    for (qsizetype i = 0; i < top.size(); ++i)
        EXPECT_TRUE(top[i].nome == d.top5[i].nome && top[i].v == d.top5[i].v) << i;
}

TEST(Dashboard, Formats)
{
    // One decimal with a dot: 12.34 shows as 12.3%.
    EXPECT_EQ(dashboard::pct(12.34), u"12.3%"_s);
    // The delta is first minus second: 10 − 15 = −5, printed with the typographic minus before the
    // euro sign. A zero delta gets a plus sign.
    EXPECT_EQ(dashboard::deltaEur(10, 15), u"−€ 5.00"_s);
    EXPECT_EQ(dashboard::deltaEur(15, 15), u"+€ 0.00"_s);
    EXPECT_EQ(dashboard::deltaPct(110, 100), u"+10.0%"_s);
    EXPECT_EQ(dashboard::deltaPct(90, 100), u"−10.0%"_s);
    // Divides by the signed base: (5 − (−100)) / (−100) = −1.05, shown as −105.0%.
    EXPECT_EQ(dashboard::deltaPct(5, -100), u"−105.0%"_s);
    // A base this close to zero gives a dash instead of a huge percentage.
    EXPECT_EQ(dashboard::deltaPct(5, 0.00009), u"—"_s);
    // Day/month/year, then 24-hour time.
    EXPECT_EQ(dashboard::relogio(horaFixa()), u"05/03/2026 09:07"_s);
}

TEST(Dashboard, NoClients)
{
    const QList<Cliente> none;
    const QDateTime now = horaFixa();
    DashboardFiltro f;
    // With no clients, the start year follows now, 2026 from horaFixa.
    f.ano = dashboard::anoInicial(none, now);
    f.mes = 3;
    EXPECT_EQ(f.ano, 2026);
    const DashboardFiguras d = dashboard::calcular(none, f, AppLang::pt, now);
    EXPECT_TRUE(d.anosDisponiveis.isEmpty());
    // Eight tiles: tile 0 is the client count, tiles 2 to 6 are euro amounts, and tile 7 is the
    // portfolio, which shows a dash with no valuation.
    ASSERT_EQ(d.tiles.size(), 8);
    EXPECT_EQ(d.tiles[0].valor, u"0"_s);
    for (int i = 2; i < 7; ++i)
        EXPECT_EQ(d.tiles[i].valor, u"€ 0.00"_s) << i;
    EXPECT_EQ(d.tiles[7].valor, u"—"_s);
    EXPECT_EQ(d.tiles[7].subtitulo, u"Sem valorização atual"_s);
    // With nothing to warn about there is still exactly one alert, at level 0.
    ASSERT_EQ(d.alertas.size(), 1);
    EXPECT_EQ(d.alertas[0], (DashboardAlerta{u"Sem alertas críticos"_s,
                                             u"Os principais sinais estão estáveis para o mês selecionado."_s, 0}));
    EXPECT_TRUE(d.top5.isEmpty());
    EXPECT_EQ(d.estruturaCentro, u"—"_s);
    EXPECT_EQ(d.carteiraLinhas.last(), u"Potencial: —"_s);
    for (const auto &c : d.heatmap)
        EXPECT_EQ(c.t, 0);
}

TEST(Dashboard, JanuaryHasNoChangesAndLaterMonthsDo)
{
    QList<Cliente> cs;
    Cliente c;
    c.id = u"a"_s;
    c.nome = u"A"_s;
    c.anos = {2026};
    c.pessoalPorAno[2026] = {funcionario(u"x"_s, 1200, 2026, 6)}; // joins in June: no joining test here
    linha(c, 2026, 1, T::receita, 10000);
    linha(c, 2026, 2, T::receita, 5000);
    linha(c, 2026, 2, T::recebimentoClientes, 100);
    cs << c;

    DashboardFiltro f{2026, 1, kAll, 0};
    DashboardFiguras d = dashboard::calcular(cs, f, AppLang::pt, horaFixa());
    // The whole month's staff cost comes from the 1200 base, and the subtitles below depend on it.
    EXPECT_DOUBLE_EQ(d.mesAtual.pessoal, 1746.5);
    // January has no earlier month in the year, so no tile gets a trend.
    EXPECT_FALSE(d.mesAnterior);
    for (const auto &t : d.tiles)
        EXPECT_FALSE(t.tendencia) << t.chave.toStdString();
    EXPECT_EQ(d.tiles[2].subtitulo, u"YTD: € 10000.00"_s);
    // EBITDA 10000 − 1746.5 = 8253.50, and the margin 8253.5 / 10000 = 82.5%.
    EXPECT_EQ(d.tiles[3].subtitulo, u"YTD: € 8253.50 • Margem: 82.5%"_s);
    EXPECT_EQ(d.tiles[5].subtitulo, u"Caixa YTD: € 0.00"_s);
    EXPECT_EQ(d.tiles[6].subtitulo, u"Receita (Pessoal): € 0.00"_s);

    f.mes = 2;
    d = dashboard::calcular(cs, f, AppLang::en, horaFixa());
    // February revenue 5000 against January's 10000: −5000 and −50.0%.
    EXPECT_EQ(d.tiles[2].subtitulo, u"ΔM-1: −€ 5000.00 (−50.0%) • YTD: € 15000.00"_s);
    ASSERT_TRUE(d.tiles[2].tendencia);
    EXPECT_EQ(d.tiles[2].tendencia->texto, u"−50.0%"_s);
    EXPECT_FALSE(d.tiles[2].tendencia->up);
    EXPECT_EQ(d.tiles[2].tendencia->tooltip, u"Revenue vs previous month"_s);
    // February EBITDA 5000 − 1746.5 = 3253.5 and YTD 8253.5 + 3253.5 = 11507. The margin is the
    // month's, 3253.5 / 5000 = 65.1%. The change is −5000 / 8253.5 = −60.6%.
    EXPECT_EQ(d.tiles[3].subtitulo,
              u"YTD: € 11507.00 • Margin: 65.1%\nΔM-1: −€ 5000.00 (−60.6%)"_s);
    // Cash goes from 0 to 100, so the percentage has a zero base and shows a dash.
    EXPECT_EQ(d.tiles[5].subtitulo, u"ΔM-1: +€ 100.00 (—) • Cash YTD: € 100.00"_s);
    EXPECT_EQ(d.tiles[6].subtitulo, u"ΔM-1: +€ 0.00 • Employee revenue: € 0.00"_s);
    // A zero change still counts as up.
    EXPECT_TRUE(d.tiles[6].tendencia->up);
    EXPECT_EQ(d.tiles[2].sparkline.size(), 12);
}

TEST(Dashboard, AlertsTable)
{
    std::array<AggMes, 12> meses{};
    const auto titulos = [](const QList<DashboardAlerta> &a) {
        QStringList t;
        for (const auto &x : a)
            t << x.title + u'/' + QString::number(x.level);
        return t;
    };
    // Revenue 0: no margin and no weight alert even with costs.
    EXPECT_EQ(titulos(dashboard::alerts(0, 0, 5000, 0, 0, meses, 3, AppLang::pt)),
              QStringList{u"Sem alertas críticos/0"_s});
    // Here the third argument is read against revenue 1000. Margin 4.9 gives level 2 and 5 gives
    // level 1 (next case), while 10 gives nothing. Payroll 401 (40.1%) gives level 2, 301 gives
    // level 1 and 300 gives nothing.
    EXPECT_EQ(titulos(dashboard::alerts(1000, 4.9, 401, 0, 0, meses, 3, AppLang::pt)),
              (QStringList{u"Margem EBITDA baixa/2"_s, u"Peso do pessoal elevado/2"_s}));
    // A negative fourth argument adds the negative-cashflow alert.
    EXPECT_EQ(titulos(dashboard::alerts(1000, 5, 301, -1, 0, meses, 3, AppLang::en)),
              (QStringList{u"EBITDA margin needs improvement/1"_s, u"Payroll weight above ideal/1"_s,
                           u"Negative cashflow/1"_s}));
    EXPECT_EQ(titulos(dashboard::alerts(1000, 10, 300, 0, 0, meses, 3, AppLang::pt)),
              QStringList{u"Sem alertas críticos/0"_s});

    // Runway over months max(M − 2, 1)..M of the month records.
    meses[0].caixa = -100;
    meses[1].caixa = -200;
    meses[2].caixa = -300;
    // Burn is the average over months 1..3, (100 + 200 + 300) / 3 = 200.
    auto a = dashboard::alerts(0, 0, 0, 0, 590, meses, 3, AppLang::pt); // 590 / 200
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a[0].title, u"Runway curto"_s);
    EXPECT_EQ(a[0].detail, u"Estimativa: ~3.0 meses. Prioridade: tesouraria."_s); // 2.95
    // 1000 / 200 = 5 months gets a different detail text.
    a = dashboard::alerts(0, 0, 0, 0, 1000, meses, 3, AppLang::en);
    EXPECT_EQ(a[0].detail, u"Estimate: ~5.0 months. Build a cash plan."_s);
    // 1200 / 200 = 6 months leaves only the level-0 entry.
    EXPECT_EQ(dashboard::alerts(0, 0, 0, 0, 1200, meses, 3, AppLang::pt)[0].level, 0);
    // With M = 1 the window is month 1 alone, so burn is 100 and 1 / 100 is well below a month.
    EXPECT_EQ(dashboard::alerts(0, 0, 0, 0, 1, meses, 1, AppLang::pt)[0].title, u"Runway curto"_s);
}

TEST(Dashboard, RankingAndCompletenessIgnoreTheFilter)
{
    QList<Cliente> cs = carteira();
    Cliente vazio;
    vazio.id = u"v"_s;
    vazio.nome = u"Só vista"_s;
    vazio.anos = {2025};
    pressupostosMes(vazio, 2026, 4); // an empty month left behind by another page
    CarteiraDigitalAno w;
    w.valorAtualEur = 1500;
    AcaoPosicao acao;
    acao.quantidade = 10;
    acao.precoCompra = 100;
    acao.precoVendaEstimado = 130;
    w.acoes << acao;
    CryptoPosicao btc;
    btc.quantidade = 0.5;
    btc.precoCompra = 1000;
    w.cripto << btc;
    vazio.carteiraPorAno[2026] = w;
    cs << vazio;

    // The filter selects only the view-only client "v".
    DashboardFiltro f{2026, 6, u"v"_s, 1};
    const DashboardFiguras d = dashboard::calcular(cs, f, AppLang::pt, horaFixa());
    // vazio lists only 2025 in anos, so 2026 is counted for three clients. Its empty April record
    // still counts it among clients with assumptions.
    EXPECT_EQ(d.completude.clientes, 4);
    EXPECT_EQ(d.completude.comAno, 3);
    EXPECT_EQ(d.completude.comPessoal, 3);
    EXPECT_EQ(d.completude.comPressupostos, 4);
    EXPECT_EQ(d.completude.comCarteira, 1);
    // The ranking keeps all four clients despite the filter. The leader's bar is 1, and vazio
    // ranks last with 0.
    ASSERT_EQ(d.top5.size(), 4);
    EXPECT_EQ(d.top5[0].nome, u"Cliente 2"_s);
    EXPECT_EQ(d.top5[0].barra, 1);
    EXPECT_EQ(d.top5.last().nome, u"Só vista"_s);
    EXPECT_EQ(d.top5.last().v, 0);
    EXPECT_EQ(d.topTitulo, u"EBITDA YTD"_s);
    // The tiles follow the filter: the chosen client has no lines and no staff.
    EXPECT_EQ(d.tiles[0].subtitulo, u"Filtro ativo"_s);
    EXPECT_EQ(d.tiles[0].valor, u"4"_s);
    EXPECT_EQ(d.tiles[1].valor, u"0"_s);
    EXPECT_EQ(d.tiles[2].valor, u"€ 0.00"_s);
    EXPECT_EQ(d.tiles[7].valor, u"€ 1500.00"_s);
    // Invested is 10 × 100 + 0.5 × 1000 = 1500, and P/L is 1500 − 1500 = 0.
    EXPECT_EQ(d.tiles[7].subtitulo, u"Investido: € 1500.00 • P/L: € 0.00"_s);
    EXPECT_EQ(d.carteiraLinhas,
              (QStringList{u"Cripto: 1"_s, u"Ações: 1"_s, u"Investido: € 1500.00"_s, u"Potencial: € 1300.00"_s}));
    // The segments are crypto 0.5 × 1000 = 500 and shares 10 × 100 = 1000.
    EXPECT_EQ(d.carteiraSegmentos[0].valor, 500);
    EXPECT_EQ(d.carteiraSegmentos[1].valor, 1000);
}

TEST(Dashboard, SeriesHeatmapAndCostStructure)
{
    const QList<Cliente> cs = carteira();
    DashboardFiltro f{2026, 6, kAll, 0};
    const DashboardFiguras d = dashboard::calcular(cs, f, AppLang::en, horaFixa());
    const auto sel = clientesSelecionados(cs, kAll);
    for (int m = 1; m <= 12; ++m) {
        const AggMes ytd = aggYtd(sel, 2026, m);
        EXPECT_EQ(d.series.caixaAcumulada[static_cast<size_t>(m - 1)], ytd.caixa);
    }
    EXPECT_TRUE(mesmo(d.ytd, aggYtd(sel, 2026, 6)));
    EXPECT_TRUE(mesmo(*d.mesAnterior, aggMes(sel, 2026, 5)));
    // Three clients with two staff each.
    EXPECT_EQ(d.funcionarios, 6);
    EXPECT_EQ(d.estruturaCustos.size(), 4);
    EXPECT_EQ(d.estruturaCustos[0].label, u"COGS"_s);
    // The fourth slice groups other costs with depreciation.
    EXPECT_DOUBLE_EQ(d.estruturaCustos[3].valor, d.mesAtual.outrosGastos + d.mesAtual.depreciacao);

    double mn = 1e300, mx = -1e300;
    for (double v : d.series.ebitda) {
        mn = std::min(mn, v);
        mx = std::max(mx, v);
    }
    for (int i = 0; i < 12; ++i) {
        // Min-max scaling: the lowest EBITDA month gets 0 and the highest gets 1.
        EXPECT_DOUBLE_EQ(d.heatmap[i].t, (d.series.ebitda[i] - mn) / (mx - mn));
        // Month labels are zero-padded, "01" to "12".
        EXPECT_EQ(d.heatmap[i].mes, QString::number(i + 1).rightJustified(2, u'0'));
    }
    std::array<double, 12> flat{};
    flat.fill(5);
    for (const auto &c : dashboard::heatmap(flat))
        EXPECT_EQ(c.t, 0); // a range below 0.0001 becomes 1
    const Rgb red{200, 40, 40}, green{40, 180, 80};
    EXPECT_EQ(dashboard::heatmapCor(0, red, green), red);
    EXPECT_EQ(dashboard::heatmapCor(1, red, green), green);
    // Linear blend at 0.5: (200 + 40) / 2 = 120, (40 + 180) / 2 = 110, (40 + 80) / 2 = 60.
    EXPECT_EQ(dashboard::heatmapCor(0.5, red, green), (Rgb{120, 110, 60}));
    // A light background asks for dark text.
    EXPECT_TRUE(dashboard::heatmapTextoEscuro({255, 255, 255}));
    EXPECT_FALSE(dashboard::heatmapTextoEscuro({0, 0, 0}));
    EXPECT_DOUBLE_EQ(dashboard::heatmapOpacidade(true), 0.85);
}
