// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/clients/editar_cliente_page.h"

#include "ui/kit/card.h"
#include "ui/kit/page_frame.h"
#include "ui/kit/top_bar.h"
#include "ui/clients/cliente_form_fields.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// Shows the five text fields prefilled from the client. The id and years are kept aside because
// the form cannot edit them, and save puts them back. Back closes with nothing.
EditarClientePage::EditarClientePage(const Cliente &cliente, AppLang lang, Theme *theme,
                                     std::function<void(std::optional<Cliente>)> onClose, QWidget *parent)
    : Page(lang, theme, parent)
    , m_id(cliente.id)
    , m_anos(cliente.anos)
    , m_onClose(std::move(onClose))
{
    setObjectName(u"editarClientePage"_s);
    setProperty("surface", true);
    setAttribute(Qt::WA_StyledBackground);

    m_bar = new TopBar(theme, this);
    m_bar->setBackVisible(true);
    connect(m_bar, &TopBar::backRequested, this, [this] {
        if (m_onClose)
            m_onClose(std::nullopt);
    });

    QWidget *canvas = addBarAndScroll(this, m_bar).canvas;
    auto *card = new Card(canvas);
    card->setObjectName(u"editarClienteCard"_s);
    card->setMaximumWidth(640);
    m_fields = new ClienteFormFields(card);
    // Values go in form order: tax number, name, contact person, e-mail, phone.
    m_fields->setInput({cliente.nif, cliente.nome, cliente.responsavel, cliente.email, cliente.telemovel});
    m_save = new QPushButton(card);
    m_save->setObjectName(u"saveChangesButton"_s);
    m_save->setDefault(true);
    m_save->setMinimumHeight(40);
    connect(m_save, &QPushButton::clicked, this, &EditarClientePage::save);
    card->body()->setContentsMargins(28, 24, 28, 24);
    card->body()->addWidget(m_fields);
    card->body()->addSpacing(16);
    card->body()->addWidget(m_save);

    centreCardOnCanvas(canvas, card);

    m_fields->submitOnReturn(this, [this] { save(); });
    setFocusProxy(m_fields->nifEdit());
    retranslate();
}

void EditarClientePage::retranslate()
{
    m_bar->setTitle(_t(u"Editar Cliente"_s, u"Edit Client"_s));
    m_bar->setBackToolTip(_t(u"Voltar"_s, u"Back"_s));
    m_fields->retranslate(lang());
    m_save->setText(_t(u"Guardar alterações"_s, u"Save changes"_s));
    // As on the create page, errors show only after the first save attempt and are re-checked in
    // the new language.
    if (m_checked)
        m_fields->showErrors(checkEditarCliente(lang(), m_fields->input()));
}

void EditarClientePage::save()
{
    m_checked = true;
    const ClienteFormInput in = m_fields->input();
    const ClienteFormErrors errors = checkEditarCliente(lang(), in);
    m_fields->showErrors(errors);
    if (!errors.ok())
        return;
    Cliente c;
    // The id and years are the ones copied at construction, not re-read from any list.
    c.id = m_id;
    c.anos = m_anos;
    c.nif = in.nif.trimmed();
    c.nome = in.nome.trimmed();
    c.responsavel = in.responsavel.trimmed();
    c.email = in.email.trimmed();
    c.telemovel = in.telemovel.trimmed();
    // With no onClose set, a valid save only clears the shown errors.
    if (m_onClose)
        m_onClose(c);
}

} // namespace lumedra
