// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/kit/section_card.h"

#include "ui/kit/icons.h"
#include "ui/kit/theme_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// m_title and m_chevron are created without a parent; adding them to the header layout reparents
// them into m_toggle. m_binding starts null so applyTheme skips the icon until the binding exists.
SectionCard::SectionCard(Theme *theme, QWidget *parent)
    : Card(parent)
    , m_toggle(new QToolButton(this))
    , m_title(new QLabel)
    , m_chevron(new QLabel)
    , m_subtitle(new QLabel(this))
    , m_content(new QWidget(this))
    , m_binding(nullptr)
{
    m_toggle->setObjectName(u"sectionToggle"_s);
    m_toggle->setProperty("kit", u"sectionHeader"_s);
    // Expanding width stretches the header across the card, so the whole row is one click target.
    m_toggle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_toggle->setFocusPolicy(Qt::StrongFocus);
    m_toggle->setCursor(Qt::PointingHandCursor);
    // Title at the start, chevron at the far end: a tool button centres its own text and icon.
    auto *headerLayout = new QHBoxLayout(m_toggle);
    headerLayout->setContentsMargins(4, 4, 4, 4);
    // The button's own size hint knows nothing of the title inside it: let the title's height
    // (after the style sheet's font) set the header's, or its lower part is cut off.
    headerLayout->setSizeConstraint(QLayout::SetMinimumSize);
    m_title->setObjectName(u"sectionTitle"_s);
    m_title->setProperty("role", u"sectionTitle"_s);
    // Clicks on the title and chevron pass through to the button beneath.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_chevron->setFixedSize(20, 20);
    headerLayout->addWidget(m_title, 1);
    headerLayout->addWidget(m_chevron);
    m_subtitle->setObjectName(u"sectionSubtitle"_s);
    m_subtitle->setProperty("role", u"muted"_s);
    m_subtitle->setWordWrap(true);
    // Hidden until setSubtitle gets a non-empty text.
    m_subtitle->hide();
    m_content->setObjectName(u"sectionContent"_s);
    auto *contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 4, 0, 0);
    contentLayout->setSpacing(8);

    // Header, subtitle and content are stacked in that order in the card's body.
    body()->addWidget(m_toggle);
    body()->addWidget(m_subtitle);
    body()->addWidget(m_content);

    // On a non-collapsible card the header still takes clicks and focus but changes nothing.
    connect(m_toggle, &QToolButton::clicked, this, [this] {
        if (m_collapsible)
            setExpanded(!m_expanded);
    });
    m_binding = new ThemeBinding(this, theme, [this] { applyTheme(); });
    applyTheme();
}

void SectionCard::setTitle(const QString &title)
{
    m_title->setText(title);
    // The header button carries the title as its accessible name, since it is the one focusable
    // part of the header.
    m_toggle->setAccessibleName(title);
}

QString SectionCard::title() const
{
    return m_title->text();
}

void SectionCard::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

QVBoxLayout *SectionCard::contentLayout() const
{
    // The cast holds because the constructor installs a QVBoxLayout on m_content; giving m_content
    // another layout type would break it.
    return static_cast<QVBoxLayout *>(m_content->layout());
}

void SectionCard::setExpanded(bool expanded)
{
    // Equal state returns before emitting, so expandedChanged marks real changes only.
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    // A hidden content widget gives up its space in the card's body, so the card shrinks to its
    // header.
    m_content->setVisible(expanded);
    // The description tells assistive tools whether the section is open.
    m_toggle->setAccessibleDescription(expanded ? u"expanded"_s : u"collapsed"_s);
    applyTheme();
    Q_EMIT expandedChanged(expanded);
}

void SectionCard::setCollapsible(bool collapsible)
{
    m_collapsible = collapsible;
    // A fixed section is forced open first, so it can never stay folded; this emits
    // expandedChanged if it was collapsed.
    if (!collapsible)
        setExpanded(true);
    m_toggle->setCursor(collapsible ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Called even after setExpanded, because setExpanded returns early when already open, and the
    // chevron's visibility depends on m_collapsible.
    applyTheme();
}

void SectionCard::applyTheme()
{
    // Set before the binding check, so visibility is right even during construction.
    m_chevron->setVisible(m_collapsible);
    if (!m_binding)
        return;
    const QIcon icon = themedIcon(m_expanded ? IconName::chevronDown : IconName::chevronRight,
                                  m_binding->color(ColorRole::onSurfaceVariant));
    // Drawn at the widget's device pixel ratio so the chevron stays sharp on high-density screens.
    m_chevron->setPixmap(icon.pixmap(QSize(20, 20), devicePixelRatioF()));
}

} // namespace lumedra
