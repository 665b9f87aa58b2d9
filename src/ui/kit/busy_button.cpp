// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/kit/busy_button.h"

#include <QPainter>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

BusyButton::BusyButton(QWidget *parent)
    : QPushButton(parent)
    , m_spin(new QTimer(this))
{
    setProperty("kit", u"busyButton"_s);
    setCursor(Qt::PointingHandCursor);
    // Not auto-default, so Return in a dialog does not press this button.
    setAutoDefault(false);
    // Each 40 ms tick turns the arc 24°, a full turn every 15 ticks (600 ms).
    m_spin->setInterval(40);
    connect(m_spin, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 24) % 360;
        update();
    });
    connect(this, &QPushButton::clicked, this, &BusyButton::onClicked);
}

BusyButton::BusyButton(const QString &idleText, QWidget *parent)
    : BusyButton(parent)
{
    setIdleText(idleText);
}

void BusyButton::setIdleText(const QString &text)
{
    m_idleText = text;
    refreshText();
}

void BusyButton::setBusyText(const QString &text)
{
    m_busyText = text;
    refreshText();
}

void BusyButton::setBusy(bool busy)
{
    // Setting the state it already has does nothing, so a BusyScope ending after an explicit
    // setBusy(false) leaves the timer and text as they are.
    if (busy == m_busy)
        return;
    m_busy = busy;
    setEnabled(!busy);
    setProperty("busy", busy);
    // Assistive tools get "busy" as the description while the action runs.
    setAccessibleDescription(busy ? u"busy"_s : QString());
    if (busy)
        m_spin->start();
    else
        m_spin->stop();
    refreshText();
}

void BusyButton::onClicked()
{
    // A second click that was already queued when the first made the button busy lands here.
    if (m_busy)
        return;
    // With auto-busy the button is disabled before triggered() is emitted, so a handler that
    // awaits already sees it busy.
    if (m_autoBusy)
        setBusy(true);
    Q_EMIT triggered();
}

void BusyButton::refreshText()
{
    // An empty busy text keeps the idle label while busy.
    setText(m_busy && !m_busyText.isEmpty() ? m_busyText : m_idleText);
    // Room for the arc on the left while busy.
    setStyleSheet(m_busy ? u"padding-left: 36px;"_s : QString());
}

void BusyButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    if (!m_busy)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(palette().color(QPalette::Disabled, QPalette::ButtonText), 2.2);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const int d = 14;
    const QRectF arc(14, (height() - d) / 2.0, d, d);
    // A 14 px circle, 14 px from the left and centred vertically, drawn as a 270° arc with a gap.
    // QPainter angles are in sixteenths of a degree, and the negated angle makes it turn
    // clockwise.
    p.drawArc(arc, -m_angle * 16, 270 * 16);
}

} // namespace lumedra
