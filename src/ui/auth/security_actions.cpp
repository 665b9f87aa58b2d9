// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/auth/security_actions.h"

#include "ui/kit/button_variant.h"
#include "ui/kit/dialog_await.h"
#include "ui/kit/password_field.h"
#include "ui/desktop/desktop_services.h"
#include "storage/backend.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// The dialog and its password field, returned together so the caller can read the field after the
// dialog has finished. Both are owned through the widget tree: the dialog belongs to the screen
// and the field to the dialog.
struct PasswordDialog {
    QDialog *dialog;
    PasswordField *field;
};

// Builds the dialog without showing it. The caller opens it, reads the field and deletes it.
PasswordDialog buildDialog(QWidget *screen, AppLang lang, const QString &message, Theme *theme)
{
    const auto t = [lang](const QString &pt, const QString &en) { return _t(lang, pt, en); };
    auto *dialog = new QDialog(screen);
    dialog->setObjectName(u"passwordConfirmDialog"_s);
    const QString title = t(u"Confirmação de segurança"_s, u"Security confirmation"_s);
    dialog->setWindowTitle(title);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumWidth(400);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);

    auto *titleLabel = new QLabel(title, dialog);
    titleLabel->setObjectName(u"passwordConfirmTitle"_s);
    titleLabel->setProperty("role", u"dialogTitle"_s);
    auto *messageLabel = new QLabel(message, dialog);
    messageLabel->setObjectName(u"passwordConfirmMessage"_s);
    // Plain text, so markup in the caller's message is shown literally.
    messageLabel->setTextFormat(Qt::PlainText);
    messageLabel->setWordWrap(true);
    // "Password" is the same word in both languages.
    auto *fieldLabel = new QLabel(u"Password"_s, dialog);
    auto *field = new PasswordField(theme, lang, dialog);
    field->setObjectName(u"passwordConfirmEdit"_s);
    fieldLabel->setBuddy(field);
    layout->addWidget(titleLabel);
    layout->addWidget(messageLabel);
    layout->addWidget(fieldLabel);
    layout->addWidget(field);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(t(u"Cancelar"_s, u"Cancel"_s), dialog);
    cancel->setObjectName(u"passwordConfirmCancelButton"_s);
    // Keeps Cancel from turning into the default button when it has focus, so Return still means
    // Confirm.
    cancel->setAutoDefault(false);
    setButtonVariant(cancel, ButtonVariant::text);
    auto *confirm = new QPushButton(t(u"Confirmar"_s, u"Confirm"_s), dialog);
    confirm->setObjectName(u"passwordConfirmAcceptButton"_s);
    confirm->setDefault(true); // Return in the field presses "Confirmar"
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    // Focusing a widget that is not shown yet makes it the one that gets focus when the dialog is
    // shown.
    field->setFocus();
    return {dialog, field};
}

} // namespace

// Asks the signed-in user for their password and checks it by signing in again with the current
// e-mail. It returns true only when the dialog is accepted, the password is not blank and that
// sign-in succeeds. With no current e-mail or no screen it returns false at once, without a
// dialog.
QCoro::Task<bool> requirePasswordConfirmation(QWidget *screen, Backend &backend, DesktopServices &desktop,
                                              bool isPt, QString messageEn, QString messagePt, Theme *theme)
{
    const QString email = backend.currentUserEmail().trimmed();
    if (email.isEmpty() || !screen)
        co_return false;
    const AppLang lang = isPt ? AppLang::pt : AppLang::en;

    // The dialog is a child of screen, so the screen's destruction during the wait would take the
    // dialog with it; both pointers are checked after the await.
    QPointer<QWidget> guard(screen);
    const PasswordDialog built = buildDialog(screen, lang, isPt ? messagePt : messageEn, theme);
    QPointer<QDialog> dialog(built.dialog);
    // result is the dialog's result code, compared with QDialog::Accepted below.
    const int result = co_await openAndAwait(built.dialog);
    // If either object is gone, return before touching built.field, which died with the dialog.
    if (!dialog || !guard)
        co_return false;
    // Only the emptiness test trims; the password goes out exactly as typed.
    const QString password = built.field->text();
    // Deletion is deferred to the event loop; without it, each call would leave one hidden dialog
    // alive under screen.
    dialog->deleteLater();
    // Cancel, closing the dialog, or a blank or whitespace-only password all count as not
    // confirmed, and no sign-in is attempted.
    if (result != QDialog::Accepted || password.trimmed().isEmpty())
        co_return false;

    try {
        co_await backend.signInWithPassword(email, password);
        co_return true;
    } catch (const std::exception &) {
        // Any failure, wrong password or not, reads the same to the user.
    }
    // The notice is shown only if the screen still exists after the sign-in attempt.
    if (guard)
        desktop.toast(guard, _t(lang, u"Password inválida."_s, u"Invalid password."_s));
    co_return false;
}

} // namespace lumedra
