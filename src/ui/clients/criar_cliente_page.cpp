// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/clients/criar_cliente_page.h"

#include "ui/kit/card.h"
#include "ui/kit/page_frame.h"
#include "ui/kit/top_bar.h"
#include "ui/clients/cliente_form_fields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// Lays out the shared five-field form, then appends the year, client type and e-mail language rows
// to the same grid, with save and an id note below. Back closes with nothing; save closes with a
// new client only when every check passes.
CriarClientePage::CriarClientePage(AppLang lang, Theme *theme, std::function<QDateTime()> clock,
                                   std::function<void(std::optional<Cliente>)> onClose, QWidget *parent)
    : Page(lang, theme, parent)
    , m_clock(clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); })
    , m_onClose(std::move(onClose))
{
    setObjectName(u"criarClientePage"_s);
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
    card->setObjectName(u"criarClienteCard"_s);
    card->setMaximumWidth(640);

    m_fields = new ClienteFormFields(card);
    QGridLayout *grid = m_fields->grid();
    // New rows go after the rows the form already has. If it reports 5, the year row is 5, its
    // hint 6, the type 7 and the language 8.
    int row = grid->rowCount();
    m_yearLabel = new QLabel(card);
    m_year = new QComboBox(card);
    m_year->setObjectName(u"anoCombo"_s);
    const int currentYear = m_clock().date().year();
    for (int y : criarClienteYearOptions(currentYear))
        m_year->addItem(QString::number(y), y);
    // Selects the current year by item data, not by text, among the options
    // criarClienteYearOptions gives for that year.
    m_year->setCurrentIndex(m_year->findData(currentYear));
    m_yearLabel->setBuddy(m_year);
    m_yearHint = new QLabel(card);
    m_yearHint->setObjectName(u"anoHint"_s);
    m_yearHint->setProperty("role", u"muted"_s);
    m_yearHint->setWordWrap(true);
    grid->addWidget(m_yearLabel, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_year, row++, 1);
    grid->addWidget(m_yearHint, row++, 1);
    m_tipoLabel = new QLabel(card);
    m_tipo = new QComboBox(card);
    m_tipo->setObjectName(u"tipoClienteCombo"_s);
    // Item texts start empty and are set in retranslate; the fixed data values are what save
    // stores in tipoCliente.
    m_tipo->addItem(QString(), u"consultoria"_s);
    m_tipo->addItem(QString(), u"software"_s);
    m_tipoLabel->setBuddy(m_tipo);
    grid->addWidget(m_tipoLabel, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_tipo, row++, 1);
    m_idiomaLabel = new QLabel(card);
    m_idioma = new QComboBox(card);
    m_idioma->setObjectName(u"idiomaCombo"_s);
    // The labels are the same in both languages; the data code decides idiomaPreferido in save.
    m_idioma->addItem(u"PT"_s, u"pt"_s);
    m_idioma->addItem(u"EN"_s, u"en"_s);
    m_idiomaLabel->setBuddy(m_idioma);
    grid->addWidget(m_idiomaLabel, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_idioma, row++, 1);

    m_save = new QPushButton(card);
    m_save->setObjectName(u"saveClienteButton"_s);
    m_save->setDefault(true);
    m_save->setMinimumHeight(40);
    connect(m_save, &QPushButton::clicked, this, &CriarClientePage::save);
    m_note = new QLabel(card);
    m_note->setObjectName(u"idNote"_s);
    m_note->setProperty("role", u"muted"_s);
    m_note->setAlignment(Qt::AlignCenter);

    card->body()->setContentsMargins(28, 24, 28, 24);
    card->body()->addWidget(m_fields);
    card->body()->addSpacing(16);
    card->body()->addWidget(m_save);
    card->body()->addWidget(m_note);

    centreCardOnCanvas(canvas, card);

    // Pressing Return in the fields runs the same save as the button.
    m_fields->submitOnReturn(this, [this] { save(); });
    // Focus given to the page lands on the tax number field.
    setFocusProxy(m_fields->nifEdit());
    retranslate();
}

void CriarClientePage::retranslate()
{
    m_bar->setTitle(_t(u"Criar Cliente"_s, u"Create Client"_s));
    m_bar->setBackToolTip(_t(u"Voltar"_s, u"Back"_s));
    m_fields->retranslate(lang());
    m_yearLabel->setText(_t(u"Associar ao ano"_s, u"Associate to year"_s));
    m_yearHint->setText(_t(u"Podes adicionar o mesmo cliente a outros anos mais tarde (no separador \"Anos\")."_s,
                           u"You can add this client to other years later (in the \"Years\" tab)."_s));
    m_tipoLabel->setText(_t(u"Tipo de cliente"_s, u"Client type"_s));
    m_tipo->setItemText(0, _t(u"Consultoria (apoio mensal)"_s, u"Consulting (monthly support)"_s));
    m_tipo->setItemText(1, _t(u"Software (licença completa)"_s, u"Software (full license)"_s));
    m_idiomaLabel->setText(_t(u"Idioma do email"_s, u"Email language"_s));
    m_save->setText(_t(u"Guardar Cliente"_s, u"Save Client"_s));
    m_note->setText(_t(u"ID é gerado automaticamente."_s, u"ID is generated automatically."_s));
    // Errors appear only after the first save attempt. A later language switch re-runs the check,
    // so the messages follow the new language.
    if (m_checked)
        m_fields->showErrors(checkCriarCliente(lang(), m_fields->input()));
}

void CriarClientePage::save()
{
    // Set before the check, so retranslate keeps showing errors from now on, even after a failed
    // attempt.
    m_checked = true;
    const ClienteFormInput in = m_fields->input();
    const ClienteFormErrors errors = checkCriarCliente(lang(), in);
    m_fields->showErrors(errors);
    if (!errors.ok())
        return;
    Cliente c;
    // The id comes from the clock, so it is generated at save time, not when the page opened.
    c.id = Cliente::novoId(m_clock());
    c.nif = in.nif.trimmed();
    c.nome = in.nome.trimmed();
    c.responsavel = in.responsavel.trimmed();
    c.email = in.email.trimmed();
    c.telemovel = in.telemovel.trimmed();
    // The client starts with exactly one year, the selected one.
    c.anos = {m_year->currentData().toInt()};
    c.tipoCliente = m_tipo->currentData().toString();
    // Any code other than "en" falls back to Portuguese.
    c.idiomaPreferido = m_idioma->currentData().toString() == u"en"_s ? AppLang::en : AppLang::pt;
    if (m_onClose)
        m_onClose(c);
}

} // namespace lumedra
