// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QLineEdit>

#include <optional>

namespace lumedra {

/**
 * A line edit for an amount in euros. Typing is limited to what an amount can hold (digits,
 * separators, a sign, spaces, "€"); value() reads the text with parseDecimalInput and gives
 * nothing for text that is not a number. setValue() writes fmtEur; pages with a format of their
 * own write it with setText().
 */
class MoneyField final : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MoneyField)

public:
    explicit MoneyField(QWidget *parent = nullptr);

    std::optional<double> value() const;
    void setValue(double value);

    /// Refuses a leading "-" while typing (amounts that cannot be negative).
    void setAllowNegative(bool allow);

Q_SIGNALS:
    /// The user changed the text; carries the value it now reads as.
    void valueEdited(std::optional<double> value);

private:
    void updateValidator();

    bool m_allowNegative = true;
};

} // namespace lumedra
