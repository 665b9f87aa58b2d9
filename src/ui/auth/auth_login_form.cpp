// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/auth/auth_login_form.h"

#include "ui/shell/app_context.h"
#include "ui/auth/password_recovery_dialog.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/button_variant.h"
#include "ui/kit/password_field.h"
#include "core/common/iso8601.h"
#include "storage/backend.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// @p onSignedIn runs after a successful sign-in. @p holdGate is passed on to the password recovery
// dialog.
AuthLoginForm::AuthLoginForm(AppContext &ctx, AppLang lang, std::function<void()> onSignedIn,
                             std::function<void(bool)> holdGate, QWidget *parent)
    : Page(lang, ctx.theme, parent)
    , m_ctx(ctx)
    , m_onSignedIn(std::move(onSignedIn))
    , m_holdGate(std::move(holdGate))
{
    setObjectName(u"authLoginForm"_s);
    setFocusPolicy(Qt::StrongFocus);

    m_emailLabel = new QLabel(this);
    m_email = new QLineEdit(this);
    m_email->setObjectName(u"loginEmailEdit"_s);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_emailLabel->setBuddy(m_email);
    m_passwordLabel = new QLabel(this);
    m_password = new PasswordField(ctx.theme, lang, this);
    m_password->setObjectName(u"loginPasswordEdit"_s);
    m_passwordLabel->setBuddy(m_password);
    m_error = new QLabel(this);
    m_error->setObjectName(u"loginErrorLabel"_s);
    m_error->setProperty("role", u"error"_s);
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    m_error->hide();
    m_submit = new BusyButton(this);
    m_submit->setObjectName(u"loginButton"_s);
    m_submit->setDefault(true);
    m_submit->setMinimumHeight(40);
    m_forgot = new QPushButton(this);
    m_forgot->setObjectName(u"forgotPasswordButton"_s);
    setButtonVariant(m_forgot, ButtonVariant::text);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_emailLabel);
    layout->addWidget(m_email);
    layout->addSpacing(4);
    layout->addWidget(m_passwordLabel);
    layout->addWidget(m_password);
    layout->addSpacing(4);
    layout->addWidget(m_error);
    layout->addSpacing(6);
    layout->addWidget(m_submit);
    layout->addWidget(m_forgot, 0, Qt::AlignHCenter);
    // Focusing the form moves focus into the email field.
    setFocusProxy(m_email);

    connect(m_submit, &BusyButton::triggered, this, [this] { signIn(); });
    // Return in the email field moves to the password field. Return in the password field presses
    // the submit button.
    connect(m_email, &QLineEdit::returnPressed, m_password, qOverload<>(&QWidget::setFocus));
    connect(m_password, &QLineEdit::returnPressed, m_submit, &QPushButton::click);
    connect(m_forgot, &QPushButton::clicked, this, &AuthLoginForm::openRecovery);

    retranslate();
}

void AuthLoginForm::prefillEmail(const QString &email)
{
    m_email->setText(email);
    // The old password is cleared and focus goes to the password field, so the user only has to
    // type it.
    m_password->clear();
    m_password->setFocus();
}

bool AuthLoginForm::isBusy() const
{
    return m_submit->isBusy();
}

void AuthLoginForm::retranslate()
{
    m_emailLabel->setText(u"Email"_s);
    m_passwordLabel->setText(_t(u"Palavra-passe"_s, u"Password"_s));
    m_password->setLang(lang());
    m_submit->setIdleText(_t(u"Entrar"_s, u"Sign in"_s));
    m_submit->setBusyText(_t(u"Aguarda..."_s, u"Please wait..."_s));
    m_forgot->setText(_t(u"Esqueci-me da palavra-passe"_s, u"Forgot password"_s));
    // The error text is retranslated only while it is being shown.
    if (m_hasError)
        m_error->setText(_t(u"Email ou palavra-passe incorretos."_s, u"Invalid email or password."_s));
}

void AuthLoginForm::setBusy(bool busy)
{
    m_submit->setBusy(busy);
    // Recovery stays disabled while a sign-in is running.
    m_forgot->setEnabled(!busy);
}

QCoro::Task<> AuthLoginForm::signIn()
{
    // The form can be deleted while the coroutine waits, for example when the gate swaps screens.
    // self records whether it still exists.
    QPointer<AuthLoginForm> self(this);
    Backend &backend = *m_ctx.backend;
    // Email and password are read before the first suspension, so later edits do not affect this
    // attempt.
    const QString email = m_email->text().trimmed();
    const QString password = m_password->text();
    setBusy(true);
    m_hasError = false;
    // Hides the error left by any previous attempt.
    m_error->hide();

    bool ok = false;
    try {
        co_await backend.signInWithPassword(email, password);
        ok = true;
    } catch (...) {
        // Whatever went wrong (wrong password, unconfirmed e-mail, no network) reads the same.
    }
    // The profile stamp is awaited before onSignedIn runs, so the switch to the shell waits for
    // it. Its failures are swallowed.
    if (ok) {
        try {
            Json values = Json::object();
            values["last_login_at"] = toStd(toIsoString(QDateTime::currentDateTimeUtc()));
            co_await backend.from(u"profiles"_s).update(values).eq(u"id"_s, toStd(backend.currentUserId())).execute();
        } catch (...) {
            // The last-login stamp is a courtesy; it never blocks a sign-in.
        }
    }
    // If the form was destroyed while waiting, no member is touched.
    if (!self)
        co_return;
    if (ok) {
        // The screen is on its way out; staying busy keeps a late second press from signing in again.
        if (m_onSignedIn)
            m_onSignedIn();
        co_return;
    }
    setBusy(false);
    // m_hasError keeps the message in the right language if the user switches language later.
    m_hasError = true;
    m_error->setText(_t(u"Email ou palavra-passe incorretos."_s, u"Invalid email or password."_s));
    m_error->show();
}

void AuthLoginForm::openRecovery()
{
    // The dialog is parented to the window and deleted when closed. It receives the trimmed email
    // and holdGate.
    auto *dialog = new PasswordRecoveryDialog(m_ctx, lang(), m_email->text().trimmed(), m_holdGate, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

} // namespace lumedra
