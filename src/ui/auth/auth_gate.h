// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "ui/kit/page.h"

#include <QPointer>

#include <functional>

class QVBoxLayout;

namespace lumedra {

struct AppContext;
class AuthScreen;

/**
 * The sign-in gate: the sign-in screen while nobody is signed in, the shell while someone is.
 * Every auth event of the back end runs the decision again, so a sign-out anywhere returns to
 * the sign-in screen. Renewing a session (re-confirming a password) keeps the shell as it is.
 */
class AuthGate final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AuthGate)

public:
    using ShellFactory = std::function<Page *(QWidget *parent)>;
    using LangSetter = std::function<void(AppLang)>;

    AuthGate(AppContext &ctx, AppLang lang, LangSetter setLang, ShellFactory shellFactory,
             QWidget *parent = nullptr);

    /// Shows the sign-in screen or the shell, whichever the session calls for.
    void reevaluate();

    /// While held (a password recovery signs in and out on its own), decisions wait.
    void holdDecision(bool hold);

    bool showsShell() const { return m_shell != nullptr; }
    Page *currentScreen() const;

protected:
    void retranslate() override {}

private:
    void replaceScreen(Page *next);

    AppContext &m_ctx;
    LangSetter m_setLang;
    ShellFactory m_shellFactory;
    QVBoxLayout *m_layout;
    QPointer<AuthScreen> m_auth;
    QPointer<Page> m_shell;
    bool m_held = false;
    bool m_pending = false;
};

} // namespace lumedra
