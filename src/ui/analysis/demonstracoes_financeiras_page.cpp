// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/analysis/demonstracoes_financeiras_page.h"

#include "ui/analysis/analysis_widgets.h"
#include "ui/analysis/balanco_page.h"
#include "ui/analysis/demonstracao_page.h"
#include "ui/kit/card.h"
#include "ui/kit/icons.h"
#include "ui/kit/page_frame.h"
#include "ui/kit/theme.h"
#include "ui/kit/top_bar.h"
#include "ui/shell/app_context.h"
#include "ui/shell/page_host.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// ctx, clientes and host are held by reference and must outlive the page; open() passes them on to
// each statement page it creates.
DemonstracoesFinanceirasPage::DemonstracoesFinanceirasPage(AppContext &ctx, QList<Cliente> &clientes,
                                                           QString clienteId, int ano, AppLang lang, PageHost &host,
                                                           QWidget *parent)
    : Page(lang, ctx.theme, parent)
    , m_ctx(ctx)
    , m_clientes(clientes)
    , m_clienteId(std::move(clienteId))
    , m_ano(ano)
    , m_host(host)
{
    setObjectName(u"demonstracoesPage"_s);
    setProperty("surface", true);
    setAttribute(Qt::WA_StyledBackground);

    m_bar = new TopBar(ctx.theme, this);
    m_bar->setBackVisible(true);
    connect(m_bar, &TopBar::backRequested, this, [this] { m_host.closePage(this); });

    const PageFrame frame = addBarAndScroll(this, m_bar);
    auto *layout = new QVBoxLayout(frame.canvas);
    layout->setContentsMargins(24, 20, 24, 24);
    layout->setSpacing(14);
    auto *notaCard = new Card(frame.canvas);
    notaCard->setTone(CardTone::secondary);
    m_nota = new QLabel(notaCard);
    m_nota->setObjectName(u"statementsNote"_s);
    m_nota->setWordWrap(true);
    notaCard->body()->addWidget(m_nota);
    layout->addWidget(notaCard);

    // With no theme, the icon colour is a default-constructed QColor.
    const QColor iconColor = ctx.theme ? ctx.theme->color(ColorRole::primary) : QColor();
    // The three tiles are made in the order open() numbers them: balance sheet, income statement
    // by nature, cash flow. retranslate fills their titles by the same index.
    for (int i = 0; i < 3; ++i) {
        auto *tile = new Card(frame.canvas);
        tile->setObjectName(u"statementTile_%1"_s.arg(i));
        tile->setClickable(true);
        auto *row = new QHBoxLayout;
        auto *icon = new QLabel(tile);
        // The pixmap is requested at the widget's device pixel ratio so the 26 px icon stays sharp
        // on high-density screens; the 20 px chevron below does the same.
        icon->setPixmap(themedIcon(IconName::tileStatements, iconColor).pixmap(QSize(26, 26) * devicePixelRatioF()));
        auto *title = new QLabel(tile);
        QFont f = title->font();
        f.setBold(true);
        title->setFont(f);
        auto *arrow = new QLabel(tile);
        arrow->setPixmap(themedIcon(IconName::chevronRight, iconColor).pixmap(QSize(20, 20) * devicePixelRatioF()));
        row->addWidget(icon);
        row->addWidget(title, 1);
        row->addWidget(arrow);
        tile->body()->addLayout(row);
        // Each tile captures its own index, so a click opens the statement at that position.
        connect(tile, &Card::clicked, this, [this, i] { open(i); });
        layout->addWidget(tile);
        m_titulos << title;
    }
    layout->addStretch(1);
    retranslate();
}

void DemonstracoesFinanceirasPage::retranslate()
{
    // If the client is not found, the title starts with the separator and no name.
    const Cliente *c = findCliente(m_clientes, m_clienteId);
    m_bar->setTitle((c ? c->nome : QString()) + u" • "_s + QString::number(m_ano) + u" • "_s
                    + _t(u"Demonstrações"_s, u"Statements"_s));
    m_bar->setBackToolTip(_t(u"Voltar"_s, u"Back"_s));
    m_nota->setText(_t(u"Estes mapas são read‑only e são sempre recalculados a partir de Pressupostos + Pessoal."_s,
                       u"These statements are read-only and always recalculated from Assumptions + People."_s));
    m_titulos[0]->setText(_t(u"Balanço"_s, u"Balance Sheet"_s));
    m_titulos[1]->setText(_t(u"Demonstração de Resultados (Natureza)"_s, u"P&L (by Nature)"_s));
    m_titulos[2]->setText(_t(u"Fluxo de Caixa"_s, u"Cash Flow"_s));
    // Each tile's accessible name, set on the title's parent widget, follows the title text, so it
    // changes with the language.
    for (int i = 0; i < m_titulos.size(); ++i)
        m_titulos[i]->parentWidget()->setAccessibleName(m_titulos[i]->text());
}

// Indices other than 0, 1 and 2 create no page and push nothing.
void DemonstracoesFinanceirasPage::open(int index)
{
    Page *page = nullptr;
    // Each statement page is built with the current language, client id and year and without a
    // parent, then handed to pushPage.
    if (index == 0)
        page = new BalancoPage(m_ctx, m_clientes, m_clienteId, m_ano, lang(), m_host);
    else if (index == 1)
        page = new DemonstracaoPage(DemonstracaoPage::Kind::drNatureza, m_ctx, m_clientes, m_clienteId, m_ano, lang(),
                                    m_host);
    else if (index == 2)
        page = new DemonstracaoPage(DemonstracaoPage::Kind::fluxoCaixa, m_ctx, m_clientes, m_clienteId, m_ano, lang(),
                                    m_host);
    if (page)
        m_host.pushPage(page);
}

} // namespace lumedra
