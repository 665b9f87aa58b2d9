// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/analysis/demonstracao_page.h"

#include "core/analysis/demonstracoes.h"
#include "ui/analysis/analysis_widgets.h"
#include "ui/analysis/demonstracao_tabela.h"
#include "ui/kit/card.h"
#include "ui/kit/page_frame.h"
#include "ui/kit/top_bar.h"
#include "ui/shell/app_context.h"
#include "ui/shell/page_host.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// The cash-flow statement opens at the month mesInicialFluxoCaixa picks from the current time; the
// income statement opens at January. host is captured by reference in the back handler, so it must
// outlive the page.
DemonstracaoPage::DemonstracaoPage(Kind kind, AppContext &ctx, QList<Cliente> &clientes, QString clienteId, int ano,
                                   AppLang lang, PageHost &host, QWidget *parent)
    : Page(lang, ctx.theme, parent)
    , m_kind(kind)
    , m_clientes(clientes)
    , m_clienteId(std::move(clienteId))
    , m_ano(ano)
    , m_mesSel(kind == Kind::fluxoCaixa ? mesInicialFluxoCaixa(ctx.now()) : 1)
{
    setObjectName(kind == Kind::drNatureza ? u"drNaturezaPage"_s : u"fluxoCaixaPage"_s);
    setProperty("surface", true);
    setAttribute(Qt::WA_StyledBackground);

    m_bar = new TopBar(ctx.theme, this);
    m_bar->setBackVisible(true);
    connect(m_bar, &TopBar::backRequested, this, [this, &host] { host.closePage(this); });
    m_mes = makeMonthCombo(u"statementMonthCombo"_s, m_bar);
    m_bar->addTrailing(m_mes);
    // The combo is set before its signal is connected, so building the page does not call setMes,
    // and through it refresh, before the note and the table exist.
    selectData(m_mes, m_mesSel);
    connect(m_mes, &QComboBox::currentIndexChanged, this, [this] { setMes(m_mes->currentData().toInt()); });

    const PageFrame frame = addBarAndScroll(this, m_bar);
    auto *layout = new QVBoxLayout(frame.canvas);
    layout->setContentsMargins(24, 20, 24, 24);
    layout->setSpacing(14);
    auto *notaCard = new Card(frame.canvas);
    m_nota = makeNote(u"statementNote"_s, notaCard);
    notaCard->body()->addWidget(m_nota);
    auto *tabelaCard = new Card(frame.canvas);
    m_tabela = new DemonstracaoTabela(tabelaCard);
    m_tabela->setObjectName(u"statementTable"_s);
    tabelaCard->body()->addWidget(m_tabela);
    layout->addWidget(notaCard);
    layout->addWidget(tabelaCard);
    layout->addStretch(1);

    // Fills every text and, through refresh, the title and the table.
    retranslate();
}

void DemonstracaoPage::setMes(int mes)
{
    // Months outside 1–12 are ignored and leave the current month shown.
    if (mes < 1 || mes > 12)
        return;
    m_mesSel = mes;
    // Keeps the combo in step when the month is set from code rather than from the picker.
    selectData(m_mes, mes);
    refresh();
}

void DemonstracaoPage::retranslate()
{
    m_bar->setBackToolTip(_t(u"Voltar"_s, u"Back"_s));
    QStringList meses;
    for (int m = 1; m <= 12; ++m)
        meses << nomeMes(m, lang());
    // Month names depend on the page language, so each retranslate refills the combo's twelve
    // items.
    setItemTexts(m_mes, meses);
    m_nota->setText(_t(u"Mapa read‑only. Colunas: mês selecionado e acumulado Jan–mês."_s,
                       u"Read-only. Columns: selected month and YTD Jan–month."_s));
    m_tabela->setHeader(_t(u"Rubrica"_s, u"Line"_s), _t(u"Mês"_s, u"Month"_s), _t(u"Acumulado"_s, u"YTD"_s));
    // Line labels and the title also depend on the language, so the statement is recomputed here
    // too.
    refresh();
}

void DemonstracaoPage::refresh()
{
    // When the id finds no client, a default-constructed Cliente is used: the title shows an empty
    // name and the table shows the lines computed for that empty client.
    Cliente vazio;
    Cliente *found = findCliente(m_clientes, m_clienteId);
    Cliente &c = found ? *found : vazio;
    const QString nome = _t(u"DR (Natureza)"_s, u"P&L (Nature)"_s);
    const QString fluxo = _t(u"Fluxo de Caixa"_s, u"Cash Flow"_s);
    m_bar->setTitle(c.nome + u" • "_s + QString::number(m_ano) + u" • "_s
                    + (m_kind == Kind::drNatureza ? nome : fluxo));
    // The statement kind picks the core function; both take the client, the year, the selected
    // month and the language, and return the lines the table lays out.
    m_tabela->setLinhas(m_kind == Kind::drNatureza ? drNaturezaLinhas(c, m_ano, m_mesSel, lang())
                                                   : fluxoCaixaLinhas(c, m_ano, m_mesSel, lang()));
}

} // namespace lumedra
