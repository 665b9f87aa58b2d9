// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/simulators/sim_number_field.h"

#include "core/simulators/veiculo_sim.h"

#include <QLabel>
#include <QLineEdit>
#include <QValidator>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Drops what a number field cannot hold instead of refusing the whole edit, so a pasted
// "12 500,00 €" still arrives as "12500,00".
class DigitsValidator final : public QValidator
{
public:
    using QValidator::QValidator;

    // Filters the text and always returns Acceptable, so no edit is refused. When characters were
    // dropped, the cursor moves to the filtered length of the text left of it. For example, "12
    // 500,00 €" with the cursor at 11 becomes "12500,00" with the cursor at 8.
    State validate(QString &input, int &pos) const override
    {
        const QString kept = filtrarTextoNumero(input);
        if (kept.size() != input.size()) {
            pos = static_cast<int>(filtrarTextoNumero(QStringView(input).left(pos)).size());
            input = kept;
        }
        return Acceptable;
    }
};

} // namespace

SimNumberField::SimNumberField(const QString &name, Parser parser, bool digitsOnly, QWidget *parent)
    : QWidget(parent)
    , m_parser(std::move(parser))
{
    // Child object names are all derived from name, so each part of the field can be found by
    // name.
    setObjectName(name + u"Field"_s);
    m_caption = new QLabel(this);
    m_caption->setObjectName(name + u"Caption"_s);
    m_caption->setWordWrap(true);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(name);
    m_edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The validator is parented to the line edit, so it is deleted with it.
    if (digitsOnly)
        m_edit->setValidator(new DigitsValidator(m_edit));
    m_caption->setBuddy(m_edit);
    m_note = new QLabel(this);
    m_note->setObjectName(name + u"Note"_s);
    m_note->setProperty("role", u"muted"_s);
    m_note->setWordWrap(true);
    // The note and error rows start hidden and only appear once they are given text.
    m_note->hide();
    m_error = new QLabel(this);
    m_error->setObjectName(name + u"Error"_s);
    m_error->setProperty("role", u"error"_s);
    m_error->setWordWrap(true);
    m_error->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(m_caption);
    layout->addWidget(m_edit);
    layout->addWidget(m_note);
    layout->addWidget(m_error);

    connect(m_edit, &QLineEdit::textEdited, this, &SimNumberField::onTextEdited);
    // Leaving the field drops any error message before editingDone is emitted.
    connect(m_edit, &QLineEdit::editingFinished, this, [this] {
        setError({});
        Q_EMIT editingDone();
    });
}

void SimNumberField::setCaption(const QString &caption)
{
    m_caption->setText(caption);
    // An empty caption hides its row, and the edit's accessible name follows the caption.
    m_caption->setVisible(!caption.isEmpty());
    m_edit->setAccessibleName(caption);
}

void SimNumberField::setNote(const QString &note)
{
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

void SimNumberField::setPlaceholder(const QString &text)
{
    m_edit->setPlaceholderText(text);
}

void SimNumberField::setLang(AppLang lang)
{
    m_lang = lang;
    // Re-running setError with the stored bad text rebuilds the message in the new language. If no
    // bad text is stored, the message just stays hidden.
    setError(m_badText);
}

void SimNumberField::setReadOnly(bool readOnly)
{
    m_edit->setReadOnly(readOnly);
}

void SimNumberField::showText(const QString &text, bool force)
{
    // While the user is editing a focused, editable field, an unforced redraw does not overwrite
    // what they are typing.
    if (!force && m_edit->hasFocus() && !m_edit->isReadOnly())
        return;
    // The text is only set when it differs, so an unchanged value keeps its cursor position.
    if (m_edit->text() != text)
        m_edit->setText(text);
    setError({});
}

QString SimNumberField::error() const
{
    // Returns nothing unless a bad text is stored, whatever the label holds.
    return m_badText.isEmpty() ? QString() : m_error->text();
}

void SimNumberField::onTextEdited(const QString &text)
{
    const std::optional<double> value = m_parser(text);
    // On a failed parse nothing is emitted, so listeners keep the last valid value.
    if (!value) {
        setError(text);
        return;
    }
    setError({});
    Q_EMIT valueTyped(*value, text);
}

void SimNumberField::setError(const QString &badText)
{
    // The bad text is stored so that setLang and error() can use it later.
    m_badText = badText;
    if (badText.isEmpty()) {
        m_error->clear();
        m_error->hide();
        return;
    }
    m_error->setText(_t(m_lang, u"“%1” não é um número; mantém-se o último valor válido."_s,
                        u"“%1” is not a number; the last valid value is kept."_s)
                         .arg(badText));
    m_error->show();
}

} // namespace lumedra
