// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

class QWidget;

namespace lumedra {

/**
 * Asks @p text under @p title with a row of buttons (the first one a text button that cancels,
 * the last one filled) in a window-modal dialog named @p objectName; its buttons are named
 * "{objectName}Button{i}". Answers the index of the button pressed, or 0 when the dialog is
 * closed another way.
 */
QCoro::Task<int> askChoice(QWidget *parent, QString objectName, QString title, QString text, QStringList buttons);

} // namespace lumedra
