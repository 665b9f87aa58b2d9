// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/clients/cliente_hub_page.h"

#include "ui/shell/app_context.h"
#include "ui/shell/page_host.h"
#include "ui/analysis/demonstracoes_financeiras_page.h"
#include "ui/analysis/diagnostico_page.h"
#include "ui/analysis/relatorio_digital_page.h"
#include "ui/analysis/visao_geral_page.h"
#include "ui/entry/carteira_page.h"
#include "ui/entry/pessoal_page.h"
#include "ui/entry/pressupostos_page.h"
#include "ui/files/attachments_page.h"
#include "ui/kit/theme.h"
#include "ui/kit/card.h"
#include "ui/kit/page_frame.h"
#include "ui/kit/icons.h"
#include "ui/kit/top_bar.h"
#include "ui/simulators/eni_lda_page.h"
#include "ui/simulators/future_planner_page.h"
#include "ui/simulators/simuladores_veiculos_page.h"

#include <QEvent>
#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Tiles have this fixed size. reflow fits as many per row as the width allows, with kGap between
// them.
constexpr int kTileWidth = 340;
constexpr int kTileHeight = 120;
constexpr int kGap = 12;
// The delay before a tile's description tooltip appears, in milliseconds.
constexpr int kTooltipDelayMs = 250;

} // namespace

// Line drawings for the tiles, on the same 24-unit grid as the kit's icons.
IconName hubTileIcon(int number)
{
    // Tile numbers 1 to 11 index this array in order, using the same numbering as hubTiles.
    static const IconName icons[] = {IconName::tileStaff,      IconName::tileAssumptions,
                                     IconName::tileOverview,   IconName::tileStatements,
                                     IconName::tileWallet,     IconName::tileVehicles,
                                     IconName::tilePlanner,    IconName::tileSoleTraderVsCompany,
                                     IconName::tileReport,     IconName::tileAttachments,
                                     IconName::tileDiagnosis};
    return icons[number - 1];
}

const QList<HubTile> &hubTiles()
{
    // The list is built once, on the first call. Each entry holds the tile number, the Portuguese
    // and English titles and the two descriptions as UTF-16 literals, which retranslate reads with
    // QString::fromUtf16. The English texts use U+2011, a non-breaking hyphen, so "14‑month" and
    // "per‑person" do not wrap at the hyphen.
    static const QList<HubTile> tiles = {
        {1, u"Pessoal", u"Staff",
         u"Regista colaboradores, custos (14 meses), produtividade e rentabilidade por pessoa.",
         u"Manage staff, 14\u2011month costs, productivity and per\u2011person profitability."},
        {2, u"Pressupostos", u"Assumptions",
         u"Insere faturação, custos e variáveis-base. Alimenta a Visão Geral, Demonstrações, Diagnóstico e Relatórios.",
         u"Enter revenue, costs and base assumptions. Feeds Overview, Statements, Diagnostics and Reports."},
        {3, u"Visão Geral", u"Overview", u"Dashboard do cliente/ano com KPIs e visão rápida do desempenho.",
         u"Client/year dashboard with KPIs and quick performance view."},
        {4, u"Demonstrações Financeiras", u"Financial Statements",
         u"Demonstrações: DR, Balanço e Fluxo de Caixa (com base em Pessoal + Pressupostos).",
         u"Statements: P&L, Balance Sheet and Cash Flow (based on Staff + Assumptions)."},
        {5, u"Carteira Digital", u"Wallet",
         u"Acompanha investimentos (ex.: cripto, ações, etc.) e respetivo desempenho.",
         u"Track investments (e.g., crypto, stocks, etc.) and performance."},
        {6, u"Simuladores Veículos", u"Vehicle Simulators",
         u"Simula compra/leasing e impacto: amortização, desvalorização, custo mensal e custo por km.",
         u"Simulate purchase/leasing and impact: depreciation, devaluation, monthly cost and cost per km."},
        {7, u"Projetar o Futuro", u"Future Planner",
         u"Projeções e cenários para os próximos anos, com base nos dados atuais.",
         u"Forward projections and scenarios for upcoming years, based on current data."},
        {8, u"ENI vs LDA", u"Sole Trader vs Ltd",
         u"Comparador ENI vs Lda: impostos estimados e recomendação por cenários.",
         u"Sole Trader vs Ltd comparator: estimated taxes and scenario-based recommendation."},
        {9, u"Relatório", u"Report", u"Gera relatório em PDF e síntese para partilha.",
         u"Generate a PDF report and shareable summary."},
        {10, u"Anexos", u"Attachments",
         u"Guarda e organiza anexos (documentos e relatórios) por cliente e ano.",
         u"Store and organize attachments (documents and reports) per client and year."},
        {11, u"Diagnóstico", u"Diagnostics", u"Interpretação e notas de diagnóstico com base nos dados do cliente.",
         u"Diagnostics notes and interpretation based on client data."},
    };
    return tiles;
}

ClienteHubPage::ClienteHubPage(AppContext &ctx, QList<Cliente> &clientes, QString clienteId, int year, AppLang lang, PageHost &host,
                               QWidget *parent)
    : Page(lang, ctx.theme, parent)
    , m_ctx(ctx)
    , m_clientes(clientes)
    , m_clienteId(std::move(clienteId))
    , m_year(year)
    , m_host(host)
{
    setObjectName(u"clienteHubPage"_s);
    setProperty("surface", true);
    setAttribute(Qt::WA_StyledBackground);

    m_bar = new TopBar(ctx.theme, this);
    m_bar->setBackVisible(true);
    // Back only closes this page; no change callback is involved.
    connect(m_bar, &TopBar::backRequested, this, [this] { m_host.closePage(this); });

    // The bar and a scroll area come from addBarAndScroll, and all content goes on its canvas.
    const PageFrame frame = addBarAndScroll(this, m_bar);
    frame.scroll->setObjectName(u"hubScroll"_s);
    QWidget *canvas = frame.canvas;

    auto *advice = new Card(canvas);
    advice->setObjectName(u"hubAdviceCard"_s);
    advice->setTone(CardTone::secondary);
    auto *adviceRow = new QHBoxLayout;
    adviceRow->setSpacing(14);
    m_adviceIcon = new QLabel(advice);
    adviceRow->addWidget(m_adviceIcon, 0, Qt::AlignTop);
    auto *adviceTexts = new QVBoxLayout;
    adviceTexts->setSpacing(4);
    m_adviceTitle = new QLabel(advice);
    m_adviceTitle->setObjectName(u"hubAdviceTitle"_s);
    QFont bf = m_adviceTitle->font();
    bf.setBold(true);
    m_adviceTitle->setFont(bf);
    m_adviceSteps = new QLabel(advice);
    m_adviceSteps->setObjectName(u"hubAdviceSteps"_s);
    m_adviceNote = new QLabel(advice);
    m_adviceNote->setObjectName(u"hubAdviceNote"_s);
    QFont sf = m_adviceNote->font();
    sf.setPointSizeF(sf.pointSizeF() * 0.9);
    m_adviceNote->setFont(sf);
    adviceTexts->addWidget(m_adviceTitle);
    adviceTexts->addWidget(m_adviceSteps);
    adviceTexts->addWidget(m_adviceNote);
    adviceRow->addLayout(adviceTexts, 1);
    advice->body()->addLayout(adviceRow);

    m_tilesHost = new QWidget(canvas);
    m_tilesHost->setObjectName(u"hubTiles"_s);
    m_grid = new QGridLayout(m_tilesHost);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(kGap);
    // One card is made per hubTiles entry. m_tiles, m_tileTitles, m_tileInfos and m_tileIcons are
    // filled in that same order, and themeChanged and retranslate index them by the hubTiles
    // index.
    for (const HubTile &t : hubTiles()) {
        auto *tile = new Card(m_tilesHost);
        tile->setObjectName(u"hubTile_%1"_s.arg(t.number));
        tile->setClickable(true);
        tile->setFixedSize(kTileWidth, kTileHeight);
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        auto *icon = new QLabel(tile);
        row->addWidget(icon, 0, Qt::AlignVCenter);
        auto *title = new QLabel(tile);
        title->setObjectName(u"hubTileTitle"_s);
        title->setWordWrap(true);
        QFont tf = title->font();
        tf.setBold(true);
        tf.setPointSizeF(tf.pointSizeF() * 1.05);
        title->setFont(tf);
        row->addWidget(title, 1, Qt::AlignVCenter);
        auto *info = new QLabel(tile);
        info->setObjectName(u"hubTileInfo_%1"_s.arg(t.number));
        info->setCursor(Qt::WhatsThisCursor);
        // Hover plus this page's event filter let eventFilter see Enter, Leave and ToolTip events
        // on the info icon.
        info->setAttribute(Qt::WA_Hover);
        info->installEventFilter(this);
        row->addWidget(info, 0, Qt::AlignTop);
        tile->body()->addLayout(row);
        // The number is copied so the click lambda holds its own value.
        const int number = t.number;
        connect(tile, &Card::clicked, this, [this, number] { openTile(number); });
        m_tiles << tile;
        m_tileTitles << title;
        m_tileInfos << info;
        m_tileIcons << icon;
    }

    auto *canvasLayout = new QVBoxLayout(canvas);
    canvasLayout->setContentsMargins(24, 20, 24, 24);
    canvasLayout->setSpacing(18);
    canvasLayout->addWidget(advice);
    canvasLayout->addWidget(m_tilesHost);
    canvasLayout->addStretch(1);

    // Tab order follows tile number, not grid position, and reflow does not change it.
    for (int i = 1; i < m_tiles.size(); ++i)
        setTabOrder(m_tiles[i - 1], m_tiles[i]);
    // Columns are set from the current width here and again on every resize. retranslate and
    // themeChanged then fill the texts and pixmaps, which nothing else sets at construction.
    reflow();
    retranslate();
    themeChanged();
}

void ClienteHubPage::themeChanged()
{
    const qreal dpr = devicePixelRatioF();
    // Pixmaps are requested at the nominal size times the device pixel ratio, e.g. 28×28 becomes
    // 56×56 at ratio 2.
    m_adviceIcon->setPixmap(themedIcon(IconName::info, theme()->color(ColorRole::onSecondaryContainer))
                                .pixmap(QSize(26, 26) * dpr));
    const QList<HubTile> &tiles = hubTiles();
    for (int i = 0; i < tiles.size(); ++i) {
        m_tileIcons[i]->setPixmap(themedIcon(hubTileIcon(tiles[i].number), theme()->color(ColorRole::primary))
                                      .pixmap(QSize(28, 28) * dpr));
        m_tileInfos[i]->setPixmap(themedIcon(IconName::info, theme()->color(ColorRole::onSurfaceVariant)).pixmap(QSize(18, 18) * dpr));
    }
}

void ClienteHubPage::retranslate()
{
    const Cliente *c = cliente();
    // The title shows the client's name, a bullet and the year; the name part is empty if the
    // client is missing.
    m_bar->setTitle(u"%1 • %2"_s.arg(c ? c->nome : QString()).arg(m_year));
    m_bar->setBackToolTip(_t(u"Voltar"_s, u"Back"_s));
    m_adviceTitle->setText(_t(u"Antes de visualizar resultados, preenche primeiro:"_s, u"Before viewing results, fill in first:"_s));
    m_adviceSteps->setText(u"1) "_s + _t(u"Pessoal"_s, u"Staff"_s) + u"    2) "_s + _t(u"Pressupostos"_s, u"Assumptions"_s));
    m_adviceNote->setText(_t(u"Isto garante que os cálculos e relatórios ficam consistentes."_s,
                             u"This ensures calculations and reports stay consistent."_s));
    const QList<HubTile> &tiles = hubTiles();
    for (int i = 0; i < tiles.size(); ++i) {
        const HubTile &t = tiles[i];
        const QString title = _t(QString::fromUtf16(t.titlePt), QString::fromUtf16(t.titleEn));
        m_tileTitles[i]->setText(u"%1. %2"_s.arg(t.number).arg(title));
        m_tiles[i]->setAccessibleName(title);
        // The description is kept as a dynamic property on the info label. The tooltip timer in
        // eventFilter reads it, and it is also copied into the accessible description.
        m_tileInfos[i]->setProperty("description", _t(QString::fromUtf16(t.descriptionPt), QString::fromUtf16(t.descriptionEn)));
        m_tileInfos[i]->setAccessibleDescription(m_tileInfos[i]->property("description").toString());
    }
}

bool ClienteHubPage::eventFilter(QObject *watched, QEvent *event)
{
    // Only the tile info labels are handled here. Events are still passed to the base filter,
    // except a ToolTip on one of these labels.
    auto *info = qobject_cast<QLabel *>(watched);
    if (info && m_tileInfos.contains(info)) {
        if (event->type() == QEvent::Enter) {
            // The description shows after a short hover, sooner than the toolkit's default.
            QPointer<QLabel> target(info);
            // Entering starts a one-shot timer tied to this page, with the label held by QPointer.
            // The tooltip shows only if the label still exists and is still under the mouse, so
            // leaving within 250 ms shows nothing.
            QTimer::singleShot(kTooltipDelayMs, this, [target] {
                if (target && target->underMouse())
                    QToolTip::showText(QCursor::pos(), target->property("description").toString(), target);
            });
        } else if (event->type() == QEvent::Leave) {
            // Leaving hides any tooltip currently shown.
            QToolTip::hideText();
        } else if (event->type() == QEvent::ToolTip) {
            // The toolkit's own ToolTip event is swallowed, so only the delayed description
            // appears.
            return true;
        }
    }
    return Page::eventFilter(watched, event);
}

void ClienteHubPage::resizeEvent(QResizeEvent *event)
{
    Page::resizeEvent(event);
    // Every resize recomputes the columns; reflow returns early when the count has not changed.
    reflow();
}

void ClienteHubPage::reflow()
{
    // 48 is the canvas's left and right margins, 24 each. Width 1100 gives available 1052 and
    // (1052 + 12) / (340 + 12) = 3 columns, while width 400 gives 352 and 1 column. available
    // never drops below one tile width, and columns never below 1.
    const int available = qMax(kTileWidth, width() - 48);
    const int columns = qMax(1, (available + kGap) / (kTileWidth + kGap));
    if (columns == m_columns)
        return;
    m_columns = columns;
    // All tiles are removed and the old columns' stretch is reset. columnCount still counts the
    // previous layout's columns, including its former stretch column.
    for (Card *tile : std::as_const(m_tiles))
        m_grid->removeWidget(tile);
    for (int c = 0; c < m_grid->columnCount(); ++c)
        m_grid->setColumnStretch(c, 0);
    // Tiles are placed row by row: with 3 columns, the tile at index 4 (number 5) lands at row 1,
    // column 1.
    for (int i = 0; i < m_tiles.size(); ++i)
        m_grid->addWidget(m_tiles[i], i / columns, i % columns, Qt::AlignLeft | Qt::AlignTop);
    // The extra column after the last tile takes the spare width, which keeps the fixed-size tiles
    // packed to the left.
    m_grid->setColumnStretch(columns, 1);
}

void ClienteHubPage::openPlanner(std::optional<FuturePlannerPrefill> prefill)
{
    // Tile 7 opens the planner with no prefill; the Diagnóstico page passes one through its
    // callback.
    m_host.pushPage(new FuturePlannerPage(m_ctx, m_clientes, m_clienteId, m_year, lang(), m_host, std::move(prefill)));
}

void ClienteHubPage::openTile(int number)
{
    // Each number opens its own page for this client and year, numbered as in hubTiles.
    switch (number) {
    case 1:
        m_host.pushPage(new PessoalPage(m_ctx, m_clientes, m_clienteId, m_year, lang(), m_host));
        return;
    // The Pressupostos page gets a callback that opens Financial Statements (tile 4) from this
    // hub. self guards against the hub being gone when the callback fires.
    case 2: {
        QPointer<ClienteHubPage> self(this);
        m_host.pushPage(new PressupostosPage(m_ctx, m_clientes, m_clienteId, m_year, lang(), m_host, [self] {
            if (self)
                self->openTile(4);
        }));
        return;
    }
    case 3:
        m_host.pushPage(new VisaoGeralPage(m_ctx, m_clientes, m_clienteId, m_year, lang(), m_host));
        return;
    case 4:
        m_host.pushPage(new DemonstracoesFinanceirasPage(m_ctx, m_clientes, m_clienteId, m_year, lang(), m_host));
        return;
    case 5:
        m_host.pushPage(new CarteiraPage(m_ctx, m_clientes, m_clienteId, m_year, lang(), m_host));
        return;
    case 6:
        m_host.pushPage(new SimuladoresVeiculosPage(m_ctx, m_clientes, m_clienteId, m_year, lang(), m_host));
        return;
    case 7:
        openPlanner(std::nullopt);
        return;
    case 8:
        m_host.pushPage(new EniLdaPage(m_ctx, m_clientes, m_clienteId, m_year, lang(), m_host));
        return;
    case 9:
        m_host.pushPage(new RelatorioDigitalPage(m_ctx, m_clientes, m_clienteId, m_year, lang(), m_host));
        return;
    case 10: {
        // The close callback has to exist before the page it closes, so it reads the page from a
        // shared QPointer filled right after construction. It closes the page only if the page
        // still exists. This page is not given the host directly.
        auto holder = std::make_shared<QPointer<Page>>();
        auto *page = new AttachmentsPage(m_ctx, m_clientes, m_clienteId, m_year, lang(), [host = &m_host, holder] {
            if (*holder)
                host->closePage(*holder);
        });
        *holder = page;
        m_host.pushPage(page);
        return;
    }
    // The Diagnóstico page can open the planner with its prefill through this hub, but only while
    // the hub still exists.
    case 11: {
        QPointer<ClienteHubPage> self(this);
        m_host.pushPage(new DiagnosticoPage(m_ctx, m_clientes, m_clienteId, m_year, lang(), m_host,
                                            [self](const FuturePlannerPrefill &prefill) {
                                                if (self)
                                                    self->openPlanner(prefill);
                                            }));
        return;
    }
    // Numbers outside 1 to 11 do nothing.
    default:
        return;
    }
}

} // namespace lumedra
