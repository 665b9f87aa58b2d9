// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/entry/pressuposto_seccao_card.h"

#include "ui/entry/pressuposto_seccao_view.h"
#include "ui/kit/theme_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// Builds one collapsible section card: a header of icon, title, total, add and fold buttons above
// a PressupostoSeccaoView that holds the section's kinds. Object names take the section's name
// from seccaoName as a suffix, for example "seccaoAdd_passivos". The view's add, edit and delete
// signals are forwarded unchanged, while the header's add button asks for the section's first
// kind. m_expanded holds the fold state; setExpanded shows or hides the view and swaps the
// chevron, and applyTheme calls it again after a theme change so the icons take the new colours.
IconName seccaoIcon(PressSection seccao)
{
    switch (seccao) {
    case PressSection::resultados: return IconName::insights;
    case PressSection::caixaOperacional: return IconName::currencyExchange;
    case PressSection::investimento: return IconName::briefcase;
    case PressSection::financiamento: return IconName::tileWallet;
    case PressSection::passivos: return IconName::receipt;
    // outros breaks out of the switch to the moreHoriz fallback, which it shares with any unlisted
    // value.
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
    // outros shares the "outros" fallback below.
    case PressSection::outros: break;
    }
    return u"outros"_s;
}

QToolButton *iconButton(QWidget *parent, const QString &name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    // autoRaise draws the button flat until the pointer hovers over it.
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
    // The header button always requests the first kind from typesForSection; the add buttons
    // inside the view request their own kind.
    connect(m_add, &QToolButton::clicked, this, [this] { Q_EMIT addRequested(typesForSection(m_seccao).first()); });
    // The fold button toggles from the stored state, not from the view's visibility.
    connect(m_fold, &QToolButton::clicked, this, [this] { setExpanded(!m_expanded); });

    m_view = new PressupostoSeccaoView(theme, this);
    m_view->setObjectName(u"seccaoView_"_s + name);
    // Connecting signal to signal forwards the view's requests with their arguments unchanged.
    connect(m_view, &PressupostoSeccaoView::addRequested, this, &PressupostoSeccaoCard::addRequested);
    connect(m_view, &PressupostoSeccaoView::editRequested, this, &PressupostoSeccaoCard::editRequested);
    connect(m_view, &PressupostoSeccaoView::deleteRequested, this, &PressupostoSeccaoCard::deleteRequested);
    body()->addWidget(m_view);
    // The first applyTheme draws the section icon and the plus icon, and through setExpanded it
    // draws the fold chevron for the default expanded state.
    applyTheme();
}

void PressupostoSeccaoCard::setVista(const SeccaoVista &vista, bool openAsNew)
{
    m_title->setText(vista.titulo);
    m_total->setText(vista.total);
    // Without openAsNew, the card keeps the fold the user left; only the title, total and kinds
    // are refreshed.
    if (openAsNew)
        setExpanded(vista.expandida);
    m_view->setTipos(vista.tipos, openAsNew);
}

void PressupostoSeccaoCard::setTexts(const QString &add, const QString &addToType, const QString &edit,
                                     const QString &remove, const QString &noItems)
{
    m_add->setToolTip(add);
    m_view->setTexts(addToType, edit, remove, noItems);
}

void PressupostoSeccaoCard::setExpanded(bool expanded)
{
    m_expanded = expanded;
    // Hiding the view collapses the card to its header row.
    m_view->setVisible(expanded);
    // The chevron is rebuilt on every change, in the current theme's colour.
    m_fold->setIcon(themedIcon(expanded ? IconName::chevronDown : IconName::chevronRight,
                               m_binding->color(ColorRole::onSurfaceVariant)));
}

void PressupostoSeccaoCard::applyTheme()
{
    const QColor accent = m_binding->color(ColorRole::primary);
    // The pixmap is requested at 22 by 22 scaled by the pixel ratio; for example, at ratio 2.0
    // that is 44 by 44.
    m_icon->setPixmap(themedIcon(seccaoIcon(m_seccao), accent).pixmap(QSize(22, 22) * devicePixelRatioF()));
    m_add->setIcon(themedIcon(IconName::plus, accent));
    // Rerunning setExpanded with the current state only recolours the chevron.
    setExpanded(m_expanded);
}

} // namespace lumedra
