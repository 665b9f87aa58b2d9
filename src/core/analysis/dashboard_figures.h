// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/analysis/agregacao.h"
#include "core/clients/cliente.h"
#include "core/common/app_lang.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace lumedra {

/// What the dashboard is asked for.
struct DashboardFiltro
{
    int ano = 0;
    int mes = 1;                                    ///< 1..12
    QString cliente = QString::fromUtf16(kTodosClientes); ///< "__ALL__" or a client id
    int metrica = 0;                                ///< ranking: 0 revenue, 1 EBITDA, 2 cash
};

/// The chip beside a tile's value: a month-on-month change.
struct DashboardTendencia
{
    QString texto;   ///< the percentage change, "—" without a base
    bool up = true;  ///< month ≥ previous
    QString tooltip;
};

/// One of the eight headline tiles, as shown.
struct DashboardTile
{
    QString chave; ///< stable key for the page (icon, objectName)
    QString titulo;
    QString valor;
    QString subtitulo; ///< may hold a line feed (the EBITDA tile)
    std::optional<DashboardTendencia> tendencia;
    QList<double> sparkline; ///< twelve values, or empty
};

/// The selected clients' wallets of the year.
struct DashboardCarteira
{
    int numAcoes = 0;
    int numCripto = 0;
    double investido = 0;
    double investidoAcoes = 0;
    double investidoCripto = 0;
    double potencial = 0;
    std::optional<double> valorAtual;
    std::optional<double> lucro;
};

/// Data-completeness counts over every client, whatever the filter.
struct DashboardCompletude
{
    int clientes = 0;
    int comAno = 0;
    int comPessoal = 0;
    int comPressupostos = 0;
    int comCarteira = 0;
};

struct DashboardAlerta
{
    QString title;
    QString detail;
    int level = 0; ///< 0 ok, 1 attention, 2 critical
    friend bool operator==(const DashboardAlerta &, const DashboardAlerta &) = default;
};

struct DashboardTopCliente
{
    QString nome;
    double v = 0;
    double barra = 0;  ///< |v| over the largest |v| of the five
    QString valor;     ///< money
};

/// The twelve months of the year (index 0 is January).
struct DashboardSeries
{
    std::array<double, 12> receita{};
    std::array<double, 12> ebitda{};
    std::array<double, 12> lucro{};
    std::array<double, 12> caixa{};
    std::array<double, 12> pessoal{};
    std::array<double, 12> caixaAcumulada{}; ///< caixa of the year to date
};

/// One cell of the EBITDA heatmap: t runs from red (0) to green (1).
struct DashboardHeatCell
{
    QString mes; ///< "01".."12"
    double valor = 0;
    QString valorTexto;
    double t = 0;
};

struct Rgb
{
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};

/// A donut segment: absolute value and label (the page picks the colour by position).
struct DashboardSegmento
{
    QString label;
    double valor = 0;
};

/// Everything the dashboard shows, computed in one go.
struct DashboardFiguras
{
    int ano = 0;
    int mes = 1;
    QList<int> anosDisponiveis;
    QString relogio;

    AggMes mesAtual;
    std::optional<AggMes> mesAnterior; ///< none in January
    AggMes ytd;
    int funcionarios = 0;
    double receitaFuncionarios = 0;    ///< attributed revenue of the month
    double margemEbitdaPct = 0;
    double custosMes = 0;

    QList<DashboardTile> tiles; ///< eight
    QList<DashboardSegmento> estruturaCustos; ///< COGS, OPEX, payroll, other
    QString estruturaCentro;                  ///< month costs, or "—"
    DashboardCompletude completude;
    QList<DashboardAlerta> alertas;
    QString topTitulo;
    QList<DashboardTopCliente> top5;
    QList<DashboardHeatCell> heatmap;
    DashboardSeries series;
    DashboardCarteira carteira;
    QStringList carteiraLinhas; ///< crypto count, stock count, invested, potential
    QList<DashboardSegmento> carteiraSegmentos; ///< crypto, stocks
    QString carteiraCentro;
};

namespace dashboard {

// The page's own formats.
QString pct(double x);                 ///< "12.5%"
QString deltaEur(double a, double b);  ///< "+€ 5.00" / "−€ 5.00" (U+2212)
QString deltaPct(double a, double b);  ///< "+12.5%" / "−3.0%"; "—" when |b| < 0.0001
QString relogio(const QDateTime &t);    ///< "05/03/2026 09:07"

/// The largest year of anosDisponiveis, or the year of @p now when there is none.
int anoInicial(const QList<Cliente> &clientes, const QDateTime &now);

DashboardCarteira walletAgg(const QList<Cliente> &clientes, const QString &filtro, int ano);
DashboardCompletude completude(const QList<Cliente> &clientes, int ano);

/// Heuristic alerts from the month's revenue, margin, staff cost, cash flow and the YTD cash.
QList<DashboardAlerta> alerts(double receitaMes, double margemEbitdaPct, double pessoalMes,
                               double caixaMes, double caixaYtd, const std::array<AggMes, 12> &meses,
                               int mes, AppLang lang);

/// The five clients with the largest |metric| over the year to date, whatever the filter.
QList<DashboardTopCliente> top5Clientes(const QList<Cliente> &clientes, int ano, int mes, int metrica);

/// The heatmap cells of twelve EBITDA values.
QList<DashboardHeatCell> heatmap(const std::array<double, 12> &ebitda);
/// The cell colour: @p vermelho blended linearly to @p verde at t.
Rgb heatmapCor(double t, Rgb vermelho, Rgb verde);
/// 0.85 on a dark theme, 0.95 on a light one.
double heatmapOpacidade(bool temaEscuro);
/// True when black text contrasts better than white with @p cor.
bool heatmapTextoEscuro(Rgb cor);

/// Every figure of the page.
DashboardFiguras calcular(const QList<Cliente> &clientes, const DashboardFiltro &filtro, AppLang lang,
                          const QDateTime &now);

} // namespace dashboard

} // namespace lumedra
