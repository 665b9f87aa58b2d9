// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/entry/floating_button.h"

#include <QEvent>

namespace lumedra {

namespace {
constexpr int kMargin = 24;
}

FloatingButton::FloatingButton(QWidget *parent)
    : QPushButton(parent)
{
    setProperty("fab", true);
    setMinimumHeight(48);
    setCursor(Qt::PointingHandCursor);
    // The parent must not be null: it is dereferenced here and in place(). Its events are watched
    // so the button can follow its size.
    parent->installEventFilter(this);
    place();
    raise();
}

bool FloatingButton::eventFilter(QObject *watched, QEvent *event)
{
    // Both resizes and layout requests re-place the button. The event is still passed on, so the
    // parent handles it as usual.
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        place();
    return QPushButton::eventFilter(watched, event);
}

void FloatingButton::place()
{
    adjustSize();
    // The button is never smaller than 120 × 48, even for a short label.
    const QSize s = sizeHint().expandedTo(QSize(120, 48));
    resize(s);
    // For example, a parent of 800 × 600 with a 140 × 48 button puts it at (636, 528).
    move(parentWidget()->width() - s.width() - kMargin, parentWidget()->height() - s.height() - kMargin);
    // Raising on every placement keeps the button above sibling widgets created after it.
    raise();
}

} // namespace lumedra
