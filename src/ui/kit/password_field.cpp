// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/kit/password_field.h"

#include "ui/kit/icons.h"
#include "ui/kit/theme_binding.h"

#include <QKeyEvent>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {
// Side of the square eye button; the text margin reserves it plus 2 pixels so typed text stops
// short of the button.
constexpr int kEyeSize = 28;
}

PasswordField::PasswordField(Theme *theme, AppLang lang, QWidget *parent)
    : QLineEdit(parent)
    , m_eye(new QToolButton(this))
    , m_binding(nullptr)
    , m_lang(lang)
{
    setObjectName(u"passwordEdit"_s);
    setEchoMode(QLineEdit::Password);
    setTextMargins(0, 0, kEyeSize + 2, 0);
    m_eye->setObjectName(u"passwordEyeButton"_s);
    m_eye->setProperty("kit", u"eyeButton"_s);
    m_eye->setCursor(Qt::PointingHandCursor);
    // TabFocus lets Tab reach the button right after the field, while a click on it leaves focus
    // in the text.
    m_eye->setFocusPolicy(Qt::TabFocus);
    m_eye->setIconSize(QSize(18, 18));
    m_eye->setFixedSize(kEyeSize, kEyeSize);
    // The click toggles through setRevealed, so the echo mode, icon, tooltip and signal all
    // follow.
    connect(m_eye, &QToolButton::clicked, this, [this] { setRevealed(!m_revealed); });
    m_binding = new ThemeBinding(this, theme, [this] { applyTheme(); });
    // First icon, tooltip and position; resizeEvent places the button again on every resize.
    applyTheme();
}

void PasswordField::setRevealed(bool revealed)
{
    // An equal state returns before emitting, so revealedChanged fires only on a real change.
    if (revealed == m_revealed)
        return;
    m_revealed = revealed;
    setEchoMode(revealed ? QLineEdit::Normal : QLineEdit::Password);
    applyTheme();
    Q_EMIT revealedChanged(revealed);
}

void PasswordField::setLang(AppLang lang)
{
    m_lang = lang;
    // No equality check here: the tooltip and accessible name are rebuilt on every call.
    applyTheme();
}

void PasswordField::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    placeEye();
}

void PasswordField::keyPressEvent(QKeyEvent *event)
{
    // Only Alt alone with F8 toggles, so Alt+Shift+F8 reaches the line edit; the toggling key
    // press is not passed on.
    if (event->key() == Qt::Key_F8 && event->modifiers() == Qt::AltModifier) {
        setRevealed(!m_revealed);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void PasswordField::placeEye()
{
    // Inset 4 pixels from the right edge and centred vertically: in a 200×36 field the button sits
    // at (168, 4).
    m_eye->move(width() - kEyeSize - 4, (height() - kEyeSize) / 2);
}

void PasswordField::applyTheme()
{
    if (!m_binding)
        return;
    // The icon shows what a press does not: an open eye while the text is hidden.
    m_eye->setIcon(themedIcon(m_revealed ? IconName::eyeOff : IconName::eye,
                              m_binding->color(ColorRole::onSurfaceVariant)));
    m_eye->setProperty("eyeState", m_revealed ? u"eyeOff"_s : u"eye"_s);
    // The same text serves as tooltip and accessible name, so the button is announced by the
    // action a press would take.
    const QString tip = m_revealed ? _t(m_lang, u"Ocultar"_s, u"Hide"_s) : _t(m_lang, u"Mostrar"_s, u"Show"_s);
    m_eye->setToolTip(tip);
    m_eye->setAccessibleName(tip);
    placeEye();
}

} // namespace lumedra
