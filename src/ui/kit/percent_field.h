// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QLineEdit>

#include <optional>

namespace lumedra {

/**
 * A line edit for a percentage (12.5 means 12.5 %). Typing is limited to digits, separators,
 * a sign and "%"; value() reads the text with parseDecimalInput, clamped into the range when
 * one is set. setValue() writes fmtPct. With whole numbers only, just digits can be typed.
 */
class PercentField final : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PercentField)

public:
    explicit PercentField(QWidget *parent = nullptr);

    std::optional<double> value() const;
    void setValue(double value);

    /// Values outside [min, max] read as the nearer bound.
    void setRange(double min, double max);
    void setWholeNumbersOnly(bool whole);

Q_SIGNALS:
    void valueEdited(std::optional<double> value);

private:
    void updateValidator();

    std::optional<double> m_min;
    std::optional<double> m_max;
    bool m_whole = false;
};

} // namespace lumedra
