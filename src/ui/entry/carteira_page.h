// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/clients/cliente.h"
#include "core/entry/carteira_cotacoes.h"
#include "ui/kit/page.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <memory>

class QLabel;
class QProgressBar;
class QTabBar;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace lumedra {

struct AppContext;
class CarteiraSaveCycle;
class FloatingButton;
class PageHost;
class PosicaoCard;
class QuoteClient;
class TopBar;

/**
 * One client's digital wallet for a year: a tab of coins and a tab of stocks, each position with
 * its current price, profit or loss, tax estimate, sentiment and indicators. While open it asks
 * the quote services for prices at once and every 60 seconds, values the wallet in euros and
 * writes that value into every month of the year's assumptions as the automatic wallet line.
 * Changes are saved 700 ms later, and at once when the page closes.
 */
class CarteiraPage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CarteiraPage)

public:
    static constexpr int kRefreshMs = 60000;

    CarteiraPage(AppContext &ctx, QList<Cliente> &clientes, QString clienteId, int ano, AppLang lang, PageHost &host,
                 QWidget *parent = nullptr);
    ~CarteiraPage() override;

    Cliente *cliente() const;
    CarteiraSaveCycle *cycle() const { return m_cycle; }
    const CotacoesCarteira &cotacoes() const { return m_cotacoes; }
    /// The 60-second refresh (tests shorten it).
    QTimer *refreshTimer() const { return m_refreshTimer; }
    /// 0 coins, 1 stocks.
    int tab() const;
    void setTab(int tab);

    /// The price refresh: nothing while one runs, or (unforced) within 24 s of the last one.
    QCoro::Task<> refreshQuotes(bool force);

Q_SIGNALS:
    /// A refresh ended (prices, value and automatic lines are up to date).
    void quotesRefreshed();

protected:
    void retranslate() override;

private:
    CarteiraDigitalAno *carteira() const;
    void rebuild();
    void updateRefreshButton();
    void changed();
    QCoro::Task<> startLoad();
    QCoro::Task<> saveNow();
    QCoro::Task<> addPosicao();
    QCoro::Task<> editPosicao(QString id);
    QCoro::Task<> deletePosicao(QString id);

    AppContext &m_ctx;
    QList<Cliente> &m_clientes;
    QString m_clienteId;
    int m_ano;
    PageHost &m_host;
    CarteiraSaveCycle *m_cycle;
    std::shared_ptr<QuoteClient> m_quotes;
    CotacoesCarteira m_cotacoes;
    QTimer *m_refreshTimer;

    TopBar *m_bar;
    QToolButton *m_saveButton;
    QToolButton *m_refreshButton;
    QProgressBar *m_refreshProgress;
    QTabBar *m_tabs;
    QLabel *m_vazio;
    QWidget *m_listHost;
    QVBoxLayout *m_list;
    QList<PosicaoCard *> m_cards;
    FloatingButton *m_addButton;
};

} // namespace lumedra
