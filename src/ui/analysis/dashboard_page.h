// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/analysis/dashboard_figures.h"
#include "core/clients/cliente.h"
#include "ui/kit/page.h"

#include <QList>

#include <optional>

class QComboBox;
class QLabel;
class QTimer;
class QVariantAnimation;

namespace lumedra {

struct AppContext;
class Card;
class ChoiceChip;
class ChoiceChipGroup;
class DashboardAlertsWidget;
class DashboardHeatmapWidget;
class DashboardRankingWidget;
class DashboardTileWidget;
class DonutChart;
class LineChart;
class PipelinePyramid;
class TileGrid;

/**
 * The cross-client dashboard: eight headline tiles, the month's cost structure, the data
 * pipeline, alerts, the top five, the EBITDA heatmap, three trend charts and the wallet, for a
 * year and month and for all clients or one. Every second it recomputes all figures and
 * changes only the widgets whose value changed; pickers, hover and scroll position stay.
 */
class DashboardPage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DashboardPage)

public:
    DashboardPage(AppContext &ctx, QList<Cliente> &clientes, AppLang lang, QWidget *parent = nullptr);

    QTimer *clock() const { return m_clock; }
    /// Recomputes every figure and updates what changed.
    void tick();
    const DashboardFiltro &filtro() const { return m_filtro; }
    const DashboardFiguras &figuras() const { return m_figuras; }
    void themeChanged() override;

protected:
    void retranslate() override;

private:
    void filterChanged(bool animate);
    void syncPickers();
    void render(bool force);
    Card *panel(const QString &objectName, QLabel **title, QLabel **subtitle);

    AppContext &m_ctx;
    QList<Cliente> &m_clientes;
    QTimer *m_clock;
    DashboardFiltro m_filtro;
    DashboardFiguras m_figuras;
    std::optional<DashboardFiguras> m_shown;
    bool m_tendencias = true;
    bool m_carteira = true;
    QList<QPair<QString, QString>> m_clientesNoPicker;
    QList<int> m_anosNoPicker;

    QLabel *m_titulo;
    QLabel *m_subtitulo;
    QLabel *m_relogio;
    QLabel *m_clienteLabel;
    QComboBox *m_cliente;
    QLabel *m_anoLabel;
    QComboBox *m_ano;
    QLabel *m_mesLabel;
    QComboBox *m_mes;
    ChoiceChip *m_tendenciaChip;
    ChoiceChip *m_carteiraChip;
    QLabel *m_kpiTitulo;
    QWidget *m_kpiHost;
    TileGrid *m_kpis;
    QList<DashboardTileWidget *> m_tiles;
    QVariantAnimation *m_entrada;
    QLabel *m_visTitulo;
    QList<QLabel *> m_panelTitulos;
    QList<QLabel *> m_panelSubtitulos;
    DonutChart *m_custos;
    PipelinePyramid *m_pipeline;
    DashboardAlertsWidget *m_alertas;
    ChoiceChipGroup *m_metrica;
    QLabel *m_topTitulo;
    DashboardRankingWidget *m_top;
    QLabel *m_heatLabel;
    DashboardHeatmapWidget *m_heatmap;
    TileGrid *m_tendenciasGrid;
    QList<LineChart *> m_linhas;
    Card *m_carteiraCard;
    QList<QLabel *> m_carteiraLinhas;
    DonutChart *m_carteiraDonut;
};

} // namespace lumedra
