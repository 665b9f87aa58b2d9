// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/kit/after_paint.h"

#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace lumedra {

namespace {

/// Cuts the timer short at the first paint of the watched widget or of a widget inside it:
/// opaque children may cover it whole, so it never gets a paint of its own.
class PaintWatch final : public QObject
{
public:
    PaintWatch(QTimer &timer, QWidget *widget)
        : m_timer(timer), m_widget(widget)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_timer.interval() == 0 || !m_widget || !watched->isWidgetType())
            return false;
        auto *painted = static_cast<QWidget *>(watched);
        // A zero timer fires once the paint under way has been drawn and flushed.
        if (painted == m_widget || m_widget->isAncestorOf(painted))
            m_timer.start(0);
        return false;
    }

private:
    QTimer &m_timer;
    QPointer<QWidget> m_widget;
};

} // namespace

QCoro::Task<> afterNextPaint(QWidget *widget, std::chrono::milliseconds atMost)
{
    QTimer timer;
    timer.setSingleShot(true);
    PaintWatch watch(timer, widget);
    // Also a widget not shown yet: it may be about to be (a screen built before its window).
    if (widget)
        qApp->installEventFilter(&watch);
    timer.start(widget ? atMost : std::chrono::milliseconds(0));
    co_await timer;
    qApp->removeEventFilter(&watch);
}

} // namespace lumedra
