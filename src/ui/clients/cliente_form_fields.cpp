// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/clients/cliente_form_fields.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QValidator>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Name fields take letters (with the Latin-1 accents), spaces, apostrophes, full stops and hyphens.
class NameValidator final : public QValidator
{
public:
    using QValidator::QValidator;
    // Every character is checked, so pasted text is judged as a whole. One character outside the
    // set returns Invalid, which QLineEdit rejects. An empty field is Acceptable, and Intermediate
    // is never returned.
    State validate(QString &input, int &) const override
    {
        for (const QChar c : std::as_const(input)) {
            if (!isNameCharacter(c))
                return Invalid;
        }
        return Acceptable;
    }
};

// QRegularExpressionValidator matches the whole text. With maxDigits 9 the pattern is [0-9]{0,9}:
// "123" and the empty string pass, while "12a" or ten digits are rejected.
QValidator *digitsValidator(int maxDigits, QObject *parent)
{
    return new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,%1}"_s.arg(maxDigits)), parent);
}

// A message sets the line's text and shows it. nullopt clears the text and hides the line.
void setError(QLabel *label, const std::optional<QString> &message)
{
    label->setText(message.value_or(QString()));
    label->setVisible(message.has_value());
}

} // namespace

ClienteFormFields::ClienteFormFields(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"clienteFormFields"_s);
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(16);
    m_grid->setVerticalSpacing(4);
    // Only column 1, the edits, stretches. Labels in column 0 keep their natural width.
    m_grid->setColumnStretch(1, 1);

    m_nif = addField(u"nifEdit"_s, m_nifLabel, m_nifError);
    m_nif->setValidator(digitsValidator(kNifMaxDigits, m_nif));
    m_nif->setMaxLength(kNifMaxDigits);
    m_nif->setInputMethodHints(Qt::ImhDigitsOnly);
    m_nome = addField(u"nomeEdit"_s, m_nomeLabel, m_nomeError);
    m_nome->setValidator(new NameValidator(m_nome));
    m_responsavel = addField(u"responsavelEdit"_s, m_responsavelLabel, m_responsavelError);
    m_responsavel->setValidator(new NameValidator(m_responsavel));
    // Email gets only an input hint and no validator. Any message about it arrives through
    // showErrors.
    m_email = addField(u"emailEdit"_s, m_emailLabel, m_emailError);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_telemovel = addField(u"telemovelEdit"_s, m_telemovelLabel, m_telemovelError);
    m_telemovel->setValidator(digitsValidator(kTelemovelMaxDigits, m_telemovel));
    m_telemovel->setMaxLength(kTelemovelMaxDigits);
    m_telemovel->setInputMethodHints(Qt::ImhDigitsOnly);
}

// Each field takes two grid rows: the label and edit on m_row, and the hidden error line under the
// edit. The third field lands on rows 4 and 5, and m_row is 10 after all five fields.
QLineEdit *ClienteFormFields::addField(const QString &name, QLabel *&label, QLabel *&error)
{
    label = new QLabel(this);
    label->setObjectName(name + u"Label"_s);
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    // The buddy lets a mnemonic in the label move focus to the edit.
    label->setBuddy(edit);
    error = new QLabel(this);
    error->setObjectName(name + u"Error"_s);
    error->setProperty("role", u"error"_s);
    error->hide();
    m_grid->addWidget(label, m_row, 0, Qt::AlignRight | Qt::AlignVCenter);
    m_grid->addWidget(edit, m_row, 1);
    m_grid->addWidget(error, m_row + 1, 1);
    m_row += 2;
    return edit;
}

ClienteFormInput ClienteFormFields::input() const
{
    // The brace order must match ClienteFormInput's member order: nif, nome, responsavel, email,
    // telemovel.
    return {m_nif->text(), m_nome->text(), m_responsavel->text(), m_email->text(), m_telemovel->text()};
}

void ClienteFormFields::setInput(const ClienteFormInput &in)
{
    m_nif->setText(in.nif);
    m_nome->setText(in.nome);
    m_responsavel->setText(in.responsavel);
    m_email->setText(in.email);
    m_telemovel->setText(in.telemovel);
}

void ClienteFormFields::showErrors(const ClienteFormErrors &e)
{
    setError(m_nifError, e.nif);
    setError(m_nomeError, e.nome);
    setError(m_responsavelError, e.responsavel);
    setError(m_emailError, e.email);
    setError(m_telemovelError, e.telemovel);
}

void ClienteFormFields::retranslate(AppLang lang)
{
    m_nifLabel->setText(_t(lang, u"NIF (9 dígitos)"_s, u"Tax ID (9 digits)"_s));
    m_nomeLabel->setText(_t(lang, u"Nome do Cliente"_s, u"Client Name"_s));
    m_responsavelLabel->setText(_t(lang, u"Pessoa Responsável"_s, u"Contact Person"_s));
    // The email label is the same in both languages.
    m_emailLabel->setText(u"Email"_s);
    m_telemovelLabel->setText(_t(lang, u"Telemóvel"_s, u"Mobile"_s));
}

void ClienteFormFields::submitOnReturn(QObject *context, const std::function<void()> &submit)
{
    // Each connection is tied to context, so it ends when context is destroyed. submit is copied
    // into every connection.
    for (QLineEdit *e : {m_nif, m_nome, m_responsavel, m_email, m_telemovel})
        connect(e, &QLineEdit::returnPressed, context, submit);
}

} // namespace lumedra
