// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "ui/kit/page.h"

#include <QCoro/QCoroTask>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lumedra {

struct AppContext;
class BusyButton;
class PasswordField;

/**
 * E-mail and password, the error line, "Entrar" (disabled while busy, so a double click sends
 * one sign-in) and "Esqueci-me da palavra-passe", which opens the recovery dialog.
 */
class AuthLoginForm final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AuthLoginForm)

public:
    AuthLoginForm(AppContext &ctx, AppLang lang, std::function<void()> onSignedIn,
                  std::function<void(bool)> holdGate, QWidget *parent = nullptr);

    bool isBusy() const;
    /// Fills in @p email and puts the focus on the password (an account was just created).
    void prefillEmail(const QString &email);

protected:
    void retranslate() override;

private:
    QCoro::Task<> signIn();
    void openRecovery();
    void setBusy(bool busy);

    AppContext &m_ctx;
    std::function<void()> m_onSignedIn;
    std::function<void(bool)> m_holdGate;
    QLabel *m_emailLabel;
    QLineEdit *m_email;
    QLabel *m_passwordLabel;
    PasswordField *m_password;
    QLabel *m_error;
    BusyButton *m_submit;
    QPushButton *m_forgot;
    bool m_hasError = false;
};

} // namespace lumedra
