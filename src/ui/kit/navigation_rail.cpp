// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/kit/navigation_rail.h"

#include "ui/kit/theme_binding.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

NavigationRail::NavigationRail(Theme *theme, QWidget *parent)
    : QFrame(parent)
    , m_binding(new ThemeBinding(this, theme, [this] { applyTheme(); }))
    , m_layout(new QVBoxLayout(this))
{
    setProperty("kit", u"navigationRail"_s);
    setAttribute(Qt::WA_StyledBackground);
    // The rail has a fixed width of 96 px; each entry's expanding horizontal policy fills the
    // space inside the margins.
    setFixedWidth(96);
    m_layout->setContentsMargins(8, 12, 8, 12);
    m_layout->setSpacing(6);
    // The stretch stays last, because addEntry inserts each button at its own index, which is
    // always before it.
    m_layout->addStretch(1);
}

int NavigationRail::addEntry(IconName icon, const QString &label, const QString &objectName)
{
    auto *button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setProperty("kit", u"railEntry"_s);
    button->setText(label);
    button->setAccessibleName(label);
    button->setCheckable(true);
    button->setAutoExclusive(false); // the rail keeps the single choice itself
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(24, 24));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->installEventFilter(this);
    // The index is captured by value when the entry is made; entries are only ever appended, so it
    // stays the button's position.
    const int index = count();
    connect(button, &QToolButton::clicked, this, [this, index] { setCurrentIndex(index); });
    m_layout->insertWidget(index, button);
    m_entries.append({button, icon});
    // All icons are redrawn, so the new entry gets its unselected colour straight away.
    applyTheme();
    return index;
}

void NavigationRail::setEntryLabel(int index, const QString &label)
{
    if (QToolButton *b = entryButton(index)) {
        b->setText(label);
        b->setAccessibleName(label);
    }
}

QToolButton *NavigationRail::entryButton(int index) const
{
    return index >= 0 && index < count() ? m_entries.at(index).button : nullptr;
}

void NavigationRail::setCurrentIndex(int index)
{
    if (index < 0 || index >= count())
        return;
    // Every button's check state is rewritten each time: clicking the current entry toggles it
    // off, the loop checks it again, and no signal is sent because changed is false.
    const bool changed = index != m_current;
    m_current = index;
    for (int i = 0; i < count(); ++i)
        m_entries.at(i).button->setChecked(i == index);
    applyTheme();
    if (changed)
        Q_EMIT currentChanged(index);
}

bool NavigationRail::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        int at = -1;
        // The watched object is looked up by a linear search; at stays -1 when it is not one of
        // the entry buttons.
        for (int i = 0; i < count(); ++i)
            if (m_entries.at(i).button == watched)
                at = i;
        int next = -1;
        switch (key->key()) {
        case Qt::Key_Up: next = at - 1; break;
        case Qt::Key_Down: next = at + 1; break;
        // Home and End jump to the first and last entries.
        case Qt::Key_Home: next = 0; break;
        case Qt::Key_End: next = count() - 1; break;
        case Qt::Key_Return:
        // Return and Enter select the focused entry itself.
        case Qt::Key_Enter: next = at; break;
        // Keys outside this set are not handled here and go on to the button.
        default: return QFrame::eventFilter(watched, event);
        }
        // Example: Up on entry 0 gives -1 and Down on the last gives count(), so nothing moves.
        if (at >= 0 && next >= 0 && next < count()) {
            setCurrentIndex(next);
            m_entries.at(next).button->setFocus(Qt::TabFocusReason);
        }
        // Every handled key is consumed, even at the ends, so an arrow never reaches the button's
        // own handling.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void NavigationRail::applyTheme()
{
    for (int i = 0; i < count(); ++i) {
        const bool selected = i == m_current;
        // The selected entry is drawn filled in onSecondaryContainer; the others are drawn
        // unfilled in onSurfaceVariant.
        const QColor c = m_binding->color(selected ? ColorRole::onSecondaryContainer : ColorRole::onSurfaceVariant);
        m_entries.at(i).button->setIcon(themedIcon(m_entries.at(i).icon, c, selected));
    }
}

} // namespace lumedra
