// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/clients/cliente.h"
#include "core/common/app_lang.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace lumedra {

/// One key-figure tile of the home page.
struct HomeTile
{
    QString titulo;
    QString valor;
    QString legenda;
    bool valorNegativo = false; ///< the value is drawn in the error colour
};

/// A labelled count (pipeline stage or donut segment).
struct HomeContagem
{
    QString label;
    int count = 0;
};

/// Colour role of a data-maturity segment, in segment order.
enum class HomeDonutCor { outlineVariant, primary, secondary, tertiary };

struct HomeDonutSegmento
{
    QString label;
    int count = 0;
    HomeDonutCor cor = HomeDonutCor::outlineVariant;
};

/// A chart card's title and subtitle.
struct HomeCartao
{
    QString titulo;
    QString subtitulo;
};

/// Everything the home page shows that is computed from the client list.
struct HomeFigures
{
    int ano = 0;  ///< reference year Y: the latest year found in any client's data, else now's year
    int mes = 1;  ///< reference month: now's month
    QString data; ///< "2026-03-07"
    QString hora; ///< "14:05:09"

    double receitaMes = 0; ///< staff-attributed revenue of (Y, month)
    double custoMes = 0;   ///< staff cost of (Y, month)
    double resultadoMes = 0;

    QList<HomeTile> tiles; ///< Clients, Employees, Assumptions, This month result

    HomeCartao pipelineCartao;
    QList<HomeContagem> pipeline; ///< Clients, With year, With staff, With assumptions

    HomeCartao maturidadeCartao;
    QList<HomeDonutSegmento> maturidade; ///< No year, Year created, With staff, Complete
    QString maturidadeLegenda;            ///< the donut's caption
    int maturidadeCentro = 0;             ///< the donut's centre value (number of clients)

    HomeCartao tendenciaCartao;
    QList<double> tendencia; ///< twelve monthly results of Y
    QString tendenciaIntervalo; ///< range label
    QString tendenciaInicio;    ///< "Jan"
    QString tendenciaFim;       ///< "Dez" / "Dec"
};

/// The home figures of @p clientes at @p now.
HomeFigures homeFigures(const QList<Cliente> &clientes, const QDateTime &now, AppLang lang);

/// Key-figure grid: columns for @p width (4, 3, 2 or 1) and the tile width-to-height ratio.
int homeGridColumns(int width);
double homeTileAspect(int columns);

} // namespace lumedra
