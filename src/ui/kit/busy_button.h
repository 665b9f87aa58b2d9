// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QPointer>
#include <QPushButton>

class QTimer;

namespace lumedra {

/**
 * A push button for actions that take a while (sign in, send, export). A click while idle
 * makes it busy at once and emits triggered(); while busy it is disabled, shows its busy text
 * ("Aguarda...") with a turning arc, and ignores further clicks. The action ends the busy state
 * with setBusy(false) or a BusyScope.
 *
 * Set the idle label with setIdleText() (not setText()), so a language change while busy does
 * not replace the busy text.
 */
class BusyButton final : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BusyButton)

public:
    explicit BusyButton(QWidget *parent = nullptr);
    explicit BusyButton(const QString &idleText, QWidget *parent = nullptr);

    void setIdleText(const QString &text);
    void setBusyText(const QString &text);
    QString idleText() const { return m_idleText; }

    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);

    /// When false a click only emits triggered(), and the action sets busy itself.
    void setAutoBusy(bool autoBusy) { m_autoBusy = autoBusy; }

Q_SIGNALS:
    /// The user pressed the idle button.
    void triggered();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void onClicked();
    void refreshText();

    QString m_idleText;
    QString m_busyText;
    QTimer *m_spin;
    int m_angle = 0;
    bool m_busy = false;
    bool m_autoBusy = true;
};

/// Keeps a button busy for its lifetime; safe when the button is deleted meanwhile
/// (hold one across co_await in an action).
class BusyScope
{
public:
    explicit BusyScope(BusyButton *button)
        : m_button(button)
    {
        if (m_button)
            m_button->setBusy(true);
    }
    ~BusyScope()
    {
        if (m_button)
            m_button->setBusy(false);
    }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    QPointer<BusyButton> m_button;
};

} // namespace lumedra
