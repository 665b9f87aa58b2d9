// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/kit/overflow_menu.h"

#include "ui/kit/icons.h"
#include "ui/kit/top_bar.h"

#include <QAction>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// The button is one of the bar's icon actions with an empty text, so only the "more" icon shows.
QToolButton *addOverflowMenu(TopBar *bar, const QString &objectName)
{
    QToolButton *button = bar->addIconAction(IconName::moreVert, QString(), objectName);
    // InstantPopup opens the attached actions as a menu at the first click, not after the button
    // is held down.
    button->setPopupMode(QToolButton::InstantPopup);
    // Matches the theme rule that sets the menu indicator image to none, so no arrow is drawn
    // beside the icon.
    button->setProperty("kit", u"overflowMenu"_s);
    return button;
}

QAction *addMenuAction(QToolButton *menu, const QString &objectName, QObject *context, std::function<void()> run)
{
    // The action is parented to the menu button, so it lives as long as the button; with @p
    // context as receiver, Qt drops the connection when context is destroyed.
    auto *action = new QAction(menu);
    action->setObjectName(objectName);
    menu->addAction(action);
    QObject::connect(action, &QAction::triggered, context, std::move(run));
    return action;
}

} // namespace lumedra
