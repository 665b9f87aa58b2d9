// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;

namespace lumedra {

/// How a notice behaves. durationMs < 0 takes MessageBar::defaultDurationMs(); 0 keeps it
/// until it is dismissed or replaced.
struct MessageOptions {
    int durationMs = -1;
    QString actionText = {};
    std::function<void()> action = {};
};

/**
 * The transient notice at the bottom of a window ("messageBar"; its text "messageText", its
 * optional action "messageAction"). It floats over the window's content, closes by itself
 * after its duration, and closes at once when its action is pressed.
 *
 * Two ways to show one: showToast() removes every notice visible in the window first;
 * enqueue() waits until the visible notices have closed.
 */
class MessageBar final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MessageBar)

public:
    static constexpr int kDefaultDurationMs = 4000;

    /// The duration of notices that do not set one; tests shorten it.
    static int defaultDurationMs();
    static void setDefaultDurationMs(int ms);

    /// Shows @p text at the bottom of @p screen's window after removing the notices there.
    /// Nothing happens (nullptr) when @p screen is gone or not shown.
    static MessageBar *showToast(QWidget *screen, const QString &text, const MessageOptions &options = {});

    /// Shows @p text after the notices already visible in @p screen's window have closed.
    /// Returns false (nothing queued) when @p screen is gone or not shown.
    static bool enqueue(QWidget *screen, const QString &text, const MessageOptions &options = {});

    /// The notices currently shown in @p screen's window, oldest first.
    static QList<MessageBar *> visibleBars(QWidget *screen);

    /// Removes every notice shown in @p screen's window and forgets the queued ones.
    static void clearAll(QWidget *screen);

    QString text() const;
    int durationMs() const { return m_durationMs; }

    /// Closes the notice now.
    void dismiss();

Q_SIGNALS:
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MessageBar(QWidget *window, const QString &text, const MessageOptions &options);
    void place();

    QPointer<QWidget> m_window;
    QLabel *m_text;
    QPushButton *m_action = nullptr;
    QTimer *m_timer;
    int m_durationMs;
    bool m_closing = false;
};

} // namespace lumedra
