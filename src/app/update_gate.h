// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/app/update_gate_rules.h"
#include "ui/kit/theme.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <chrono>
#include <functional>

class QLabel;
class QPushButton;

namespace lumedra {

class UpdateFramework;

/**
 * Keeps an installed copy from starting outdated: before the program's window exists it asks
 * the update framework for a newer release and, when there is one, installs it and restarts.
 * A copy without the framework's updater, or without a release feed, opens at once and asks
 * nothing; a question or installation that does not answer in time opens the program too.
 * While it works the gate shows its own window with a small panel (Portuguese in both
 * interface languages).
 */
class UpdateGate final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdateGate)

public:
    struct Timeouts {
        std::chrono::milliseconds check{12000};   ///< each of the two questions
        std::chrono::milliseconds update{300000}; ///< the installation
    };

    /**
     * @p feedBase is the release feed setting. @p openProgram makes and shows the program's
     * window (called once); @p endForRestart ends this process while the framework restarts it.
     */
    UpdateGate(UpdateFramework &framework, const QString &feedBase, std::function<void()> openProgram,
               std::function<void()> endForRestart, QWidget *parent = nullptr);

    void setTimeouts(Timeouts timeouts) { m_timeouts = timeouts; }

    UpdateGateState state() const { return m_state; }
    const QString &errorText() const { return m_error; }

    /// Runs the check ("Tentar novamente" runs it again); nothing while one runs.
    QCoro::Task<> check();

Q_SIGNALS:
    void stateChanged(lumedra::UpdateGateState state);

private:
    void setState(UpdateGateState state, const QString &error = {});
    void open();

    UpdateFramework &m_framework;
    QString m_feedBase;
    std::function<void()> m_openProgram;
    std::function<void()> m_endForRestart;
    Timeouts m_timeouts;
    UpdateGateState m_state = UpdateGateState::checking;
    QString m_error;
    bool m_running = false;
    bool m_opened = false;
    Theme m_theme;
    QLabel *m_icon;
    QLabel *m_title;
    QLabel *m_text;
    QLabel *m_errorLabel;
    QPushButton *m_button;
};

} // namespace lumedra
