// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/auth/auth_signup_form.h"

#include "ui/shell/app_context.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/password_field.h"
#include "ui/desktop/desktop_services.h"
#include "storage/backend.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

AuthSignupForm::AuthSignupForm(AppContext &ctx, AppLang lang, QWidget *parent)
    : Page(lang, ctx.theme, parent)
    , m_ctx(ctx)
{
    setObjectName(u"authSignupForm"_s);
    // The layout must exist before the addField calls below, because addField appends to
    // this->layout().
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    m_fullName = addField(u"signupFullNameEdit"_s, u"Nome completo"_s);
    m_locality = addField(u"signupLocalityEdit"_s, u"Localidade"_s);
    m_companyName = addField(u"signupCompanyNameEdit"_s, u"Nome da empresa"_s);
    m_companyNif = addField(u"signupCompanyNifEdit"_s, u"NIF da empresa"_s);
    // Input method hints only guide on-screen keyboards; they don't stop other characters from
    // being typed, so the checks in checkSignup still apply.
    m_companyNif->setInputMethodHints(Qt::ImhDigitsOnly);
    m_phone = addField(u"signupPhoneEdit"_s, u"Contacto (telefone)"_s);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_sector = addField(u"signupSectorEdit"_s, u"Setor de atividade"_s);
    m_employees = addField(u"signupEmployeesEdit"_s, u"Nº de funcionários"_s);
    m_employees->setInputMethodHints(Qt::ImhDigitsOnly);
    m_email = addField(u"signupEmailEdit"_s, u"Email"_s);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);

    auto *pwLabel = new QLabel(u"Palavra-passe"_s, this);
    // Created with Portuguese and switched to the screen's language by the retranslate call at the
    // end of the constructor.
    m_password = new PasswordField(ctx.theme, AppLang::pt, this);
    m_password->setObjectName(u"signupPasswordEdit"_s);
    pwLabel->setBuddy(m_password);
    layout->addWidget(pwLabel);
    layout->addWidget(m_password);
    layout->addSpacing(10);

    m_submit = new BusyButton(u"Criar conta"_s, this);
    m_submit->setObjectName(u"signupButton"_s);
    m_submit->setBusyText(u"Aguarda..."_s);
    m_submit->setMinimumHeight(40);
    layout->addWidget(m_submit);
    // The returned task is not awaited; the coroutine runs on its own, and the click handler
    // returns at its first suspension.
    connect(m_submit, &BusyButton::triggered, this, [this] { submit(); });
    // Return in the password field goes through the button, so it takes the same path as a click.
    connect(m_password, &QLineEdit::returnPressed, m_submit, &QPushButton::click);
    // Focus given to the form lands on the first field; setSignInMode relies on this when it
    // focuses the sign-up form.
    setFocusProxy(m_fullName);

    retranslate();
}

QLineEdit *AuthSignupForm::addField(const QString &objectName, const QString &label)
{
    auto *l = new QLabel(label, this);
    auto *edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    l->setBuddy(edit);
    // The cast holds only because the constructor installed a QVBoxLayout before any addField
    // call.
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    layout->addWidget(l);
    layout->addWidget(edit);
    layout->addSpacing(2);
    return edit;
}

void AuthSignupForm::retranslate()
{
    // Portuguese in both languages; only the eye button's tooltip follows the interface.
    m_password->setLang(lang());
}

// Texts are taken untrimmed. submit trims only the e-mail before sending.
SignupInput AuthSignupForm::input() const
{
    SignupInput in;
    in.email = m_email->text();
    in.password = m_password->text();
    in.fullName = m_fullName->text();
    in.locality = m_locality->text();
    in.companyName = m_companyName->text();
    in.companyNif = m_companyNif->text();
    in.phone = m_phone->text();
    in.sector = m_sector->text();
    in.employeesCount = m_employees->text();
    return in;
}

// Validates, then signs up, asks for the confirmation e-mail again, shows a notice and emits
// signedUp. Any failure before the sign-up request returns stops the flow before signedUp.
QCoro::Task<> AuthSignupForm::submit()
{
    QPointer<AuthSignupForm> self(this);
    const SignupInput in = input();
    if (const auto problem = checkSignup(in, m_ctx.config.institutionalDomains)) {
        // Nothing was sent, so the button's busy state is cleared and the form can be submitted
        // again after a correction.
        m_submit->setBusy(false);
        m_ctx.desktop->toast(this, *problem);
        co_return;
    }
    BusyScope busy(m_submit);
    // The backend and desktop references are copied to locals before the first co_await. If the
    // form is destroyed while suspended, the code after resuming touches only these locals and the
    // QPointer, never this.
    Backend &backend = *m_ctx.backend;
    DesktopServices &desktop = *m_ctx.desktop;
    // The trimmed e-mail is used for both requests and for signedUp; the password is sent exactly
    // as typed.
    const QString email = in.email.trimmed();
    const QString redirect = m_ctx.config.signupConfirmationUrl;
    try {
        co_await backend.signUp(email, in.password, signupMetadata(in), redirect);
    } catch (const std::exception &e) {
        if (self)
            desktop.toast(self, QString::fromUtf8(e.what()));
        co_return;
    }
    try {
        // Its failure is swallowed, so the account counts as created even if this second request
        // fails.
        co_await backend.resendSignupConfirmation(email, redirect);
    } catch (...) {
        // Best effort: the sign-up itself already sent one.
    }
    // If the form was destroyed while waiting, it returns without a notice or signedUp.
    if (!self)
        co_return;
    // The embedded store has no e-mail to confirm: the account can sign in at once.
    desktop.toast(self, backend.isLocal() ? u"Conta criada! Já podes entrar."_s
                                           : u"Conta criada! Confirma o email para poderes entrar."_s);
    Q_EMIT signedUp(email);
}

} // namespace lumedra
