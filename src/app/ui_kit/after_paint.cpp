// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "app/ui_kit/after_paint.h"

#include <QCoro/QCoroTimer>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace lumedra {

namespace {

/// Cuts the timer short at the watched widget's first paint.
class PaintWatch final : public QObject
{
public:
    explicit PaintWatch(QTimer &timer)
        : m_timer(timer)
    {
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        // A zero timer fires once the paint under way has been drawn and flushed.
        if (event->type() == QEvent::Paint && m_timer.interval() != 0)
            m_timer.start(0);
        return false;
    }

private:
    QTimer &m_timer;
};

} // namespace

QCoro::Task<> afterNextPaint(QWidget *widget, std::chrono::milliseconds atMost)
{
    QTimer timer;
    timer.setSingleShot(true);
    PaintWatch watch(timer);
    const QPointer<QWidget> watched(widget);
    // Also a widget not shown yet: it may be about to be (a screen built before its window).
    if (widget)
        widget->installEventFilter(&watch);
    timer.start(widget ? atMost : std::chrono::milliseconds(0));
    co_await timer;
    if (watched)
        watched->removeEventFilter(&watch);
}

} // namespace lumedra
