// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/kit/choice_chip_group.h"

#include "ui/kit/choice_chip.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>

namespace lumedra {

ChoiceChipGroup::ChoiceChipGroup(Theme *theme, QWidget *parent)
    : QWidget(parent)
    , m_theme(theme)
    , m_layout(new QHBoxLayout(this))
    , m_group(new QButtonGroup(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    // The stretch goes in first and stays last, because addChip inserts each chip at its own
    // index, which is always before the stretch.
    m_layout->addStretch(1);
    m_group->setExclusive(true);
    // idClicked carries the id that addChip gave the button, which equals the chip's index, so a
    // click goes straight into setCurrentIndex.
    connect(m_group, &QButtonGroup::idClicked, this, &ChoiceChipGroup::setCurrentIndex);
}

int ChoiceChipGroup::addChip(const QString &text, const QString &objectName)
{
    auto *chip = new ChoiceChip(text, m_theme, this);
    chip->setObjectName(objectName);
    // The group watches each chip's key presses so that the arrow keys can move the choice between
    // chips.
    chip->installEventFilter(this);
    // count() is read before the append, so the first chip gets 0; the button id, the layout
    // position and the list position stay equal.
    const int index = count();
    m_group->addButton(chip, index);
    m_layout->insertWidget(index, chip);
    m_chips.append(chip);
    return index;
}

void ChoiceChipGroup::setChipText(int index, const QString &text)
{
    if (ChoiceChip *c = chip(index))
        c->setText(text);
}

ChoiceChip *ChoiceChipGroup::chip(int index) const
{
    return index >= 0 && index < count() ? m_chips.at(index) : nullptr;
}

void ChoiceChipGroup::setCurrentIndex(int index)
{
    if (index < 0 || index >= count())
        return;
    // The chip is checked before the equality test, so passing the current index again still shows
    // its chip as checked, while only a real change updates m_current and emits.
    m_chips.at(index)->setChecked(true);
    if (index == m_current)
        return;
    m_current = index;
    Q_EMIT currentChanged(index);
}

bool ChoiceChipGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const int at = static_cast<int>(m_chips.indexOf(static_cast<ChoiceChip *>(watched)));
        int next = -1;
        if (key == Qt::Key_Left || key == Qt::Key_Up)
            next = at - 1;
        else if (key == Qt::Key_Right || key == Qt::Key_Down)
            next = at + 1;
        // Example: with three chips, Right on index 2 gives next 3, which is out of range, so the
        // press is swallowed just below and the choice stays.
        if (next >= 0 && next < count()) {
            setCurrentIndex(next);
            m_chips.at(next)->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (next != -1)
            return true; // at the ends the arrow stays put
    }
    // Keys other than the four arrows pass through, so Return and Enter still reach the chip's own
    // keyPressEvent.
    return QWidget::eventFilter(watched, event);
}

} // namespace lumedra
