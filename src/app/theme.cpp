// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "app/theme.h"

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// Both schemes are generated once from the same seed and kept for the object's lifetime, so a
// later mode switch only copies one of them. m_scheme starts as the dark copy.
Theme::Theme(QObject *parent)
    : QObject(parent)
    , m_dark(generateColorScheme(kSeedColor, true))
    , m_light(generateColorScheme(kSeedColor, false))
    , m_scheme(m_dark)
{
}

void Theme::setMode(ThemeMode mode)
{
    // Asking for the mode already held returns before anything changes, so listeners see changed()
    // only on a real switch.
    if (mode == m_mode)
        return;
    m_mode = mode;
    // color(), palette() and styleSheet() all read m_scheme each time they are called and cache
    // nothing, so callers must read them again after changed() to pick up the new mode.
    m_scheme = mode == ThemeMode::dark ? m_dark : m_light;
    Q_EMIT changed();
}

QColor Theme::color(ColorRole role) const
{
    return color(m_scheme, role);
}

// This static overload reads a role from any scheme, for example the light one while the dark one
// is active, without touching the mode. Each role maps to the field of the same name. v starts at
// 0, so a role value outside the switch yields a fully transparent black.
QColor Theme::color(const ColorScheme &s, ColorRole role)
{
    Argb v = 0;
    switch (role) {
    case ColorRole::primary: v = s.primary; break;
    case ColorRole::onPrimary: v = s.onPrimary; break;
    case ColorRole::primaryContainer: v = s.primaryContainer; break;
    case ColorRole::onPrimaryContainer: v = s.onPrimaryContainer; break;
    case ColorRole::secondary: v = s.secondary; break;
    case ColorRole::onSecondary: v = s.onSecondary; break;
    case ColorRole::secondaryContainer: v = s.secondaryContainer; break;
    case ColorRole::onSecondaryContainer: v = s.onSecondaryContainer; break;
    case ColorRole::tertiary: v = s.tertiary; break;
    case ColorRole::onTertiary: v = s.onTertiary; break;
    case ColorRole::tertiaryContainer: v = s.tertiaryContainer; break;
    case ColorRole::onTertiaryContainer: v = s.onTertiaryContainer; break;
    case ColorRole::error: v = s.error; break;
    case ColorRole::onError: v = s.onError; break;
    case ColorRole::errorContainer: v = s.errorContainer; break;
    case ColorRole::onErrorContainer: v = s.onErrorContainer; break;
    case ColorRole::surface: v = s.surface; break;
    case ColorRole::surfaceContainerLowest: v = s.surfaceContainerLowest; break;
    case ColorRole::surfaceContainerLow: v = s.surfaceContainerLow; break;
    case ColorRole::surfaceContainer: v = s.surfaceContainer; break;
    case ColorRole::surfaceContainerHigh: v = s.surfaceContainerHigh; break;
    case ColorRole::surfaceContainerHighest: v = s.surfaceContainerHighest; break;
    case ColorRole::onSurface: v = s.onSurface; break;
    case ColorRole::onSurfaceVariant: v = s.onSurfaceVariant; break;
    case ColorRole::outline: v = s.outline; break;
    case ColorRole::outlineVariant: v = s.outlineVariant; break;
    case ColorRole::inverseSurface: v = s.inverseSurface; break;
    case ColorRole::inverseOnSurface: v = s.inverseOnSurface; break;
    }
    // The field is read as a packed QRgb with alpha in the top byte, so 0xFF112233 becomes an
    // opaque colour with red 0x11, green 0x22 and blue 0x33.
    return QColor::fromRgba(v);
}

// Qt palette roles are mapped onto scheme roles, and several share one role. Text, WindowText and
// ButtonText all take onSurface, while Highlight and Link both take primary.
QPalette Theme::palette() const
{
    const auto c = [this](ColorRole r) { return color(r); };
    QPalette p;
    p.setColor(QPalette::Window, c(ColorRole::surface));
    p.setColor(QPalette::WindowText, c(ColorRole::onSurface));
    p.setColor(QPalette::Base, c(ColorRole::surfaceContainerLowest));
    p.setColor(QPalette::AlternateBase, c(ColorRole::surfaceContainerLow));
    p.setColor(QPalette::Text, c(ColorRole::onSurface));
    p.setColor(QPalette::PlaceholderText, c(ColorRole::onSurfaceVariant));
    p.setColor(QPalette::Button, c(ColorRole::surfaceContainerHigh));
    p.setColor(QPalette::ButtonText, c(ColorRole::onSurface));
    p.setColor(QPalette::Highlight, c(ColorRole::primary));
    p.setColor(QPalette::HighlightedText, c(ColorRole::onPrimary));
    p.setColor(QPalette::ToolTipBase, c(ColorRole::inverseSurface));
    p.setColor(QPalette::ToolTipText, c(ColorRole::inverseOnSurface));
    p.setColor(QPalette::Link, c(ColorRole::primary));
    p.setColor(QPalette::BrightText, c(ColorRole::error));
    p.setColor(QPalette::Light, c(ColorRole::surfaceContainerHighest));
    p.setColor(QPalette::Midlight, c(ColorRole::surfaceContainerHigh));
    p.setColor(QPalette::Mid, c(ColorRole::outlineVariant));
    p.setColor(QPalette::Dark, c(ColorRole::outline));
    p.setColor(QPalette::Shadow, c(ColorRole::surfaceContainerLowest));
    // setColor without a group fills every colour group, so only these three text roles look
    // different when disabled. Their colour is onSurface with its alpha lowered.
    const QColor disabledText = [&] { QColor t = c(ColorRole::onSurface); t.setAlphaF(0.38f); return t; }();
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabledText);
    return p;
}

QString Theme::styleSheet() const
{
    // HexArgb gives "#AARRGGBB", which style sheets accept with alpha. QString::arg replaces the
    // lowest-numbered markers still present, so the first call fills %1 to %9 and the second fills
    // %10 to %15. Every repeat of a marker is replaced, so %5 (primary) and %12 (outline) each
    // colour several rules.
    const auto hex = [this](ColorRole r) { return color(r).name(QColor::HexArgb); };
    // One generated sheet; widgets pick variants through objectName or dynamic properties.
    return uR"(
QWidget { color: %1; }
QWidget#rootWindow, QWidget[surface="true"] { background: %2; }
QToolTip { background: %3; color: %4; border: none; padding: 4px 8px; border-radius: 4px; }
QPushButton { background: %5; color: %6; border: none; border-radius: 18px; padding: 8px 20px; }
QPushButton:hover { background: %7; }
QPushButton:disabled { background: %8; color: %9; }
QPushButton[flat="true"], QToolButton { background: transparent; border: none; border-radius: 18px; padding: 6px; }
QToolButton:hover, QPushButton[flat="true"]:hover { background: %10; }
QLineEdit, QPlainTextEdit, QTextEdit, QComboBox, QSpinBox, QDoubleSpinBox, QDateEdit {
  background: %11; border: 1px solid %12; border-radius: 6px; padding: 6px 8px; selection-background-color: %5; }
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QComboBox:focus { border: 2px solid %5; }
QFrame[card="true"] { background: %13; border-radius: 12px; }
QLabel[role="muted"] { color: %14; }
QLabel[role="error"] { color: %15; }
QToolButton[pill="true"] { border: 1px solid %12; border-radius: 14px; padding: 4px 10px; }
)"_s
        .arg(hex(ColorRole::onSurface), hex(ColorRole::surface), hex(ColorRole::inverseSurface),
             hex(ColorRole::inverseOnSurface), hex(ColorRole::primary), hex(ColorRole::onPrimary),
             hex(ColorRole::primaryContainer), hex(ColorRole::surfaceContainerHighest),
             hex(ColorRole::onSurfaceVariant))
        .arg(hex(ColorRole::surfaceContainerHigh), hex(ColorRole::surfaceContainerLowest),
             hex(ColorRole::outline), hex(ColorRole::surfaceContainerLow), hex(ColorRole::onSurfaceVariant),
             hex(ColorRole::error));
}

} // namespace lumedra
