// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/kit/theme_binding.h"

#include <QApplication>
#include <QEvent>
#include <QStyle>
#include <QWidget>

namespace lumedra {

namespace {

const ColorScheme &fallbackScheme(bool dark)
{
    static const ColorScheme darkScheme = generateColorScheme(kSeedColor, true);
    static const ColorScheme lightScheme = generateColorScheme(kSeedColor, false);
    return dark ? darkScheme : lightScheme;
}

} // namespace

ThemeBinding::ThemeBinding(QWidget *owner, Theme *theme, std::function<void()> apply)
    : QObject(owner)
    , m_owner(owner)
    , m_apply(std::move(apply))
{
    owner->installEventFilter(this);
    setTheme(theme);
}

void ThemeBinding::setTheme(Theme *theme)
{
    disconnect(m_themeConnection);
    m_theme = theme;
    if (theme)
        m_themeConnection = connect(theme, &Theme::changed, this, &ThemeBinding::reapply);
}

QColor ThemeBinding::color(ColorRole role) const
{
    if (m_theme)
        return m_theme->color(role);
    const bool dark = m_owner->palette().color(QPalette::Window).lightnessF() < 0.5;
    return Theme::color(fallbackScheme(dark), role);
}

void ThemeBinding::reapply()
{
    // Applying may itself change the palette (icons, style); do not recurse.
    if (m_applying || !m_apply)
        return;
    m_applying = true;
    m_apply();
    m_applying = false;
}

bool ThemeBinding::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_owner && !m_theme
        && (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange))
        reapply();
    return QObject::eventFilter(watched, event);
}

void repolish(QWidget *w)
{
    // A widget not polished yet reads its properties at its first polish; polishing it now
    // would only do that work twice.
    if (!w->testAttribute(Qt::WA_WState_Polished))
        return;
    w->style()->unpolish(w);
    w->style()->polish(w);
    w->update();
}

} // namespace lumedra
