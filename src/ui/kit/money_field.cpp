// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/kit/money_field.h"

#include "core/common/number_format.h"
#include "core/common/number_input.h"

#include <QRegularExpressionValidator>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

MoneyField::MoneyField(QWidget *parent)
    : QLineEdit(parent)
{
    setProperty("kit", u"moneyField"_s);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    updateValidator();
    // textEdited fires only on user edits, not on setText or setValue, so valueEdited never echoes
    // changes made in code.
    connect(this, &QLineEdit::textEdited, this, [this] { Q_EMIT valueEdited(value()); });
}

std::optional<double> MoneyField::value() const
{
    // The whole current text is parsed on each call; text that is not a number gives an empty
    // optional.
    return parseDecimalInput(text());
}

void MoneyField::setValue(double value)
{
    setText(fmtEur(value));
}

void MoneyField::setAllowNegative(bool allow)
{
    m_allowNegative = allow;
    updateValidator();
}

void MoneyField::updateValidator()
{
    // When negatives are allowed, either the ASCII hyphen or the Unicode minus sign is accepted as
    // a leading sign.
    const QString sign = m_allowNegative ? u"[-\u2212]?"_s : QString();
    const QValidator *old = validator();
    // The pattern allows optional spaces, the optional sign, then digits, spaces, no-break spaces,
    // dots and commas, and an optional trailing euro sign, so "-1 234,50 €" passes while a letter
    // is refused.
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(u"^\\s*"_s + sign + u"[0-9 \u00A0.,]*\\s*\u20AC?\\s*$"_s), this));
    // The old validator is deleted only after the new one is installed, so the line edit never
    // points at a deleted validator.
    delete old;
}

} // namespace lumedra
