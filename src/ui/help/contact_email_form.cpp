// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/help/contact_email_form.h"

#include "storage/backend.h"
#include "ui/desktop/desktop_services.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/icons.h"
#include "ui/kit/theme.h"
#include "ui/shell/app_context.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <chrono>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// A field's object name and its label in both languages; retranslate finds the label by that name
// plus "Label".
struct FieldLabel {
    const char16_t *name;
    const char16_t *pt;
    const char16_t *en;
};

// The message entry is included because its label is named "contactMessageEditLabel" in the
// constructor, so the same loop translates it.
constexpr FieldLabel kLabels[] = {
    {u"contactCompanyEdit", u"Empresa", u"Company"},
    {u"contactNifEdit", u"NIF (opcional)", u"Tax ID (optional)"},
    {u"contactNameEdit", u"Nome", u"Name"},
    {u"contactPhoneEdit", u"Contacto (opcional)", u"Phone (optional)"},
    {u"contactLocalityEdit", u"Localidade (opcional)", u"City (optional)"},
    {u"contactEmailEdit", u"Email", u"Email"},
    {u"contactSubjectEdit", u"Assunto", u"Subject"},
    {u"contactMessageEdit", u"Mensagem", u"Message"},
};

// Hidden error label named after its field plus "Error"; setError finds it by that name.
QLabel *errorLabel(const QString &name, QWidget *parent)
{
    auto *error = new QLabel(parent);
    error->setObjectName(name + u"Error"_s);
    error->setProperty("role", u"error"_s);
    error->hide();
    return error;
}

// A message shows the text under the field; nullopt clears and hides it. A label must exist for
// every name passed, since the lookup result is used directly.
void setError(QWidget *owner, const QString &name, const std::optional<QString> &message)
{
    auto *label = owner->findChild<QLabel *>(name + u"Error"_s);
    label->setText(message.value_or(QString()));
    label->setVisible(message.has_value());
}

} // namespace

ContactEmailForm::ContactEmailForm(AppContext &ctx, AppLang lang, QWidget *parent)
    : QWidget(parent)
    , m_ctx(ctx)
    , m_lang(lang)
{
    setObjectName(u"contactEmailForm"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    // Shown only on the mailto path. External links are not opened by the label; activating the
    // link opens the mail program with the form's current input instead of the bare address.
    m_localNotice = new QLabel(this);
    m_localNotice->setObjectName(u"contactLocalNotice"_s);
    m_localNotice->setWordWrap(true);
    m_localNotice->setTextFormat(Qt::RichText);
    m_localNotice->setTextInteractionFlags(Qt::TextBrowserInteraction);
    m_localNotice->setOpenExternalLinks(false);
    // Visibility is decided once, here; retranslate does not change it.
    m_localNotice->setVisible(usesMailto());
    connect(m_localNotice, &QLabel::linkActivated, this, [this](const QString &) { openMailto(input()); });
    layout->addWidget(m_localNotice);

    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(16);
    m_grid->setVerticalSpacing(10);
    m_grid->setColumnStretch(0, 1);
    m_grid->setColumnStretch(1, 1);

    // The request type spans both columns of row 0. Item data "info" or "help" is what input()
    // reports; the visible texts are set in retranslate.
    auto *tipoCell = new QWidget(this);
    auto *tipoLayout = new QVBoxLayout(tipoCell);
    tipoLayout->setContentsMargins(0, 0, 0, 0);
    tipoLayout->setSpacing(4);
    m_tipoLabel = new QLabel(tipoCell);
    m_tipo = new QComboBox(tipoCell);
    m_tipo->setObjectName(u"contactTipoCombo"_s);
    m_tipo->addItem(QString(), u"info"_s);
    m_tipo->addItem(QString(), u"help"_s);
    m_tipoLabel->setBuddy(m_tipo);
    tipoLayout->addWidget(m_tipoLabel);
    tipoLayout->addWidget(m_tipo);
    m_grid->addWidget(tipoCell, 0, 0, 1, 2);

    // Rows 1 to 4 hold two fields each; the subject spans both columns of row 4.
    m_company = addLine(u"contactCompanyEdit"_s, 1, 0);
    m_nif = addLine(u"contactNifEdit"_s, 1, 1);
    m_nif->setInputMethodHints(Qt::ImhDigitsOnly);
    m_name = addLine(u"contactNameEdit"_s, 2, 0);
    m_phone = addLine(u"contactPhoneEdit"_s, 2, 1);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_locality = addLine(u"contactLocalityEdit"_s, 3, 0);
    m_email = addLine(u"contactEmailEdit"_s, 3, 1);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_subject = addLine(u"contactSubjectEdit"_s, 4, 0, 2);

    auto *messageCell = new QWidget(this);
    auto *messageLayout = new QVBoxLayout(messageCell);
    messageLayout->setContentsMargins(0, 0, 0, 0);
    messageLayout->setSpacing(4);
    m_messageLabel = new QLabel(messageCell);
    m_messageLabel->setObjectName(u"contactMessageEditLabel"_s);
    m_message = new QPlainTextEdit(messageCell);
    m_message->setObjectName(u"contactMessageEdit"_s);
    m_message->setTabChangesFocus(true);
    const QFontMetrics fm(m_message->font());
    // Fixed to fit six lines: with line spacing 16 and document margin 4 this gives 16*6 + 2*4 + 8
    // = 112 pixels.
    m_message->setFixedHeight(fm.lineSpacing() * 6 + 2 * int(m_message->document()->documentMargin()) + 8);
    m_messageLabel->setBuddy(m_message);
    m_messageError = errorLabel(u"contactMessageEdit"_s, messageCell);
    messageLayout->addWidget(m_messageLabel);
    messageLayout->addWidget(m_message);
    messageLayout->addWidget(m_messageError);
    m_grid->addWidget(messageCell, 5, 0, 1, 2);
    layout->addLayout(m_grid);

    m_note = new QLabel(this);
    m_note->setObjectName(u"contactNote"_s);
    m_note->setProperty("role", u"muted"_s);
    m_note->setWordWrap(true);
    layout->addWidget(m_note);

    m_send = new BusyButton(this);
    m_send->setObjectName(u"contactSendButton"_s);
    // Busy state changes only through setSending, which send() uses only on the hosted path.
    m_send->setAutoBusy(false);
    m_send->setMinimumHeight(42);
    connect(m_send, &BusyButton::triggered, this, [this] { send(); });
    layout->addWidget(m_send);

    // Enter in any single-line field submits. The message entry is not in this list; Tab leaves it
    // instead of inserting a tab.
    for (QLineEdit *e : {m_company, m_nif, m_name, m_phone, m_locality, m_email, m_subject})
        connect(e, &QLineEdit::returnPressed, this, [this] { send(); });
    retranslate();
    applyTheme();
}

// Each cell stacks a label, the edit and its hidden error label; the trailing stretch keeps a
// row's cells top-aligned when one of them shows an error.
QLineEdit *ContactEmailForm::addLine(const QString &name, int row, int column, int columnSpan)
{
    auto *cell = new QWidget(this);
    auto *cellLayout = new QVBoxLayout(cell);
    cellLayout->setContentsMargins(0, 0, 0, 0);
    cellLayout->setSpacing(4);
    auto *label = new QLabel(cell);
    label->setObjectName(name + u"Label"_s);
    auto *edit = new QLineEdit(cell);
    edit->setObjectName(name);
    label->setBuddy(edit);
    cellLayout->addWidget(label);
    cellLayout->addWidget(edit);
    cellLayout->addWidget(errorLabel(name, cell));
    cellLayout->addStretch(1);
    m_grid->addWidget(cell, row, column, 1, columnSpan);
    return edit;
}

// The mailto path needs a backend that reports itself local; with no backend at all, the hosted
// path is chosen.
bool ContactEmailForm::usesMailto() const
{
    return m_ctx.backend && m_ctx.backend->isLocal();
}

void ContactEmailForm::setLang(AppLang lang)
{
    if (lang == m_lang)
        return;
    m_lang = lang;
    retranslate();
}

void ContactEmailForm::retranslate()
{
    // Labels not found by name are skipped.
    for (const FieldLabel &l : kLabels) {
        if (auto *label = findChild<QLabel *>(QString::fromUtf16(l.name) + u"Label"_s))
            label->setText(_t(m_lang, QString::fromUtf16(l.pt), QString::fromUtf16(l.en)));
    }
    m_tipoLabel->setText(_t(m_lang, u"Tipo de pedido"_s, u"Request type"_s));
    m_tipo->setItemText(0, contactCategoryLabel(m_lang, u"info"_s));
    m_tipo->setItemText(1, contactCategoryLabel(m_lang, u"help"_s));
    m_note->setText(_t(m_lang, u"Nota: a mensagem é enviada para o suporte. O seu email não é exposto publicamente."_s,
                       u"Note: the message is sent to support. Your email is not publicly exposed."_s));
    // On the mailto path the button text and the note are replaced, and the button is disabled
    // when no operator address is configured. The address is HTML-escaped both in the link target
    // and in its visible text.
    if (usesMailto()) {
        const QString address = m_ctx.config.operatorEmail.trimmed();
        QString text = _t(m_lang, u"O envio a partir do Lumedra precisa do serviço alojado; com os dados guardados neste computador não há envio de emails."_s,
                          u"Sending from Lumedra needs the hosted service; with the data kept on this computer no e-mail is sent."_s);
        if (!address.isEmpty())
            text += u" "_s + _t(m_lang, u"Escreva-nos para "_s, u"Write to us at "_s) + u"<a href=\"mailto:"_s
                    + address.toHtmlEscaped() + u"\">"_s + address.toHtmlEscaped() + u"</a>."_s;
        m_localNotice->setText(text);
        m_send->setIdleText(_t(m_lang, u"Escrever por email"_s, u"Write by email"_s));
        m_send->setEnabled(!address.isEmpty());
        m_note->setText(_t(m_lang, u"Nota: o seu programa de email abre com a mensagem preenchida."_s,
                           u"Note: your e-mail program opens with the message filled in."_s));
    } else {
        m_send->setIdleText(_t(m_lang, u"Enviar"_s, u"Send"_s));
    }
    m_send->setBusyText(_t(m_lang, u"A enviar..."_s, u"Sending..."_s));
    // Errors are refreshed only after a send attempt, so they reappear in the new language; an
    // untouched form shows none.
    if (m_checked)
        showErrors(checkContactForm(m_lang, input()));
}

void ContactEmailForm::applyTheme()
{
    if (!m_ctx.theme)
        return;
    // While sending, the icon stays empty so the busy arc has its place; otherwise it is drawn in
    // the onPrimary color.
    if (!m_sending)
        m_send->setIcon(themedIcon(IconName::send, m_ctx.theme->color(ColorRole::onPrimary)));
    m_localNotice->setStyleSheet(u"QLabel { background: %1; color: %2; border-radius: 10px; padding: 12px; }"_s.arg(
        m_ctx.theme->color(ColorRole::secondaryContainer).name(),
        m_ctx.theme->color(ColorRole::onSecondaryContainer).name()));
}

ContactFormInput ContactEmailForm::input() const
{
    ContactFormInput in;
    // The request type is the item data, not the translated visible text.
    in.tipo = m_tipo->currentData().toString();
    in.company = m_company->text();
    in.nif = m_nif->text();
    in.name = m_name->text();
    in.phone = m_phone->text();
    in.locality = m_locality->text();
    in.email = m_email->text();
    in.subject = m_subject->text();
    in.message = m_message->toPlainText();
    return in;
}

// Phone and locality get no error here, so their labels stay hidden.
void ContactEmailForm::showErrors(const ContactFormErrors &e)
{
    setError(this, u"contactCompanyEdit"_s, e.company);
    setError(this, u"contactNifEdit"_s, e.nif);
    setError(this, u"contactNameEdit"_s, e.name);
    setError(this, u"contactEmailEdit"_s, e.email);
    setError(this, u"contactSubjectEdit"_s, e.subject);
    setError(this, u"contactMessageEdit"_s, e.message);
}

// Clearing m_checked stops later language changes from re-validating the emptied form; the empty
// errors value passed to showErrors is used to clear the labels.
void ContactEmailForm::reset()
{
    m_checked = false;
    m_tipo->setCurrentIndex(0);
    for (QLineEdit *e : {m_company, m_nif, m_name, m_phone, m_locality, m_email, m_subject})
        e->clear();
    m_message->clear();
    showErrors({});
}

void ContactEmailForm::setSending(bool sending)
{
    m_sending = sending;
    m_send->setBusy(sending);
    // The turning arc takes the icon's place.
    if (sending)
        m_send->setIcon(QIcon());
    else
        applyTheme();
}

QCoro::Task<> ContactEmailForm::openMailto(ContactFormInput in)
{
    const QString link = contactMailtoLink(m_lang, m_ctx.config.operatorEmail, in);
    // Nothing happens when no link is produced.
    if (link.isEmpty())
        co_return;
    // The form may be destroyed while the file is being opened, so the failure toast is shown only
    // if it still exists.
    QPointer<ContactEmailForm> self(this);
    try {
        co_await m_ctx.desktop->openFile(link);
    } catch (const std::exception &e) {
        if (self)
            m_ctx.desktop->toast(this, _t(m_lang, u"Não foi possível abrir o programa de email."_s,
                                          u"Could not open the e-mail program."_s)
                                           + u" ("_s + QString::fromUtf8(e.what()) + u')');
    }
}

QCoro::Task<> ContactEmailForm::send()
{
    // A second send is refused while a hosted request is still running.
    if (m_sending)
        co_return;
    // From now on retranslate re-validates, so errors follow language changes.
    m_checked = true;
    const ContactFormInput in = input();
    const ContactFormErrors errors = checkContactForm(m_lang, in);
    showErrors(errors);
    if (!errors.ok())
        co_return;
    // On the local path the validated input opens the mail program; the button never enters its
    // busy state.
    if (usesMailto()) {
        co_await openMailto(in);
        co_return;
    }

    setSending(true);
    QPointer<ContactEmailForm> self(this);
    // The language is fixed before awaiting, so the request body and the resulting notice use the
    // language in effect when sending began, even if setLang runs meanwhile.
    const AppLang lang = m_lang;
    ContactSendOutcome outcome;
    // A thrown error becomes an unsent outcome whose notice carries the error text.
    try {
        const FunctionResponse answer = co_await m_ctx.backend->invokeFunction(
            u"contact-email"_s, contactRequestBody(lang, in), std::chrono::milliseconds(kContactTimeoutMs));
        outcome = contactSendOutcome(lang, answer.httpStatus, answer.body);
    } catch (const std::exception &e) {
        outcome = {false, contactFailureNotice(lang, QString::fromUtf8(e.what()))};
    }
    // If the form was destroyed during the request, nothing more is touched.
    if (!self)
        co_return;
    setSending(false);
    m_ctx.desktop->toast(this, outcome.notice);
    // Only a successful send clears the form; after a failure the input is kept so the user can
    // try again.
    if (outcome.sent)
        reset();
}

} // namespace lumedra
