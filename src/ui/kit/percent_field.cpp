// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/kit/percent_field.h"

#include "core/common/number_format.h"
#include "core/common/number_input.h"

#include <QRegularExpressionValidator>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

PercentField::PercentField(QWidget *parent)
    : QLineEdit(parent)
{
    setProperty("kit", u"percentField"_s);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // No range is set yet, so the first pattern allows a sign, and separators are allowed too.
    updateValidator();
    // textEdited fires only on user edits, never on setText, so setValue does not emit
    // valueEdited.
    connect(this, &QLineEdit::textEdited, this, [this] { Q_EMIT valueEdited(value()); });
}

std::optional<double> PercentField::value() const
{
    // An empty optional from parseDecimalInput is returned as it stands; otherwise, with a range 0
    // to 100, 150 reads as 100 and -5 as 0.
    std::optional<double> v = parseDecimalInput(text());
    if (!v)
        return v;
    if (m_min && *v < *m_min)
        return m_min;
    if (m_max && *v > *m_max)
        return m_max;
    return v;
}

void PercentField::setValue(double value)
{
    setText(fmtPct(value));
}

void PercentField::setRange(double min, double max)
{
    // Reversed bounds are swapped, so setRange(100, 0) equals setRange(0, 100).
    m_min = std::min(min, max);
    m_max = std::max(min, max);
    updateValidator();
}

void PercentField::setWholeNumbersOnly(bool whole)
{
    m_whole = whole;
    updateValidator();
}

void PercentField::updateValidator()
{
    // A sign, either a hyphen or a Unicode minus, is allowed unless a set minimum is zero or
    // above. In whole mode spaces, dots and commas drop out too. The "%" and surrounding white
    // space stay optional in both modes.
    const bool negative = !m_min || *m_min < 0;
    const QString sign = negative ? u"[-\u2212]?"_s : QString();
    const QString digits = m_whole ? u"[0-9]*"_s : u"[0-9 .,]*"_s;
    // The old validator is deleted only after the new one is installed, so the field never holds a
    // freed one.
    const QValidator *old = validator();
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(u"^\\s*"_s + sign + digits + u"\\s*%?\\s*$"_s), this));
    delete old;
}

} // namespace lumedra
