// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/auth/password_recovery_dialog.h"

#include "ui/shell/app_context.h"
#include "core/app/auth_rules.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/button_variant.h"
#include "ui/kit/password_field.h"
#include "ui/desktop/desktop_services.h"
#include "storage/backend.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// m_lang is fixed here and every text is set once in this constructor; nothing retranslates the
// dialog later.
PasswordRecoveryDialog::PasswordRecoveryDialog(AppContext &ctx, AppLang lang, const QString &email,
                                               std::function<void(bool)> holdGate, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_lang(lang)
    , m_holdGate(std::move(holdGate))
{
    setObjectName(u"passwordRecoveryDialog"_s);
    setWindowTitle(_t(u"Recuperar palavra-passe"_s, u"Password recovery"_s));
    // Window-modal blocks input only to the window that owns the dialog.
    setWindowModality(Qt::WindowModal);
    setMaximumWidth(460);
    setMinimumWidth(400);

    // The heading repeats the window title set just above.
    auto *title = new QLabel(windowTitle(), this);
    title->setObjectName(u"recoveryTitle"_s);
    title->setProperty("role", u"dialogTitle"_s);

    auto *emailLabel = new QLabel(_t(u"Email da conta"_s, u"Account email"_s), this);
    // Starts with the e-mail handed in by the caller, so the user can usually send the e-mail
    // straight away.
    m_email = new QLineEdit(email, this);
    m_email->setObjectName(u"recoveryEmailEdit"_s);
    m_email->setPlaceholderText(_t(u"ex.: "_s, u"e.g. "_s) + u"geral@empresa.pt"_s);
    emailLabel->setBuddy(m_email);
    m_send = new BusyButton(_t(u"Enviar email"_s, u"Send email"_s), this);
    m_send->setObjectName(u"recoverySendButton"_s);
    m_send->setBusyText(_t(u"A enviar..."_s, u"Sending..."_s));
    m_send->setMinimumHeight(40);

    m_divider = new QFrame(this);
    m_divider->setObjectName(u"recoveryDivider"_s);
    m_divider->setFrameShape(QFrame::HLine);
    m_divider->setFrameShadow(QFrame::Plain);
    // The divider and stage two stay hidden until enterSecondStage runs after a successful send.
    m_divider->hide();

    m_stageTwo = new QWidget(this);
    m_stageTwo->setObjectName(u"recoveryStageTwo"_s);
    auto *two = new QVBoxLayout(m_stageTwo);
    two->setContentsMargins(0, 0, 0, 0);
    two->setSpacing(4);
    auto *linkLabel = new QLabel(_t(u"Link final ou código"_s, u"Final link or code"_s), m_stageTwo);
    m_link = new QPlainTextEdit(m_stageTwo);
    m_link->setObjectName(u"recoveryLinkEdit"_s);
    // Without this, Tab would insert a tab character into the pasted link instead of moving on to
    // the new password.
    m_link->setTabChangesFocus(true);
    m_link->setPlaceholderText(_t(
        u"Cola o link (ou o código) recebido no email. Se clicares no link e abrir no browser, copia o URL final."_s,
        u"Paste the link (or code) from the email. If you open the link in a browser, copy the final URL."_s));
    const int lineHeight = m_link->fontMetrics().lineSpacing();
    // Three text lines plus 20 for the frame and margins. With a line spacing of 16 the box is 68
    // tall.
    m_link->setFixedHeight(lineHeight * 3 + 20);
    linkLabel->setBuddy(m_link);
    auto *newLabel = new QLabel(_t(u"Nova palavra-passe"_s, u"New password"_s), m_stageTwo);
    m_newPassword = new PasswordField(ctx.theme, lang, m_stageTwo);
    m_newPassword->setObjectName(u"recoveryNewPasswordEdit"_s);
    newLabel->setBuddy(m_newPassword);
    auto *confirmLabel = new QLabel(_t(u"Confirmar palavra-passe"_s, u"Confirm password"_s), m_stageTwo);
    m_confirm = new PasswordField(ctx.theme, lang, m_stageTwo);
    m_confirm->setObjectName(u"recoveryConfirmPasswordEdit"_s);
    confirmLabel->setBuddy(m_confirm);
    m_apply = new BusyButton(_t(u"Atualizar palavra-passe"_s, u"Update password"_s), m_stageTwo);
    m_apply->setObjectName(u"recoveryApplyButton"_s);
    m_apply->setBusyText(_t(u"A confirmar..."_s, u"Confirming..."_s));
    m_apply->setMinimumHeight(40);
    two->addWidget(linkLabel);
    two->addWidget(m_link);
    two->addSpacing(4);
    two->addWidget(newLabel);
    two->addWidget(m_newPassword);
    two->addSpacing(4);
    two->addWidget(confirmLabel);
    two->addWidget(m_confirm);
    two->addSpacing(8);
    two->addWidget(m_apply);
    m_stageTwo->hide();

    m_message = new QLabel(this);
    m_message->setObjectName(u"recoveryMessageLabel"_s);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    // Selectable so the user can copy an error text.
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_message->hide();

    m_close = new QPushButton(_t(u"Fechar"_s, u"Close"_s), this);
    m_close->setObjectName(u"recoveryCloseButton"_s);
    setButtonVariant(m_close, ButtonVariant::text);
    // Rejecting closes the dialog; the destructor gives back the sign-in gate if apply took it.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(6);
    layout->addWidget(title);
    layout->addSpacing(8);
    layout->addWidget(emailLabel);
    layout->addWidget(m_email);
    layout->addSpacing(6);
    layout->addWidget(m_send);
    layout->addWidget(m_divider);
    layout->addWidget(m_stageTwo);
    layout->addWidget(m_message);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    layout->addSpacing(4);
    layout->addLayout(buttons);

    connect(m_send, &BusyButton::triggered, this, [this] { sendEmail(); });
    connect(m_apply, &BusyButton::triggered, this, [this] { apply(); });
    // Before the e-mail is sent, Return sends it. After that the send button is hidden, so Return
    // applies the new password instead.
    connect(m_email, &QLineEdit::returnPressed, this, [this] {
        (m_emailSent ? static_cast<QPushButton *>(m_apply) : m_send)->click();
    });
}

// The gate taken in apply stays held for the rest of the dialog's life, including after failed
// attempts; this is the only place that releases it.
PasswordRecoveryDialog::~PasswordRecoveryDialog()
{
    if (m_holding && m_holdGate)
        m_holdGate(false);
}

QString PasswordRecoveryDialog::message() const
{
    // A hidden label reads as no message, whatever text it still holds.
    return m_message->isHidden() ? QString() : m_message->text();
}

void PasswordRecoveryDialog::setMessage(const QString &text)
{
    m_message->setText(text);
    // An empty text hides the label, so setMessage({}) clears the message line.
    m_message->setVisible(!text.isEmpty());
}

void PasswordRecoveryDialog::enterSecondStage()
{
    m_emailSent = true;
    // Hiding the send button means the e-mail can't be sent again from this dialog.
    m_send->hide();
    m_divider->show();
    m_stageTwo->show();
    m_link->setFocus();
    // Grows the dialog to fit the widgets that were just shown.
    adjustSize();
}

QCoro::Task<> PasswordRecoveryDialog::sendEmail()
{
    QPointer<PasswordRecoveryDialog> self(this);
    // The check sees the raw text, while the request below uses the trimmed address.
    if (const auto problem = checkRecoveryEmail(m_lang, m_email->text())) {
        // Nothing was sent, so the button leaves its busy state and can be used again.
        m_send->setBusy(false);
        setMessage(*problem);
        co_return;
    }
    BusyScope busy(m_send);
    // Clears any earlier error before the new attempt.
    setMessage({});
    try {
        co_await m_ctx.backend->resetPasswordForEmail(m_email->text().trimmed());
    } catch (const std::exception &e) {
        // setMessage is a member, so it is called only if the dialog still exists after the await.
        if (self)
            setMessage(_t(u"Erro ao enviar: "_s, u"Failed to send: "_s) + QString::fromUtf8(e.what()));
        co_return;
    }
    if (!self)
        co_return;
    enterSecondStage();
    setMessage(_t(u"Enviámos um email de recuperação. Abre o email e cola aqui o link final (ou o código, se receberes um)."_s,
                  u"We sent a recovery email. Open it and paste here the final link (or the code, if you receive one)."_s));
}

// Validates the pasted text and both passwords, takes the sign-in gate, and turns the pasted link
// or code into a session. It then sets the new password and signs out again. Every failure ends in
// one message line, and the dialog stays open so the user can retry.
QCoro::Task<> PasswordRecoveryDialog::apply()
{
    QPointer<PasswordRecoveryDialog> self(this);
    const QString email = m_email->text().trimmed();
    const QString pasted = m_link->toPlainText();
    const QString newPassword = m_newPassword->text();
    // The check gets the untrimmed e-mail, while the OTP request below uses the trimmed one.
    if (const auto problem = checkRecoveryApply(m_lang, m_email->text(), pasted, newPassword, m_confirm->text())) {
        m_apply->setBusy(false);
        setMessage(*problem);
        co_return;
    }
    BusyScope busy(m_apply);
    setMessage({});
    Backend &backend = *m_ctx.backend;
    // Copied to locals before any co_await, so the success path after a possible destruction needs
    // only these and the QPointer.
    DesktopServices &desktop = *m_ctx.desktop;
    // m_holding makes sure a retry after a failure does not call holdGate(true) a second time.
    if (m_holdGate && !m_holding) {
        m_holding = true;
        m_holdGate(true);
    }
    try {
        // planRecovery sorts the pasted text into one of three cases; it runs inside the try so
        // whatever it throws reaches the same catch.
        const RecoveryPlan plan = planRecovery(pasted);
        switch (plan.kind) {
        case RecoveryPlan::Kind::setSession:
            co_await backend.setSession(plan.refreshToken);
            break;
        case RecoveryPlan::Kind::linkError:
            // A bad link is turned into a thrown BackendError so it is reported through the same
            // catch and message as backend failures.
            throw BackendError(400, u"recovery_link"_s, plan.error);
        case RecoveryPlan::Kind::verifyToken: {
            OtpVerification v;
            v.type = OtpType::Recovery;
            v.email = email;
            v.token = plan.token;
            // An absent token hash is sent as an empty string.
            v.tokenHash = plan.tokenHash.value_or(QString());
            co_await backend.verifyOtp(v);
            break;
        }
        }
        co_await backend.updatePassword(newPassword);
        // Ends the temporary session opened by setSession or verifyOtp, so the user signs in again
        // with the new password.
        co_await backend.signOut();
    } catch (const std::exception &e) {
        if (self)
            setMessage(_t(u"Não foi possível recuperar: "_s, u"Recovery failed: "_s) + QString::fromUtf8(e.what()));
        co_return;
    }
    if (!self)
        co_return;
    // The parent and the notice text are taken before accept(), so the toast after it needs only
    // locals and not this.
    QWidget *screen = parentWidget();
    const QString done = _t(u"Palavra-passe atualizada. Já podes entrar com a nova palavra-passe."_s,
                            u"Password updated. You can now sign in with the new password."_s);
    accept();
    // The notice goes on the screen behind the dialog, since the dialog has just closed.
    if (screen)
        desktop.toast(screen, done);
}

} // namespace lumedra
