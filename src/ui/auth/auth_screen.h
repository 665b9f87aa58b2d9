// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "ui/kit/page.h"

#include <functional>

class QBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;

namespace lumedra {

struct AppContext;
class AuthLoginForm;
class AuthSignupForm;
class LanguagePill;

/**
 * The sign-in screen: a centred card (at most 420 wide, scrollable) with the language pill,
 * the logo, the title, the mode line, the form of the mode and the link that switches modes.
 */
class AuthScreen final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AuthScreen)

public:
    AuthScreen(AppContext &ctx, AppLang lang, std::function<void(AppLang)> setLang,
               std::function<void()> onSignedIn, std::function<void(bool)> holdGate,
               QWidget *parent = nullptr);

    bool isSignInMode() const { return m_signInMode; }
    void setSignInMode(bool signIn);

    AuthLoginForm *loginForm() const { return m_login; }
    /// The sign-up form, made on first use.
    AuthSignupForm *signupForm();

    /// The logo drawn from the packaged image, or the bank-building icon when it is missing.
    static QPixmap logoPixmap(const QSize &size);

    void themeChanged() override;

protected:
    void retranslate() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateLogo();

    AppContext &m_ctx;
    bool m_signInMode = true;
    LanguagePill *m_langPill;
    QLabel *m_logo;
    QLabel *m_title;
    QLabel *m_modeLine;
    AuthLoginForm *m_login;
    AuthSignupForm *m_signup = nullptr;
    QBoxLayout *m_formLayout;
    QPushButton *m_modeLink;
    int m_logoHeight = 0;
};

} // namespace lumedra
