// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/entry/carteira_page.h"

#include "core/entry/carteira_rules.h"
#include "storage/backend.h"
#include "storage/quote_client.h"
#include "storage/year_save_cycle.h"
#include "ui/desktop/desktop_services.h"
#include "ui/entry/floating_button.h"
#include "ui/entry/save_now.h"
#include "ui/entry/posicao_card.h"
#include "ui/entry/posicao_dialog.h"
#include "ui/entry/simbolo_picker.h"
#include "ui/kit/after_paint.h"
#include "ui/kit/dialog_await.h"
#include "ui/kit/page_frame.h"
#include "ui/kit/top_bar.h"
#include "ui/shell/app_context.h"
#include "ui/shell/page_host.h"

#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace lumedra {

namespace {

// Numbers are written in their shortest round-trip form, for example 2.0 as "2" and 0.1 as "0.1".
// A missing exchange or estimated sale price leaves its field empty.
PosicaoForm formDe(const AcaoPosicao &p)
{
    PosicaoForm f;
    f.simbolo = p.ticker;
    f.bolsa = p.bolsa.value_or(QString());
    f.quantidade = QString::number(p.quantidade, 'g', QLocale::FloatingPointShortest);
    f.precoCompra = QString::number(p.precoCompra, 'g', QLocale::FloatingPointShortest);
    f.precoVenda = p.precoVendaEstimado ? QString::number(*p.precoVendaEstimado, 'g', QLocale::FloatingPointShortest)
                                        : QString();
    f.dataUltimoTrade = p.dataUltimoTrade;
    f.dataVendaFutura = p.dataVendaFutura;
    f.sentimento = p.sentimento;
    f.indicadores = indicadoresTextos(p.indicadores);
    return f;
}

// Crypto positions have no exchange, so bolsa keeps the form's default.
PosicaoForm formDe(const CryptoPosicao &p)
{
    PosicaoForm f;
    f.simbolo = p.simbolo;
    f.quantidade = QString::number(p.quantidade, 'g', QLocale::FloatingPointShortest);
    f.precoCompra = QString::number(p.precoCompra, 'g', QLocale::FloatingPointShortest);
    f.precoVenda = p.precoVendaEstimado ? QString::number(*p.precoVendaEstimado, 'g', QLocale::FloatingPointShortest)
                                        : QString();
    f.dataUltimoTrade = p.dataUltimoTrade;
    f.dataVendaFutura = p.dataVendaFutura;
    f.sentimento = p.sentimento;
    f.indicadores = indicadoresTextos(p.indicadores);
    return f;
}

} // namespace

CarteiraPage::CarteiraPage(AppContext &ctx, QList<Cliente> &clientes, QString clienteId, int ano, AppLang lang,
                           PageHost &host, QWidget *parent)
    : Page(lang, ctx.theme, parent)
    , m_ctx(ctx)
    , m_clientes(clientes)
    , m_clienteId(std::move(clienteId))
    , m_ano(ano)
    , m_host(host)
    , m_cycle(new CarteiraSaveCycle(*ctx.backend, clientes, m_clienteId, ano, this))
    , m_quotes(std::make_shared<QuoteClient>(ctx.config.cryptoQuoteHost, ctx.config.stockQuoteHost, ctx.quoteTimeout))
    , m_refreshTimer(new QTimer(this))
{
    setObjectName(u"carteiraPage"_s);
    setProperty("surface", true);
    setAttribute(Qt::WA_StyledBackground);
    // The save cycle gets the context's clock only when one is set; otherwise it keeps its own.
    if (ctx.clock)
        m_cycle->setClock(ctx.clock);
    // The year's wallet exists from the moment the page opens.
    if (Cliente *c = cliente())
        c->carteiraPorAno[m_ano];

    m_bar = new TopBar(ctx.theme, this);
    m_bar->setBackVisible(true);
    connect(m_bar, &TopBar::backRequested, this, [this] { m_host.closePage(this); });
    m_refreshProgress = new QProgressBar(m_bar);
    m_refreshProgress->setObjectName(u"refreshProgress"_s);
    // A range of 0 to 0 shows a busy indicator with no percentage.
    m_refreshProgress->setRange(0, 0);
    m_refreshProgress->setFixedSize(40, 4);
    m_refreshProgress->setTextVisible(false);
    m_refreshProgress->hide();
    m_bar->addTrailing(m_refreshProgress);
    m_refreshButton = m_bar->addIconAction(IconName::refresh, QString(), u"refreshPricesButton"_s);
    connect(m_refreshButton, &QToolButton::clicked, this, [this] { refreshQuotes(true); });
    m_saveButton = m_bar->addIconAction(IconName::save, QString(), u"carteiraSaveButton"_s);
    connect(m_saveButton, &QToolButton::clicked, this, [this] { saveNow(); });

    const PageFrame frame = addBarAndScroll(this, m_bar);
    frame.scroll->setObjectName(u"carteiraScroll"_s);
    QWidget *canvas = frame.canvas;
    auto *layout = new QVBoxLayout(canvas);
    layout->setContentsMargins(24, 12, 24, 96);
    layout->setSpacing(12);
    m_tabs = new QTabBar(canvas);
    m_tabs->setObjectName(u"carteiraTabs"_s);
    // Tab 0 is crypto and tab 1 is stocks. Both labels are set in retranslate.
    m_tabs->addTab(QString());
    m_tabs->addTab(QString());
    m_tabs->setExpanding(false);
    // A tab change retranslates, which also switches the add button's text and rebuilds the list
    // for the new tab.
    connect(m_tabs, &QTabBar::currentChanged, this, [this] {
        retranslate();
    });
    layout->addWidget(m_tabs);
    m_vazio = new QLabel(canvas);
    m_vazio->setObjectName(u"carteiraVazioLabel"_s);
    m_vazio->setProperty("role", u"muted"_s);
    m_vazio->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_vazio);
    m_listHost = new QWidget(canvas);
    m_list = new QVBoxLayout(m_listHost);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(10);
    layout->addWidget(m_listHost);
    layout->addStretch(1);

    m_addButton = new FloatingButton(this);
    m_addButton->setObjectName(u"addPosicaoButton"_s);
    connect(m_addButton, &QPushButton::clicked, this, [this] { addPosicao(); });

    m_refreshTimer->setObjectName(u"quoteRefreshTimer"_s);
    // The timer is only configured here. It starts in startLoad, after the stored positions are
    // loaded.
    m_refreshTimer->setInterval(kRefreshMs);
    connect(m_refreshTimer, &QTimer::timeout, this, [this] { refreshQuotes(false); });
    connect(m_cycle, &YearSaveCycle::loaded, this, &CarteiraPage::rebuild);

    retranslate();
    // Deferred to the event loop so the constructor finishes before loading begins.
    QTimer::singleShot(0, this, [this] { startLoad(); });
}

CarteiraPage::~CarteiraPage()
{
    // The timer is stopped first, so no timed refresh starts while the page is being torn down.
    m_refreshTimer->stop();
    m_cycle->close();
}

Cliente *CarteiraPage::cliente() const
{
    return findCliente(m_clientes, m_clienteId);
}

CarteiraDigitalAno *CarteiraPage::carteira() const
{
    Cliente *c = cliente();
    // The year's wallet is created on demand. Null only when the client can no longer be found.
    return c ? &c->carteiraPorAno[m_ano] : nullptr;
}

int CarteiraPage::tab() const
{
    return m_tabs->currentIndex();
}

void CarteiraPage::setTab(int tab)
{
    m_tabs->setCurrentIndex(tab);
}

// Every change to positions goes through here, so each edit schedules a save and redraws the list.
void CarteiraPage::changed()
{
    m_cycle->scheduleSave();
    rebuild();
}

QCoro::Task<> CarteiraPage::startLoad()
{
    // Each await can outlive the page, so the guard is checked after each one before members are
    // used.
    QPointer<CarteiraPage> self(this);
    co_await afterNextPaint(this, 300ms);
    if (!self)
        co_return;
    co_await m_cycle->load();
    if (!self)
        co_return;
    // Priced after the load, so that the first valuation sees the stored positions.
    m_refreshTimer->start();
    co_await refreshQuotes(true);
}

// Manual requests and the load pass force=true; the timer passes false. podeAtualizar decides
// whether this round may run.
QCoro::Task<> CarteiraPage::refreshQuotes(bool force)
{
    QPointer<CarteiraPage> self(this);
    if (!m_cotacoes.podeAtualizar(m_ctx.now(), force))
        co_return;
    const CarteiraDigitalAno *w = carteira();
    if (!w)
        co_return;
    // Marks the round as running, which disables the button and shows the busy bar until the round
    // ends.
    m_cotacoes.refreshing = true;
    updateRefreshButton();
    const QStringList coins = simbolosCripto(*w);
    const QStringList tickers = tickersAcoes(*w);
    // Held here too: the page may close while the requests run.
    const std::shared_ptr<QuoteClient> quotes = m_quotes;
    CotacoesLidas lidas;
    try {
        lidas = co_await quotes->fetchAll(coins, tickers);
    } catch (const std::exception &) {
        // A failed round leaves every previous price; it is not shown.
    }
    if (!self)
        co_return;
    // After a failed fetch, lidas is still default-constructed and is applied as is.
    m_cotacoes.aplicar(lidas);
    if (Cliente *c = cliente())
        concluirAtualizacao(*c, m_ano, m_cotacoes, m_ctx.now());
    m_cotacoes.refreshing = false;
    rebuild();
    Q_EMIT quotesRefreshed();
}

void CarteiraPage::updateRefreshButton()
{
    // The tooltip describes when prices were last updated.
    m_refreshButton->setToolTip(textoAtualizacao(m_cotacoes.ultimaAtualizacao, lang()));
    m_refreshButton->setEnabled(!m_cotacoes.refreshing);
    m_refreshProgress->setVisible(m_cotacoes.refreshing);
}

// Sets every translatable text, then rebuilds the list, so the cards' button labels change with
// the language.
void CarteiraPage::retranslate()
{
    const Cliente *c = cliente();
    m_bar->setTitle(
        u"%1 • %2 • %3"_s.arg(c ? c->nome : QString()).arg(m_ano).arg(_t(u"Carteira Digital"_s, u"Wallet"_s)));
    m_bar->setBackToolTip(_t(u"Voltar"_s, u"Back"_s));
    m_saveButton->setToolTip(_t(u"Guardar agora"_s, u"Save now"_s));
    m_tabs->setTabText(0, _t(u"Cripto"_s, u"Crypto"_s));
    m_tabs->setTabText(1, _t(u"Ações"_s, u"Stocks"_s));
    m_addButton->setText(u"+  "_s + (tab() == 0 ? _t(u"Adicionar cripto"_s, u"Add crypto"_s)
                                                 : _t(u"Adicionar ação"_s, u"Add stock"_s)));
    rebuild();
}

// ids and vistas are built in step, one entry per position of the current tab. The last loop
// relies on this to index vistas by card.
void CarteiraPage::rebuild()
{
    updateRefreshButton();
    const CarteiraDigitalAno *w = carteira();
    const bool acoes = tab() == 1;
    QList<std::pair<QString, SentimentoMercado>> ids;
    QList<PosicaoCardVista> vistas;
    const QDateTime now = m_ctx.now();
    if (w) {
        if (acoes) {
            for (const AcaoPosicao &p : w->acoes) {
                ids.append({p.id, p.sentimento});
                vistas << posicaoCardVista(p, m_cotacoes.precoEur(p), now, lang());
            }
        } else {
            for (const CryptoPosicao &p : w->cripto) {
                ids.append({p.id, p.sentimento});
                vistas << posicaoCardVista(p, m_cotacoes.precoEur(p), now, lang());
            }
        }
    }
    m_vazio->setText(acoes ? _t(u"Sem ações registadas."_s, u"No stocks added."_s)
                           : _t(u"Sem cripto registada."_s, u"No crypto added."_s));
    m_vazio->setVisible(vistas.isEmpty());

    // Cards are kept while the list keeps its positions, so that their fold survives a refresh.
    bool same = m_cards.size() == ids.size() && m_listHost->property("acoes").toBool() == acoes;
    for (int i = 0; same && i < ids.size(); ++i)
        same = m_cards[i]->id() == ids[i].first && m_cards[i]->property("sentimento").toInt() == int(ids[i].second);
    if (!same) {
        takeOutWidgetsLater(m_list);
        m_cards.clear();
        for (const auto &[id, sentimento] : ids) {
            auto *card = new PosicaoCard(id, sentimento, theme(), m_listHost);
            card->setProperty("sentimento", int(sentimento));
            connect(card, &PosicaoCard::editRequested, this, [this](const QString &pid) { editPosicao(pid); });
            connect(card, &PosicaoCard::deleteRequested, this, [this](const QString &pid) { deletePosicao(pid); });
            m_list->addWidget(card);
            m_cards << card;
        }
        m_listHost->setProperty("acoes", acoes);
    }
    // m_cards now has one card per entry of ids, and therefore of vistas, so vistas[i] is in
    // range.
    for (int i = 0; i < m_cards.size(); ++i)
        m_cards[i]->setVista(vistas[i], _t(u"Editar"_s, u"Edit"_s), _t(u"Eliminar"_s, u"Delete"_s));
}

QCoro::Task<> CarteiraPage::saveNow()
{
    co_await saveCloudYearNow(this, m_cycle, m_ctx);
}

// The tab is read once, before any await. A cancelled picker or a blank symbol ends the task with
// nothing added.
QCoro::Task<> CarteiraPage::addPosicao()
{
    QPointer<CarteiraPage> self(this);
    const bool acao = tab() == 1;
    const std::optional<QString> simbolo =
        co_await pickSimbolo(this, acao ? u"ticker"_s : _t(u"moeda"_s, u"coin"_s),
                             acao ? sugestoesAcoes() : sugestoesCripto(), lang());
    if (!self || !simbolo || simbolo->trimmed().isEmpty())
        co_return;
    const QDateTime now = m_ctx.now();
    const AppLang l = lang();
    // The preview callback captures base, now and l by value, so the tax text is worked out from
    // the form alone without touching the wallet.
    PosicaoDialog *dialog = nullptr;
    if (acao) {
        const AcaoPosicao base = novaAcao(*simbolo, m_ano, now);
        dialog = new PosicaoDialog(true, _t(u"Adicionar ação"_s, u"Add stock"_s), formDe(base), m_ano, l, theme(),
                                   [base, now, l](const PosicaoForm &f) {
                                       return impostoFormTexto(acaoDoFormulario(base, f, now), now, l);
                                   },
                                   this);
    } else {
        const CryptoPosicao base = novaCripto(*simbolo, m_ano, now);
        dialog = new PosicaoDialog(false, _t(u"Adicionar cripto"_s, u"Add crypto"_s), formDe(base), m_ano, l, theme(),
                                   [base, now, l](const PosicaoForm &f) {
                                       return impostoFormTexto(criptoDoFormulario(base, f, now), now, l);
                                   },
                                   this);
    }
    // The form is read before deleteLater. The wallet is looked up again because the client list
    // may have changed while the dialog was open.
    QPointer<QDialog> guard(dialog);
    const int result = co_await openAndAwait(dialog);
    if (!self || !guard)
        co_return;
    const PosicaoForm form = dialog->form();
    guard->deleteLater();
    CarteiraDigitalAno *w = carteira();
    if (result != QDialog::Accepted || !w)
        co_return;
    // The stored position starts from a new novaAcao or novaCripto result, not from base. It takes
    // the time at which the dialog was accepted.
    if (acao)
        w->acoes.append(acaoDoFormulario(novaAcao(*simbolo, m_ano, now), form, m_ctx.now()));
    else
        w->cripto.append(criptoDoFormulario(novaCripto(*simbolo, m_ano, now), form, m_ctx.now()));
    changed();
    // Forced so that the new symbol is priced at once.
    co_await refreshQuotes(true);
}

// The position is found by id in the current tab. An unknown id opens nothing. The dialog edits a
// copy, so the wallet stays unchanged until the dialog is accepted.
QCoro::Task<> CarteiraPage::editPosicao(QString id)
{
    QPointer<CarteiraPage> self(this);
    CarteiraDigitalAno *w = carteira();
    if (!w)
        co_return;
    const bool acao = tab() == 1;
    const QDateTime now = m_ctx.now();
    const AppLang l = lang();
    PosicaoDialog *dialog = nullptr;
    if (acao) {
        const auto it = std::find_if(w->acoes.cbegin(), w->acoes.cend(), [&](const auto &p) { return p.id == id; });
        if (it == w->acoes.cend())
            co_return;
        const AcaoPosicao base = *it;
        dialog = new PosicaoDialog(true, _t(u"Editar ação"_s, u"Edit stock"_s), formDe(base), m_ano, l, theme(),
                                   [base, now, l](const PosicaoForm &f) {
                                       return impostoFormTexto(acaoDoFormulario(base, f, now), now, l);
                                   },
                                   this);
    } else {
        const auto it = std::find_if(w->cripto.cbegin(), w->cripto.cend(), [&](const auto &p) { return p.id == id; });
        if (it == w->cripto.cend())
            co_return;
        const CryptoPosicao base = *it;
        dialog = new PosicaoDialog(false, _t(u"Editar cripto"_s, u"Edit crypto"_s), formDe(base), m_ano, l, theme(),
                                   [base, now, l](const PosicaoForm &f) {
                                       return impostoFormTexto(criptoDoFormulario(base, f, now), now, l);
                                   },
                                   this);
    }
    QPointer<QDialog> guard(dialog);
    const int result = co_await openAndAwait(dialog);
    if (!self || !guard)
        co_return;
    const PosicaoForm form = dialog->form();
    guard->deleteLater();
    // The wallet is looked up again after the dialog. The replacement starts from the stored
    // position, not from the copy shown in the dialog.
    w = carteira();
    if (result != QDialog::Accepted || !w)
        co_return;
    // Replaced in place; nothing happens when it is no longer there.
    if (acao) {
        for (AcaoPosicao &p : w->acoes) {
            if (p.id == id) {
                p = acaoDoFormulario(p, form, m_ctx.now());
                break;
            }
        }
    } else {
        for (CryptoPosicao &p : w->cripto) {
            if (p.id == id) {
                p = criptoDoFormulario(p, form, m_ctx.now());
                break;
            }
        }
    }
    changed();
}

// The symbol is looked up only for the question's text. When the id is missing, the text shows an
// empty name.
QCoro::Task<> CarteiraPage::deletePosicao(QString id)
{
    QPointer<CarteiraPage> self(this);
    CarteiraDigitalAno *w = carteira();
    if (!w)
        co_return;
    const bool acao = tab() == 1;
    QString simbolo;
    if (acao) {
        for (const AcaoPosicao &p : w->acoes)
            if (p.id == id)
                simbolo = p.ticker;
    } else {
        for (const CryptoPosicao &p : w->cripto)
            if (p.id == id)
                simbolo = p.simbolo;
    }
    ConfirmRequest request;
    request.title = _t(u"Eliminar"_s, u"Delete"_s);
    request.text = _t(u"Eliminar %1?"_s, u"Delete %1?"_s).arg(simbolo);
    request.cancelText = _t(u"Cancelar"_s, u"Cancel"_s);
    request.confirmText = _t(u"Eliminar"_s, u"Delete"_s);
    request.destructive = true;
    const bool yes = co_await m_ctx.desktop->confirm(this, request);
    if (!self || !yes)
        co_return;
    // The wallet is looked up again after the confirmation, and every position with this id is
    // removed.
    w = carteira();
    if (!w)
        co_return;
    if (acao)
        w->acoes.removeIf([&](const AcaoPosicao &p) { return p.id == id; });
    else
        w->cripto.removeIf([&](const CryptoPosicao &p) { return p.id == id; });
    changed();
}

} // namespace lumedra
