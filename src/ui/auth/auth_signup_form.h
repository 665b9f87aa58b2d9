// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/app/auth_rules.h"
#include "ui/kit/page.h"

#include <QCoro/QCoroTask>

class QLabel;
class QLineEdit;

namespace lumedra {

struct AppContext;
class BusyButton;
class PasswordField;

/**
 * The account form: nine fields and "Criar conta". Its texts are Portuguese in both interface
 * languages. The checks run in order and the first failure is shown as a notice.
 */
class AuthSignupForm final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AuthSignupForm)

public:
    AuthSignupForm(AppContext &ctx, AppLang lang, QWidget *parent = nullptr);

    SignupInput input() const;

Q_SIGNALS:
    /// The account was created; the screen goes back to sign-in mode.
    /// An account was created for @p email.
    void signedUp(const QString &email);

protected:
    void retranslate() override;

private:
    QCoro::Task<> submit();
    QLineEdit *addField(const QString &objectName, const QString &label);

    AppContext &m_ctx;
    QLineEdit *m_fullName;
    QLineEdit *m_locality;
    QLineEdit *m_companyName;
    QLineEdit *m_companyNif;
    QLineEdit *m_phone;
    QLineEdit *m_sector;
    QLineEdit *m_employees;
    QLineEdit *m_email;
    PasswordField *m_password;
    BusyButton *m_submit;
};

} // namespace lumedra
