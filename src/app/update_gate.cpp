// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "app/update_gate.h"

#include "storage/update_framework.h"
#include "ui/kit/icons.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// Builds the centred panel and shows the checking texts, but does not start a check; the caller
// runs check() afterwards.
UpdateGate::UpdateGate(UpdateFramework &framework, const QString &feedBase, std::function<void()> openProgram,
                       std::function<void()> endForRestart, QWidget *parent)
    : QWidget(parent)
    , m_framework(framework)
    , m_feedBase(updateFeedBase(feedBase))
    , m_openProgram(std::move(openProgram))
    , m_endForRestart(std::move(endForRestart))
{
    setObjectName(u"updateGateWindow"_s);
    setWindowTitle(u"Lumedra"_s);
    resize(1280, 820);
    // The program's root, which brings the theme, does not exist yet: the gate dresses itself.
    setPalette(m_theme.palette());
    setStyleSheet(compactStyleSheet(m_theme.styleSheet()));
    setAutoFillBackground(true);

    auto *panel = new QWidget(this);
    panel->setObjectName(u"updateGatePanel"_s);
    panel->setMaximumWidth(420);
    auto *column = new QVBoxLayout(panel);
    column->setSpacing(10);
    m_icon = new QLabel(panel);
    m_icon->setAlignment(Qt::AlignCenter);
    // The pixmap is asked for at 56 × 56 times the widget's device pixel ratio.
    m_icon->setPixmap(themedIcon(IconName::update, m_theme.color(ColorRole::primary)).pixmap(QSize(56, 56) * devicePixelRatioF()));
    m_title = new QLabel(panel);
    m_title->setObjectName(u"updateGateTitle"_s);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setProperty("role", u"dialogTitle"_s);
    m_text = new QLabel(panel);
    m_text->setObjectName(u"updateGateText"_s);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_errorLabel = new QLabel(panel);
    m_errorLabel->setObjectName(u"updateGateError"_s);
    m_errorLabel->setAlignment(Qt::AlignCenter);
    m_errorLabel->setWordWrap(true);
    // The error colour is set both in the palette and in a style sheet rule, so it applies
    // whichever of the two decides the label's text colour under the style sheet set above.
    QPalette red = m_errorLabel->palette();
    red.setColor(QPalette::WindowText, m_theme.color(ColorRole::error));
    m_errorLabel->setPalette(red);
    m_errorLabel->setStyleSheet(u"color: %1;"_s.arg(m_theme.color(ColorRole::error).name()));
    m_button = new QPushButton(panel);
    m_button->setObjectName(u"updateGateButton"_s);
    m_button->setMinimumHeight(40);
    // The returned task is dropped; the coroutine runs on its own after the click returns, and
    // check() itself ignores clicks while a check runs.
    connect(m_button, &QPushButton::clicked, this, [this] { check(); });
    column->addWidget(m_icon);
    column->addWidget(m_title);
    column->addWidget(m_text);
    column->addWidget(m_errorLabel);
    column->addSpacing(8);
    column->addWidget(m_button);

    // Equal stretches above and below keep the panel vertically centred at any window height.
    auto *centre = new QVBoxLayout(this);
    centre->addStretch(1);
    centre->addWidget(panel, 0, Qt::AlignHCenter);
    centre->addStretch(1);
    setState(UpdateGateState::checking);
}

// The title, text and button all come from updateGatePanel(state). The error label shows only when
// @p error is non-empty, and the button shows only when the panel has button text. stateChanged is
// emitted on every call, even when the state is unchanged.
void UpdateGate::setState(UpdateGateState state, const QString &error)
{
    m_state = state;
    m_error = error;
    const UpdateGatePanel panel = updateGatePanel(state);
    m_title->setText(panel.title);
    m_text->setText(panel.text);
    m_errorLabel->setText(error);
    m_errorLabel->setVisible(!error.isEmpty());
    m_button->setText(panel.button);
    m_button->setVisible(!panel.button.isEmpty());
    m_button->setEnabled(panel.buttonEnabled);
    Q_EMIT stateChanged(state);
}

// The state is set and the window hidden on every call. m_opened makes sure m_openProgram runs at
// most once, even if open() is reached again.
void UpdateGate::open()
{
    setState(UpdateGateState::open);
    hide();
    if (m_opened)
        return;
    m_opened = true;
    if (m_openProgram)
        m_openProgram();
}

// Asks the framework for a newer release. When one exists it installs it and ends the process for
// the restart. A failure that did not time out ends in the error state with its message. When no
// release is found or the question timed out, the program opens.
QCoro::Task<> UpdateGate::check()
{
    // Stops a second click from starting a second check while one is awaiting, and stops any check
    // once the program has opened.
    if (m_running || m_opened)
        co_return;
    m_running = true;
    setState(UpdateGateState::checking);
    if (m_framework.installedUpdater().isEmpty() || m_feedBase.isEmpty()) {
        // Not installed by the framework, or nowhere to look: nothing to ask.
        m_running = false;
        open();
        co_return;
    }
    // The window is shown only when there is a question to ask, so a copy without the updater
    // never shows the gate.
    if (!isVisible())
        show();

    // The gate can be destroyed during any co_await. Each resume checks self before touching a
    // member.
    QPointer<UpdateGate> self(this);
    bool available = false;
    std::optional<UpdateFailure> failure;
    try {
        // Any exception from this first question is reduced to a failure with an empty message.
        // Only then is the second question asked.
        available = co_await m_framework.isUpdateAvailable(m_feedBase, m_timeouts.check);
    } catch (const std::exception &) {
        failure.emplace(QString(), false);
    }
    // The retry appends "releases.win.json" to the feed base. The first failure is discarded, so
    // only the retry's outcome is kept.
    if (failure && self) {
        failure.reset();
        try {
            available = co_await m_framework.isUpdateAvailable(m_feedBase + u"releases.win.json"_s, m_timeouts.check);
        } catch (const UpdateFailure &e) {
            failure = e;
        } catch (const std::exception &e) {
            failure.emplace(QString::fromUtf8(e.what()), false);
        }
    }
    if (!self)
        co_return;
    // The installation is tried only when a question succeeded and reported a newer release.
    if (!failure && available) {
        setState(UpdateGateState::updating);
        try {
            // On success m_endForRestart is called and m_running stays true, so no later click can
            // start another check before the process ends.
            if (co_await m_framework.updateAndRestart(m_feedBase, m_timeouts.update)) {
                if (self && m_endForRestart)
                    m_endForRestart();
                co_return;
            }
            // A false result without an exception leaves the updateFailed panel showing, and the
            // program is not opened.
            if (self)
                setState(UpdateGateState::updateFailed);
        } catch (const UpdateFailure &e) {
            failure = e;
        } catch (const std::exception &e) {
            failure.emplace(QString::fromUtf8(e.what()), false);
        }
        if (!self)
            co_return;
        // With no exception the coroutine stops here in updateFailed. Only a caught failure falls
        // through to the error-or-open choice below.
        m_running = false;
        if (!failure)
            co_return;
    }
    m_running = false;
    // A failure that did not time out shows its message. A timed-out failure, or simply no newer
    // release, opens the program.
    if (failure && !failure->timedOut()) {
        setState(UpdateGateState::error, QString::fromUtf8(failure->what()));
        co_return;
    }
    // No newer release, or an updater that hangs: the program starts.
    open();
}

} // namespace lumedra
