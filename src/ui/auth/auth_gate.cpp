// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/auth/auth_gate.h"

#include "ui/shell/app_context.h"
#include "ui/auth/auth_screen.h"
#include "ui/kit/page_frame.h"
#include "storage/backend.h"

#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

AuthGate::AuthGate(AppContext &ctx, AppLang lang, LangSetter setLang, ShellFactory shellFactory, QWidget *parent)
    : Page(lang, ctx.theme, parent)
    , m_ctx(ctx)
    , m_setLang(std::move(setLang))
    , m_shellFactory(std::move(shellFactory))
{
    setObjectName(u"authGate"_s);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // Every auth-state change of the back end runs the decision again.
    connect(m_ctx.backend, &Backend::authStateChanged, this, [this] { reevaluate(); });
    // Deciding right away means a gate built while a session already exists opens straight into
    // the shell.
    reevaluate();
}

Page *AuthGate::currentScreen() const
{
    // The shell takes precedence. Both pointers are QPointers, so each reads null once its screen
    // is deleted.
    if (m_shell)
        return m_shell;
    return m_auth;
}

void AuthGate::holdDecision(bool hold)
{
    m_held = hold;
    // Releasing the hold runs a single decision, and only if an auth event arrived while it was
    // held.
    if (!hold && m_pending) {
        m_pending = false;
        reevaluate();
    }
}

void AuthGate::reevaluate()
{
    if (m_held) {
        m_pending = true;
        return;
    }
    const bool signedIn = m_ctx.backend->currentSession().has_value();
    // The gate acts only when the screen has to change. A session renewal that stays signed in,
    // with the shell present, does nothing. With no factory or a null result nothing is shown, and
    // the next auth event tries again.
    if (signedIn && !m_shell) {
        m_auth.clear();
        Page *shell = m_shellFactory ? m_shellFactory(this) : nullptr;
        m_shell = shell;
        replaceScreen(shell);
    } else if (!signedIn && !m_auth) {
        m_shell.clear();
        auto *screen = new AuthScreen(m_ctx, lang(), m_setLang, [this] { reevaluate(); },
                                      [this](bool hold) { holdDecision(hold); }, this);
        m_auth = screen;
        replaceScreen(screen);
    }
}

void AuthGate::replaceScreen(Page *next)
{
    // The old screen may be the one whose action led here (a sign-in or sign-out still
    // unwinding), so it goes away once control is back in the event loop.
    takeOutWidgetsLater(m_layout);
    // With a null @p next the old screen is still removed, leaving the gate empty.
    if (next) {
        m_layout->addWidget(next);
        next->show();
        next->setFocus();
    }
}

} // namespace lumedra
