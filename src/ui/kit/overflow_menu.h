// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QString>

#include <functional>

class QAction;
class QObject;
class QToolButton;

namespace lumedra {

class TopBar;

/// A "more" button at the right of @p bar whose actions open as a menu at the first click.
QToolButton *addOverflowMenu(TopBar *bar, const QString &objectName);

/// Appends an action named @p objectName to @p menu; a click runs @p run while @p context lives.
QAction *addMenuAction(QToolButton *menu, const QString &objectName, QObject *context, std::function<void()> run);

} // namespace lumedra
