// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/help/contactos_page.h"

#include "ui/help/contact_email_form.h"
#include "ui/kit/card.h"
#include "ui/shell/app_context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// Builds a scroll area whose canvas holds one column: the title, the muted subtitle and a card
// with the contact form. The page's own layout has zero margins, so the scroll area fills the page
// edge to edge.
ContactosPage::ContactosPage(AppContext &ctx, AppLang lang, QWidget *parent)
    : Page(lang, ctx.theme, parent)
{
    setObjectName(u"contactosPage"_s);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"contactosScroll"_s);
    // With a resizable widget the canvas is stretched to the viewport's width, so the column
    // follows the window.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *canvas = new QWidget(scroll);
    canvas->setProperty("surface", true);
    scroll->setWidget(canvas);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    auto *column = new QVBoxLayout;
    column->setSpacing(8);
    m_title = new QLabel(canvas);
    m_title->setObjectName(u"contactosTitle"_s);
    QFont big = m_title->font();
    big.setPixelSize(30);
    big.setWeight(QFont::Bold);
    m_title->setFont(big);
    m_subtitle = new QLabel(canvas);
    m_subtitle->setObjectName(u"contactosSubtitle"_s);
    m_subtitle->setProperty("role", u"muted"_s);
    m_subtitle->setWordWrap(true);
    auto *card = new Card(canvas);
    card->setObjectName(u"contactFormCard"_s);
    card->body()->setContentsMargins(24, 20, 24, 20);
    m_form = new ContactEmailForm(ctx, lang, card);
    card->body()->addWidget(m_form);
    column->addWidget(m_title);
    column->addWidget(m_subtitle);
    column->addSpacing(10);
    column->addWidget(card);

    auto *holder = new QWidget(canvas);
    // The holder takes the row's stretch until it reaches 820 pixels. Past that, the spare width
    // falls to the trailing stretch, so the column stays at the left.
    holder->setMaximumWidth(820);
    holder->setLayout(column);
    auto *row = new QHBoxLayout;
    row->addWidget(holder, 1);
    row->addStretch(0);
    auto *outerColumn = new QVBoxLayout(canvas);
    outerColumn->setContentsMargins(32, 28, 32, 28);
    outerColumn->addLayout(row);
    // This stretch takes the spare height, so a short page keeps its content at the top instead of
    // spreading it out.
    outerColumn->addStretch(1);
    // Focus given to the page goes to the form.
    setFocusProxy(m_form);
    // Fills the texts for the starting language.
    retranslate();
}

void ContactosPage::retranslate()
{
    m_title->setText(_t(u"Contactos"_s, u"Contacts"_s));
    m_subtitle->setText(_t(u"Envie-nos uma mensagem sem revelar o seu email pessoal."_s,
                           u"Send us a message without revealing your personal email."_s));
    // The form keeps its own texts, so it gets the page's language each time the page
    // retranslates.
    m_form->setLang(lang());
}

void ContactosPage::themeChanged()
{
    // The form repaints its own widgets for the new theme before the page updates.
    m_form->applyTheme();
    update();
}

} // namespace lumedra
