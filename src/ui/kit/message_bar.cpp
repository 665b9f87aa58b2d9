// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/kit/message_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <deque>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Notices with a negative durationMs read this value when they are built, so setDefaultDurationMs
// affects only notices created afterwards.
int g_defaultDurationMs = MessageBar::kDefaultDurationMs;

struct Pending {
    QString text;
    MessageOptions options;
};

/// Per-window list of notices waiting for the visible ones to close.
class MessageQueue final : public QObject
{
public:
    // The queue is a child of the window, so its pending notices are destroyed together with the
    // window.
    explicit MessageQueue(QWidget *window)
        : QObject(window)
    {
        setObjectName(u"messageQueue"_s);
    }

    // The queue is found by object name among the window's direct children; with create false a
    // window that has no queue gives nullptr, so lookups that only read never add one.
    static MessageQueue *of(QWidget *window, bool create)
    {
        auto *queue = dynamic_cast<MessageQueue *>(
            window->findChild<QObject *>(u"messageQueue"_s, Qt::FindDirectChildrenOnly));
        if (!queue && create)
            queue = new MessageQueue(window);
        return queue;
    }

    std::deque<Pending> pending;
};

// Both the screen widget and its top-level window must be visible; otherwise callers show nothing
// and report failure.
QWidget *shownWindow(QWidget *screen)
{
    if (!screen || !screen->isVisible())
        return nullptr;
    QWidget *window = screen->window();
    return window && window->isVisible() ? window : nullptr;
}

QList<MessageBar *> barsOf(QWidget *window)
{
    QList<MessageBar *> bars;
    // Bars already dismissing carry "closing" and are skipped, because deleteLater leaves them as
    // children until the event loop runs.
    for (MessageBar *bar : window->findChildren<MessageBar *>(u"messageBar"_s, Qt::FindDirectChildrenOnly))
        if (!bar->property("closing").toBool())
            bars.append(bar);
    return bars;
}

void showNextQueued(QWidget *window)
{
    // Only the front queued notice is shown, and only when the window has no open bar left.
    if (!window || !barsOf(window).isEmpty())
        return;
    MessageQueue *queue = MessageQueue::of(window, false);
    if (!queue || queue->pending.empty())
        return;
    Pending next = std::move(queue->pending.front());
    queue->pending.pop_front();
    MessageBar::showToast(window, next.text, next.options);
}

} // namespace

int MessageBar::defaultDurationMs()
{
    return g_defaultDurationMs;
}

void MessageBar::setDefaultDurationMs(int ms)
{
    g_defaultDurationMs = ms;
}

MessageBar *MessageBar::showToast(QWidget *screen, const QString &text, const MessageOptions &options)
{
    QWidget *window = shownWindow(screen);
    if (!window)
        return nullptr;
    // The old bars are collected before the new one is created, so the loop below never dismisses
    // the new bar.
    const QList<MessageBar *> old = barsOf(window);
    auto *bar = new MessageBar(window, text, options);
    for (MessageBar *b : old)
        b->dismiss();
    return bar;
}

bool MessageBar::enqueue(QWidget *screen, const QString &text, const MessageOptions &options)
{
    QWidget *window = shownWindow(screen);
    if (!window)
        return false;
    // The notice is queued first and then shown at once if no bar is open; otherwise it waits for
    // the last open bar's dismiss.
    MessageQueue::of(window, true)->pending.push_back({text, options});
    showNextQueued(window);
    return true;
}

QList<MessageBar *> MessageBar::visibleBars(QWidget *screen)
{
    // Unlike showToast, this does not require the window to be visible.
    return screen && screen->window() ? barsOf(screen->window()) : QList<MessageBar *>{};
}

void MessageBar::clearAll(QWidget *screen)
{
    if (!screen || !screen->window())
        return;
    // The queue is emptied before the bars are dismissed, so the showNextQueued that each dismiss
    // schedules finds nothing to show.
    if (MessageQueue *queue = MessageQueue::of(screen->window(), false))
        queue->pending.clear();
    for (MessageBar *bar : barsOf(screen->window()))
        bar->dismiss();
}

MessageBar::MessageBar(QWidget *window, const QString &text, const MessageOptions &options)
    : QFrame(window)
    , m_window(window)
    , m_text(new QLabel(this))
    , m_timer(new QTimer(this))
    , m_durationMs(options.durationMs < 0 ? g_defaultDurationMs : options.durationMs)
{
    setObjectName(u"messageBar"_s);
    setProperty("kit", u"messageBar"_s);
    setAttribute(Qt::WA_StyledBackground);
    setFocusPolicy(Qt::NoFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 10, 10, 10);
    layout->setSpacing(12);
    m_text->setObjectName(u"messageText"_s);
    m_text->setProperty("kit", u"messageText"_s);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setText(text);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_text, 1);
    if (!options.actionText.isEmpty()) {
        m_action = new QPushButton(options.actionText, this);
        m_action->setObjectName(u"messageAction"_s);
        m_action->setProperty("kit", u"messageAction"_s);
        m_action->setCursor(Qt::PointingHandCursor);
        const auto action = options.action;
        // The action runs after dismiss, so this bar is already marked closing, and a toast that
        // the action shows does not count it among the old bars.
        connect(m_action, &QPushButton::clicked, this, [this, action] {
            dismiss();
            if (action)
                action();
        });
        layout->addWidget(m_action);
    }
    setAccessibleName(text);

    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &MessageBar::dismiss);
    if (m_durationMs > 0)
        m_timer->start(m_durationMs);

    // Filtering the window's events lets place() run again whenever the window is resized or
    // relaid out.
    window->installEventFilter(this);
    place();
    show();
    raise();
}

QString MessageBar::text() const
{
    return m_text->text();
}

void MessageBar::dismiss()
{
    // The flag makes dismiss run only once, although the timer, the action button, showToast and
    // clearAll can all call it.
    if (m_closing)
        return;
    m_closing = true;
    // barsOf reads this property, so from here on the bar no longer counts as open while it waits
    // for deletion.
    setProperty("closing", true);
    m_timer->stop();
    hide();
    Q_EMIT closed();
    // The window is copied into a local QPointer because this object is about to be deleted; the
    // singleShot is tied to the window, so it is dropped if the window goes first.
    QPointer<QWidget> window = m_window;
    deleteLater();
    // The next queued notice waits for the event loop, so a toast replacing this one wins.
    QTimer::singleShot(0, window, [window] { showNextQueued(window); });
}

bool MessageBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        place();
    return QFrame::eventFilter(watched, event);
}

void MessageBar::place()
{
    if (!m_window)
        return;
    const int margin = 24;
    // The width is the window width minus both margins, kept between 200 and 640: a 500 px window
    // gives 452, a 1000 px one 640, and a 150 px one 200.
    const int width = std::min(640, std::max(200, m_window->width() - 2 * margin));
    setFixedWidth(width);
    adjustSize();
    // heightForWidth gives the wrapped text's height for the fixed width; when it gives no answer
    // (-1 or 0) the size hint's height is used.
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    // The bar is centred horizontally and sits 24 px above the window's bottom edge.
    setGeometry((m_window->width() - width) / 2, m_window->height() - height - margin, width, height);
    raise();
}

} // namespace lumedra
