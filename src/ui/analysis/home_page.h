// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/analysis/home_figures.h"
#include "core/clients/cliente.h"
#include "ui/kit/page.h"

#include <QList>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTimer;

namespace lumedra {

struct AppContext;
class DonutChart;
class KpiTile;
class LineChart;
class PipelinePyramid;

/**
 * The shell's first entry: a snapshot of the whole portfolio, recomputed every second from the
 * shell's client list. A tick changes only the widgets whose value changed, so the charts keep
 * their hover and the page its scroll position.
 */
class HomePage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomePage)

public:
    /// @p selectEntry makes the shell show one of its entries (1 dashboard, 2 clients).
    HomePage(AppContext &ctx, QList<Cliente> &clientes, AppLang lang, std::function<void(int)> selectEntry,
             QWidget *parent = nullptr);

    /// The one-second clock; tests drive tick() themselves.
    QTimer *clock() const { return m_clock; }
    /// Recomputes every figure at the context's current time.
    void tick();
    const HomeFigures &figures() const { return m_figures; }
    void themeChanged() override;

protected:
    void retranslate() override;

private:
    void render(bool force);

    AppContext &m_ctx;
    QList<Cliente> &m_clientes;
    std::function<void(int)> m_selectEntry;
    QTimer *m_clock;
    HomeFigures m_figures;
    std::optional<HomeFigures> m_shown;

    QLabel *m_titulo;
    QLabel *m_subtitulo;
    QLabel *m_data;
    QLabel *m_hora;
    QList<KpiTile *> m_tiles;
    QList<QLabel *> m_cartaoTitulos;
    QList<QLabel *> m_cartaoSubtitulos;
    PipelinePyramid *m_pipeline;
    DonutChart *m_maturidade;
    LineChart *m_tendencia;
    QLabel *m_atalhosTitulo;
    QLabel *m_atalhosTexto;
    QPushButton *m_abrirClientes;
    QPushButton *m_abrirDashboard;
    QLabel *m_dica;
};

} // namespace lumedra
