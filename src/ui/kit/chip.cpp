// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/kit/chip.h"

#include "ui/kit/theme_binding.h"

#include <QKeyEvent>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// This is the name the style sheet matches on the "tone" property. The final return covers a value
// outside the enum.
QString toneName(ChipTone tone)
{
    switch (tone) {
    case ChipTone::outline: return u"outline"_s;
    case ChipTone::neutral: return u"neutral"_s;
    case ChipTone::primary: return u"primary"_s;
    case ChipTone::secondary: return u"secondary"_s;
    case ChipTone::tertiary: return u"tertiary"_s;
    case ChipTone::error: return u"error"_s;
    }
    return u"outline"_s;
}

// The colour role the icon is tinted with for each tone.
ColorRole foreground(ChipTone tone)
{
    switch (tone) {
    case ChipTone::outline: return ColorRole::onSurfaceVariant;
    case ChipTone::neutral: return ColorRole::onSurface;
    case ChipTone::primary: return ColorRole::onPrimaryContainer;
    case ChipTone::secondary: return ColorRole::onSecondaryContainer;
    case ChipTone::tertiary: return ColorRole::onTertiaryContainer;
    case ChipTone::error: return ColorRole::onErrorContainer;
    }
    return ColorRole::onSurface;
}

} // namespace

Chip::Chip(Theme *theme, QWidget *parent)
    : QToolButton(parent)
    , m_binding(new ThemeBinding(this, theme, [this] { applyTheme(); }))
{
    setProperty("kit", u"chip"_s);
    setProperty("tone", toneName(m_tone));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(16, 16));
    // A chip starts non-clickable, so it takes no focus until setClickable(true).
    setFocusPolicy(Qt::NoFocus);
}

Chip::Chip(const QString &text, ChipTone tone, Theme *theme, QWidget *parent)
    : Chip(theme, parent)
{
    setText(text);
    setTone(tone);
}

void Chip::setTone(ChipTone tone)
{
    m_tone = tone;
    setProperty("tone", toneName(tone));
    repolish(this);
    // The icon tint depends on the tone, so the icon is rebuilt along with the style.
    applyTheme();
}

void Chip::setIconName(std::optional<IconName> icon)
{
    m_icon = icon;
    // The icon is rebuilt at once in the current tone's colour.
    applyTheme();
}

void Chip::setClickable(bool clickable)
{
    m_clickable = clickable;
    setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // A plain chip lets the mouse through to what lies under it, so it never acts as a button.
    setAttribute(Qt::WA_TransparentForMouseEvents, !clickable);
}

void Chip::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter click the chip; Space is left to QToolButton, which already clicks on it.
    if (m_clickable && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        click();
        return;
    }
    QToolButton::keyPressEvent(event);
}

void Chip::applyTheme()
{
    // No icon name clears the icon. Otherwise the named icon is drawn in the tone's foreground
    // colour taken from the binding.
    setIcon(m_icon ? themedIcon(*m_icon, m_binding->color(foreground(m_tone))) : QIcon());
}

} // namespace lumedra
