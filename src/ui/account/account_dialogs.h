// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace lumedra {

class DesktopServices;
class Theme;

/// The three fields of the change-password dialog, as typed.
struct PasswordChange {
    QString current;
    QString next;
    QString confirmation;
};

/**
 * "Alterar palavra-passe" ("changePasswordDialog"): the current, new and confirmation fields
 * ("currentPasswordEdit", "newPasswordEdit", "confirmPasswordEdit"), masked and shown together
 * by the eye button of the first, the 8-character tip, "Cancelar" and "Guardar"
 * ("changePasswordSaveButton"). Nothing unless "Guardar" closed it.
 */
QCoro::Task<std::optional<PasswordChange>> askPasswordChange(QWidget *parent, AppLang lang, Theme *theme);

/**
 * The warning before an account deletion request: "Eliminar conta" with its text, "Cancelar"
 * and "Continuar". Yes only for "Continuar".
 */
QCoro::Task<bool> showActionWarningDialog(QWidget *screen, DesktopServices &desktop, bool isPt);

/**
 * A legal document ("legalDocumentDialog", 720 wide): its title and its Markdown, selectable,
 * in the theme's colours, block quotes with a bar at the left and links that are not followed;
 * "Fechar" closes it.
 */
QCoro::Task<> showLegalDocument(QWidget *parent, AppLang lang, Theme *theme, QString title, QString markdown);

} // namespace lumedra
