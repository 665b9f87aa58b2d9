// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace lumedra {

struct AppContext;
class BusyButton;
class PasswordField;

/**
 * "Recuperar palavra-passe" in two stages: send the recovery e-mail, then paste the link or
 * code and choose a new password. Shown in the language of the screen that opened it.
 *
 * While the new password is being applied the sign-in gate is held: the recovery signs in
 * with a temporary session and out again, and the shell must not flash up in between.
 */
class PasswordRecoveryDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PasswordRecoveryDialog)

public:
    PasswordRecoveryDialog(AppContext &ctx, AppLang lang, const QString &email,
                           std::function<void(bool)> holdGate, QWidget *parent = nullptr);
    ~PasswordRecoveryDialog() override;

    bool isSecondStage() const { return m_emailSent; }
    QString message() const;

private:
    QCoro::Task<> sendEmail();
    QCoro::Task<> apply();
    void enterSecondStage();
    void setMessage(const QString &text);
    QString _t(const QString &pt, const QString &en) const { return lumedra::_t(m_lang, pt, en); }

    AppContext &m_ctx;
    AppLang m_lang;
    std::function<void(bool)> m_holdGate;
    bool m_emailSent = false;
    bool m_holding = false;
    QLineEdit *m_email;
    BusyButton *m_send;
    QFrame *m_divider;
    QWidget *m_stageTwo;
    QPlainTextEdit *m_link;
    PasswordField *m_newPassword;
    PasswordField *m_confirm;
    BusyButton *m_apply;
    QLabel *m_message;
    QPushButton *m_close;
};

} // namespace lumedra
