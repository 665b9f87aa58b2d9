// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/kit/card.h"

#include "ui/kit/theme_binding.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// This is the name the style sheet matches on the "tone" property. The final return covers a value
// outside the enum.
QString toneName(CardTone tone)
{
    switch (tone) {
    case CardTone::surface: return u"surface"_s;
    case CardTone::high: return u"high"_s;
    case CardTone::primary: return u"primary"_s;
    case CardTone::secondary: return u"secondary"_s;
    case CardTone::tertiary: return u"tertiary"_s;
    case CardTone::error: return u"error"_s;
    }
    return u"surface"_s;
}

} // namespace

Card::Card(QWidget *parent)
    : QFrame(parent)
    , m_body(new QVBoxLayout(this))
{
    setProperty("kit", u"card"_s);
    setProperty("tone", toneName(m_tone));
    // Lets the style sheet's background and border be drawn for the card.
    setAttribute(Qt::WA_StyledBackground);
    m_body->setContentsMargins(16, 16, 16, 16);
    m_body->setSpacing(8);
}

void Card::setTone(CardTone tone)
{
    // An unchanged tone skips the repolish.
    if (tone == m_tone)
        return;
    m_tone = tone;
    setProperty("tone", toneName(tone));
    repolish(this);
}

void Card::setClickable(bool clickable)
{
    m_clickable = clickable;
    setProperty("clickable", clickable);
    // Only a clickable card takes focus, so Tab passes over plain cards.
    setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    repolish(this);
}

void Card::mousePressEvent(QMouseEvent *event)
{
    if (m_clickable && event->button() == Qt::LeftButton) {
        // A press only arms the click; clicked() comes on the release.
        m_pressed = true;
        event->accept();
        return;
    }
    // Other buttons, and all presses on a plain card, go to QFrame as usual.
    QFrame::mousePressEvent(event);
}

void Card::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_clickable && m_pressed && event->button() == Qt::LeftButton) {
        m_pressed = false;
        // Releasing outside the card cancels the click, as with a button.
        if (rect().contains(event->position().toPoint()))
            Q_EMIT clicked();
        event->accept();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void Card::keyPressEvent(QKeyEvent *event)
{
    // Keys act on the press alone and emit at once, with no release needed.
    if (m_clickable
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        Q_EMIT clicked();
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace lumedra
