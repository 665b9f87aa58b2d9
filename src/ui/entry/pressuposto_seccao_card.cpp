// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/entry/pressuposto_seccao_card.h"

#include "ui/entry/pressuposto_linhas_view.h"
#include "ui/kit/theme_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

IconName seccaoIcon(PressSection seccao)
{
    switch (seccao) {
    case PressSection::resultados: return IconName::insights;
    case PressSection::caixaOperacional: return IconName::currencyExchange;
    case PressSection::investimento: return IconName::briefcase;
    case PressSection::financiamento: return IconName::tileWallet;
    case PressSection::passivos: return IconName::receipt;
    case PressSection::outros: break;
    }
    return IconName::moreHoriz;
}

namespace {

QString seccaoName(PressSection s)
{
    switch (s) {
    case PressSection::resultados: return u"resultados"_s;
    case PressSection::caixaOperacional: return u"caixaOperacional"_s;
    case PressSection::investimento: return u"investimento"_s;
    case PressSection::financiamento: return u"financiamento"_s;
    case PressSection::passivos: return u"passivos"_s;
    case PressSection::outros: break;
    }
    return u"outros"_s;
}

QToolButton *iconButton(QWidget *parent, const QString &name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setIconSize(QSize(18, 18));
    return b;
}

} // namespace

PressupostoSeccaoCard::PressupostoSeccaoCard(PressSection seccao, Theme *theme, QWidget *parent)
    : Card(parent)
    , m_seccao(seccao)
    , m_binding(new ThemeBinding(this, theme, [this] { applyTheme(); }))
{
    const QString name = seccaoName(seccao);
    setObjectName(u"seccao_"_s + name);

    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    m_icon = new QLabel(this);
    m_title = new QLabel(this);
    m_title->setObjectName(u"seccaoTitulo_"_s + name);
    m_title->setProperty("role", u"sectionTitle"_s);
    m_total = new QLabel(this);
    m_total->setObjectName(u"seccaoTotal_"_s + name);
    m_add = iconButton(this, u"seccaoAdd_"_s + name);
    m_fold = iconButton(this, u"seccaoFold_"_s + name);
    head->addWidget(m_icon);
    head->addWidget(m_title, 1);
    head->addWidget(m_total);
    head->addWidget(m_add);
    head->addWidget(m_fold);
    body()->addLayout(head);
    connect(m_add, &QToolButton::clicked, this, [this] { Q_EMIT addRequested(typesForSection(m_seccao).first()); });
    connect(m_fold, &QToolButton::clicked, this, [this] { setExpanded(!m_expanded); });

    m_content = new QWidget(this);
    auto *content = new QVBoxLayout(m_content);
    content->setContentsMargins(8, 4, 0, 0);
    content->setSpacing(10);
    for (PressupostoTipo t : typesForSection(seccao)) {
        const QString tipo = tipoName(t);
        Bloco b{t, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
        b.header = new QWidget(m_content);
        auto *row = new QHBoxLayout(b.header);
        row->setContentsMargins(0, 0, 0, 0);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        b.label = new QLabel(b.header);
        b.label->setObjectName(u"tipoLabel_"_s + tipo);
        QFont bf = b.label->font();
        bf.setBold(true);
        b.label->setFont(bf);
        b.movimentos = new QLabel(b.header);
        b.movimentos->setObjectName(u"tipoMovimentos_"_s + tipo);
        b.movimentos->setProperty("role", u"muted"_s);
        texts->addWidget(b.label);
        texts->addWidget(b.movimentos);
        b.total = new QLabel(b.header);
        b.total->setObjectName(u"tipoTotal_"_s + tipo);
        b.add = iconButton(b.header, u"tipoAdd_"_s + tipo);
        b.fold = iconButton(b.header, u"tipoFold_"_s + tipo);
        row->addLayout(texts, 1);
        row->addWidget(b.total);
        row->addWidget(b.add);
        row->addWidget(b.fold);
        b.vazio = new QLabel(m_content);
        b.vazio->setObjectName(u"tipoVazio_"_s + tipo);
        b.vazio->setProperty("role", u"muted"_s);
        b.view = new PressupostoLinhasView(theme, m_content);
        b.view->setObjectName(u"linhas_"_s + tipo);
        content->addWidget(b.header);
        content->addWidget(b.vazio);
        content->addWidget(b.view);
        connect(b.add, &QToolButton::clicked, this, [this, t] { Q_EMIT addRequested(t); });
        connect(b.view, &PressupostoLinhasView::editRequested, this, &PressupostoSeccaoCard::editRequested);
        connect(b.view, &PressupostoLinhasView::deleteRequested, this, &PressupostoSeccaoCard::deleteRequested);
        m_blocos << b;
    }
    for (int i = 0; i < m_blocos.size(); ++i) {
        connect(m_blocos[i].fold, &QToolButton::clicked, this, [this, i] {
            m_blocos[i].expanded = !m_blocos[i].expanded;
            showBloco(m_blocos[i]);
        });
    }
    body()->addWidget(m_content);
    applyTheme();
}

void PressupostoSeccaoCard::setVista(const SeccaoVista &vista, bool openAsNew)
{
    m_title->setText(vista.titulo);
    m_total->setText(vista.total);
    if (openAsNew)
        setExpanded(vista.expandida);
    for (int i = 0; i < m_blocos.size() && i < vista.tipos.size(); ++i) {
        Bloco &b = m_blocos[i];
        const TipoVista &t = vista.tipos[i];
        b.label->setText(t.label);
        b.total->setText(t.total);
        b.movimentos->setText(t.movimentos);
        b.view->setLinhas(t.linhas);
        if (openAsNew)
            b.expanded = !t.linhas.isEmpty();
        showBloco(b);
    }
}

void PressupostoSeccaoCard::setTexts(const QString &add, const QString &addToType, const QString &edit,
                                     const QString &remove, const QString &noItems)
{
    m_add->setToolTip(add);
    m_noItems = noItems;
    for (Bloco &b : m_blocos) {
        b.add->setToolTip(addToType);
        b.view->setTooltips(edit, remove);
        b.vazio->setText(noItems);
    }
}

void PressupostoSeccaoCard::setExpanded(bool expanded)
{
    m_expanded = expanded;
    m_content->setVisible(expanded);
    m_fold->setIcon(themedIcon(expanded ? IconName::chevronDown : IconName::chevronRight,
                               m_binding->color(ColorRole::onSurfaceVariant)));
}

PressupostoLinhasView *PressupostoSeccaoCard::view(PressupostoTipo tipo) const
{
    for (const Bloco &b : m_blocos) {
        if (b.tipo == tipo)
            return b.view;
    }
    return nullptr;
}

void PressupostoSeccaoCard::showBloco(Bloco &b)
{
    const bool empty = b.view->linhas().isEmpty();
    b.vazio->setVisible(b.expanded && empty);
    b.view->setVisible(b.expanded && !empty);
    b.fold->setIcon(themedIcon(b.expanded ? IconName::chevronDown : IconName::chevronRight,
                               m_binding->color(ColorRole::onSurfaceVariant)));
}

void PressupostoSeccaoCard::applyTheme()
{
    const QColor accent = m_binding->color(ColorRole::primary);
    m_icon->setPixmap(themedIcon(seccaoIcon(m_seccao), accent).pixmap(QSize(22, 22) * devicePixelRatioF()));
    m_add->setIcon(themedIcon(IconName::plus, accent));
    for (Bloco &b : m_blocos) {
        b.add->setIcon(themedIcon(IconName::plus, accent));
        showBloco(b);
    }
    setExpanded(m_expanded);
}

} // namespace lumedra
