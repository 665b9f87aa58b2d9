// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "support/frame_fixture.h"

#include "ui/account/client_area_page.h"
#include "ui/kit/password_field.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace lumedra::test {

/// The dialog named @p name that is open now (finished ones linger until deleted).
inline QDialog *openDialogNamed(QWidget *window, const QString &name)
{
    QDialog *found = nullptr;
    waitUntil([&] {
        for (QDialog *d : window->findChildren<QDialog *>(name)) {
            if (d->isVisible())
                found = d;
        }
        return found != nullptr;
    });
    return found;
}

/// Opens "Alterar palavra-passe" and fills and saves it (or cancels it when @p save is false).
inline void changePasswordThroughDialog(FrameFixture &f, const QString &current, const QString &next,
                                        const QString &confirmation, bool save = true)
{
    QTest::mouseClick(f.w<QPushButton>(QStringLiteral("changePasswordButton")), Qt::LeftButton);
    QDialog *d = openDialogNamed(f.window(), QStringLiteral("changePasswordDialog"));
    ASSERT_TRUE(d);
    child<QLineEdit>(d, QStringLiteral("currentPasswordEdit"))->setText(current);
    child<QLineEdit>(d, QStringLiteral("newPasswordEdit"))->setText(next);
    child<QLineEdit>(d, QStringLiteral("confirmPasswordEdit"))->setText(confirmation);
    QTest::mouseClick(child<QPushButton>(d, save ? QStringLiteral("changePasswordSaveButton")
                                                 : QStringLiteral("changePasswordCancelButton")),
                      Qt::LeftButton);
}

inline void answerAccountPasswordDialog(QWidget *window, const QString &password)
{
    QDialog *d = openDialogNamed(window, QStringLiteral("passwordConfirmDialog"));
    ASSERT_TRUE(d);
    child<QLineEdit>(d, QStringLiteral("passwordConfirmEdit"))->setText(password);
    QTest::mouseClick(child<QPushButton>(d, QStringLiteral("passwordConfirmAcceptButton")), Qt::LeftButton);
}

/// Whether the sign-in screen is showing (the shell is gone).
inline bool onSignInScreen(FrameFixture &f)
{
    auto *email = f.window()->findChild<QLineEdit *>(QStringLiteral("loginEmailEdit"));
    return !f.shell() && email && email->isVisible();
}

} // namespace lumedra::test
