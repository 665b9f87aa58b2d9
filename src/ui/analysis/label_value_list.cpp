// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/analysis/label_value_list.h"

#include <QGridLayout>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// The grid is this widget's own layout with no margins; column 0 gets stretch 1, so it takes all
// spare width and pushes the values and chips to the right edge.
LabelValueList::LabelValueList(Theme *theme, QWidget *parent)
    : QWidget(parent)
    , m_theme(theme)
    , m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(6);
    m_grid->setColumnStretch(0, 1);
}

void LabelValueList::setRows(const QList<LabelValueRow> &rows)
{
    // Widgets are rebuilt only when the row count changes: refreshing 4 rows with 4 new rows
    // creates nothing and only rewrites texts, while going from 4 to 5 deletes all 12 widgets
    // (deleting a child also removes it from the grid) and builds 15 new ones at grid rows 0 to 4.
    if (rows.size() != m_labels.size()) {
        for (QWidget *w : std::as_const(m_labels))
            delete w;
        for (QWidget *w : std::as_const(m_values))
            delete w;
        for (QWidget *w : std::as_const(m_chips))
            delete w;
        m_labels.clear();
        m_values.clear();
        m_chips.clear();
        for (int i = 0; i < rows.size(); ++i) {
            auto *label = new QLabel(this);
            label->setObjectName(u"rowLabel_%1"_s.arg(i));
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            auto *value = new QLabel(this);
            value->setObjectName(u"rowValue_%1"_s.arg(i));
            value->setTextFormat(Qt::PlainText);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            QFont f = value->font();
            f.setBold(true);
            value->setFont(f);
            auto *chip = new Chip(m_theme, this);
            chip->setObjectName(u"rowChip_%1"_s.arg(i));
            m_grid->addWidget(label, i, 0);
            m_grid->addWidget(value, i, 1);
            m_grid->addWidget(chip, i, 2);
            m_labels << label;
            m_values << value;
            m_chips << chip;
        }
    }
    // Texts are rewritten on every call; setTone runs only when the tone differs, and a chip whose
    // text is empty is hidden rather than removed, so its grid cell stays.
    for (int i = 0; i < rows.size(); ++i) {
        const LabelValueRow &r = rows[i];
        m_labels[i]->setText(r.label);
        m_values[i]->setText(r.value);
        m_chips[i]->setText(r.chip);
        if (m_chips[i]->tone() != r.chipTone)
            m_chips[i]->setTone(r.chipTone);
        m_chips[i]->setVisible(!r.chip.isEmpty());
    }
}

QString LabelValueList::label(int row) const
{
    // QList::value returns nullptr for an index out of range, so label(-1) or label(rowCount())
    // gives an empty string instead of failing.
    const QLabel *l = m_labels.value(row);
    return l ? l->text() : QString();
}

QString LabelValueList::value(int row) const
{
    const QLabel *l = m_values.value(row);
    return l ? l->text() : QString();
}

} // namespace lumedra
