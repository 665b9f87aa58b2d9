// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "ui/kit/page.h"
#include "core/clients/cliente.h"
#include "core/simulators/future_planner_prefill.h"

#include <QColor>
#include <QList>
#include <QPixmap>

class QGridLayout;
class QLabel;

namespace lumedra {

struct AppContext;
class Card;
class PageHost;
class TopBar;

/// One tile of the hub: its number, title, description and what it opens.
struct HubTile {
    int number;
    const char16_t *titlePt;
    const char16_t *titleEn;
    const char16_t *descriptionPt;
    const char16_t *descriptionEn;
};

/// The eleven tiles, in order.
const QList<HubTile> &hubTiles();

/**
 * The launch pad of one client and year: the fill-in-first advice and eleven tiles (340 × 120,
 * wrapping, 12 apart), each opening its page over the hub.
 */
class ClienteHubPage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClienteHubPage)

public:
    /// The client is held by @p clienteId in @p clientes (the shell's list), never by address.
    ClienteHubPage(AppContext &ctx, QList<Cliente> &clientes, QString clienteId, int year, AppLang lang,
                   PageHost &host, QWidget *parent = nullptr);

    int year() const { return m_year; }
    const QString &clienteId() const { return m_clienteId; }
    /// The client now, or null when the list no longer holds it.
    Cliente *cliente() const { return findCliente(m_clientes, m_clienteId); }
    /// Opens the page of tile @p number (1 to 11).
    void openTile(int number);
    /// Opens the future planner, filled from a diagnosis action when @p prefill is set.
    void openPlanner(std::optional<FuturePlannerPrefill> prefill);
    void themeChanged() override;

protected:
    void retranslate() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reflow();

    AppContext &m_ctx;
    QList<Cliente> &m_clientes;
    QString m_clienteId;
    int m_year;
    PageHost &m_host;
    TopBar *m_bar;
    QLabel *m_adviceTitle;
    QLabel *m_adviceSteps;
    QLabel *m_adviceNote;
    QWidget *m_tilesHost;
    QGridLayout *m_grid;
    QList<Card *> m_tiles;
    QList<QLabel *> m_tileTitles;
    QList<QLabel *> m_tileInfos;
    QList<QLabel *> m_tileIcons;
    QLabel *m_adviceIcon = nullptr;
    int m_columns = 0;
};

} // namespace lumedra
