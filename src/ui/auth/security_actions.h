// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class QWidget;

namespace lumedra {

class Backend;
class DesktopServices;
class Theme;

/**
 * Asks the signed-in user to type the account password again before a destructive action and
 * answers whether it was right. No session: no, silently. Cancel or an empty (after trimming)
 * password: no, without contacting the back end. Otherwise signs in again with the session's
 * e-mail and the password exactly as typed; a failure shows "Password inválida." /
 * "Invalid password." at the bottom of the window and answers no.
 *
 * The dialog ("passwordConfirmDialog") is window-modal over @p screen's window. A @p screen
 * closed while the dialog is open answers no.
 */
QCoro::Task<bool> requirePasswordConfirmation(QWidget *screen, Backend &backend, DesktopServices &desktop,
                                              bool isPt, QString messageEn, QString messagePt,
                                              Theme *theme = nullptr);

} // namespace lumedra
