// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "ui/kit/chip.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QGridLayout;
class QLabel;

namespace lumedra {

class Theme;

/// One row: the label, its value and an optional chip after the value.
struct LabelValueRow
{
    QString label;
    QString value;
    QString chip;                    ///< empty: no chip
    ChipTone chipTone = ChipTone::outline;
};

/**
 * Label–value rows, the label on the left and the value right-aligned. setRows() reuses the
 * widgets when the number of rows stays the same, so a recomputed page only changes texts.
 * Children: "rowLabel_i", "rowValue_i", "rowChip_i".
 */
class LabelValueList final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LabelValueList)

public:
    explicit LabelValueList(Theme *theme, QWidget *parent = nullptr);

    void setRows(const QList<LabelValueRow> &rows);
    int rowCount() const { return static_cast<int>(m_labels.size()); }
    QString label(int row) const;
    QString value(int row) const;

private:
    Theme *m_theme;
    QGridLayout *m_grid;
    QList<QLabel *> m_labels;
    QList<QLabel *> m_values;
    QList<Chip *> m_chips;
};

} // namespace lumedra
