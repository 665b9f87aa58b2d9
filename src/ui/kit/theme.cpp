// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/kit/theme.h"

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// Both schemes come from the same seed at construction, and m_scheme starts as the dark one, so
// colour lookups before any setMode give dark colours. Members initialise in declaration order, so
// m_dark must be declared before m_scheme.
Theme::Theme(QObject *parent)
    : QObject(parent)
    , m_dark(generateColorScheme(kSeedColor, true))
    , m_light(generateColorScheme(kSeedColor, false))
    , m_scheme(m_dark)
{
}

void Theme::setMode(ThemeMode mode)
{
    // The same mode returns without emitting, so listeners rebuild only on a real switch.
    if (mode == m_mode)
        return;
    m_mode = mode;
    // The scheme changes before changed is emitted, so handlers calling color() read the new mode.
    m_scheme = mode == ThemeMode::dark ? m_dark : m_light;
    Q_EMIT changed();
}

QColor Theme::color(ColorRole role) const
{
    // Reads from the current scheme; the static overload reads any scheme given, without switching
    // modes.
    return color(m_scheme, role);
}

QColor Theme::color(const ColorScheme &s, ColorRole role)
{
    // v starts at zero, so a role outside the enum yields QColor::fromRgba(0), a fully transparent
    // colour. The switch names the same 28 roles as the kitStyleSheet table.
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
    // fromRgba reads v as a QRgb, keeping its alpha channel.
    return QColor::fromRgba(v);
}

QPalette Theme::palette() const
{
    // Shorthand for lookups in the current scheme.
    const auto c = [this](ColorRole r) { return color(r); };
    // Starts from a default palette, so roles not set below keep Qt's defaults.
    QPalette p;
    // setColor without a colour group sets all groups at once, so each role below has the same
    // colour whether active, inactive or disabled. Inputs get the lowest container, buttons the
    // high one, selection the primary colour, and tooltips the inverse surface.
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
    // Disabled text is onSurface at 38 % opacity, an alpha of about 97 of 255.
    const QColor disabledText = [&] { QColor t = c(ColorRole::onSurface); t.setAlphaF(0.38f); return t; }();
    // Only these three disabled text roles differ from the active group.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabledText);
    return p;
}

// Collapses each run of white space to one space, or to none when it touches '{', '}', ';' or ','
// on either side, or follows ':' inside braces. Quoted text is copied unchanged. For example,
// "QLabel { color: red; }" becomes "QLabel{color:red;}". Outside braces the space in "QFrame
// QLabel" stays, since it marks a descendant selector.
QString compactStyleSheet(QStringView sheet)
{
    QString out;
    // The output is never longer than the input, so one reservation is enough.
    out.reserve(sheet.size());
    int depth = 0;         // inside a rule's braces
    bool pending = false;  // white space seen since the last character written
    QChar quote;           // inside a quoted text, which is copied as it stands
    // Characters around which white space carries no meaning.
    const auto tight = [](QChar c) { return c == u'{' || c == u'}' || c == u';' || c == u','; };
    for (const QChar c : sheet) {
        // Inside a quote every character is copied, white space included, until the same quote
        // character closes it; the other quote character does not close it.
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        // White space is only noted here; a space is written just before the next visible
        // character, so leading and trailing white space vanish.
        if (c.isSpace()) {
            pending = true;
            continue;
        }
        // No space is written at the very start, next to a tight character, or after ':' inside a
        // rule, where it only separates a property from its value.
        if (pending && !out.isEmpty() && !tight(c) && !tight(out.back()) && !(depth > 0 && out.back() == u':'))
            out += u' ';
        pending = false;
        // depth never goes below zero: a stray '}' at the top level leaves it at 0.
        if (c == u'"' || c == u'\'')
            quote = c;
        else if (c == u'{')
            ++depth;
        else if (c == u'}' && depth > 0)
            --depth;
        out += c;
    }
    return out;
}

QString Theme::styleSheet() const
{
    // Colours are named as #AARRGGBB, so any alpha is kept. The arguments come in two arg calls:
    // the first fills %1 to %9, the second fills the now-lowest %10 to %15 in order. Each marker
    // is replaced at every occurrence, so %5 and %12 serve several rules. The kit rules are
    // appended last, so among rules of equal specificity they win.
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
QToolButton[kit="overflowMenu"]::menu-indicator { image: none; }
)"_s
        .arg(hex(ColorRole::onSurface), hex(ColorRole::surface), hex(ColorRole::inverseSurface),
             hex(ColorRole::inverseOnSurface), hex(ColorRole::primary), hex(ColorRole::onPrimary),
             hex(ColorRole::primaryContainer), hex(ColorRole::surfaceContainerHighest),
             hex(ColorRole::onSurfaceVariant))
        .arg(hex(ColorRole::surfaceContainerHigh), hex(ColorRole::surfaceContainerLowest),
             hex(ColorRole::outline), hex(ColorRole::surfaceContainerLow), hex(ColorRole::onSurfaceVariant),
             hex(ColorRole::error))
        + kitStyleSheet();
}

// Each "@name@" in the sheet is replaced with that role's current colour; a name missing from the
// table stays in the sheet verbatim.
QString Theme::kitStyleSheet() const
{
    // The widget kit's rules; "@role@" stands for that role's colour.
    QString sheet = uR"(
QLineEdit { lineedit-password-character: 8226; }
QPushButton[variant="tonal"] { background: @secondaryContainer@; color: @onSecondaryContainer@; }
QPushButton[variant="outlined"] { background: transparent; color: @primary@; border: 1px solid @outline@; }
QPushButton[variant="text"] { background: transparent; color: @primary@; padding: 8px 12px; }
QPushButton[variant="tonal"]:hover, QPushButton[variant="outlined"]:hover, QPushButton[variant="text"]:hover {
  background: @surfaceContainerHighest@; }
QPushButton[variant="danger"] { background: @error@; color: @onError@; }
QPushButton[variant="danger"]:hover { background: @errorContainer@; color: @onErrorContainer@; }
QPushButton:focus, QToolButton:focus { outline: none; border: 2px solid @primary@; }
QLabel[role="dialogTitle"] { font-size: 18px; font-weight: 600; }
QLabel[role="sectionTitle"] { font-size: 15px; font-weight: 600; }
QLabel[role="topBarTitle"] { font-size: 20px; font-weight: 800; }

QFrame[kit="card"] { border-radius: 12px; border: 1px solid @outlineVariant@; background: @surfaceContainerLow@; }
QFrame[kit="card"][tone="high"] { background: @surfaceContainerHigh@; }
QFrame[kit="card"][tone="primary"] { background: @primaryContainer@; color: @onPrimaryContainer@; border-color: @primaryContainer@; }
QFrame[kit="card"][tone="secondary"] { background: @secondaryContainer@; color: @onSecondaryContainer@; border-color: @secondaryContainer@; }
QFrame[kit="card"][tone="tertiary"] { background: @tertiaryContainer@; color: @onTertiaryContainer@; border-color: @tertiaryContainer@; }
QFrame[kit="card"][tone="error"] { background: @errorContainer@; color: @onErrorContainer@; border-color: @errorContainer@; }
QFrame[kit="card"][clickable="true"]:hover { border-color: @outline@; }
QFrame[kit="card"][clickable="true"]:focus { border: 2px solid @primary@; }
QToolButton[kit="sectionHeader"] { background: transparent; border: none; border-radius: 8px; padding: 0; }
QToolButton[kit="sectionHeader"]:hover { background: @surfaceContainerHigh@; }
QToolButton[kit="sectionHeader"]:focus { border: 2px solid @primary@; }

QToolButton[kit="chip"] { border-radius: 8px; padding: 3px 10px; border: 1px solid @outline@; background: transparent; color: @onSurfaceVariant@; }
QToolButton[kit="chip"][tone="neutral"] { background: @surfaceContainerHighest@; color: @onSurface@; border-color: @surfaceContainerHighest@; }
QToolButton[kit="chip"][tone="primary"] { background: @primaryContainer@; color: @onPrimaryContainer@; border-color: @primaryContainer@; }
QToolButton[kit="chip"][tone="secondary"] { background: @secondaryContainer@; color: @onSecondaryContainer@; border-color: @secondaryContainer@; }
QToolButton[kit="chip"][tone="tertiary"] { background: @tertiaryContainer@; color: @onTertiaryContainer@; border-color: @tertiaryContainer@; }
QToolButton[kit="chip"][tone="error"] { background: @errorContainer@; color: @onErrorContainer@; border-color: @errorContainer@; }
QToolButton[kit="chip"]:focus { border: 2px solid @primary@; }
QToolButton[kit="choiceChip"] { border-radius: 8px; padding: 4px 12px; border: 1px solid @outline@; background: transparent; color: @onSurfaceVariant@; }
QToolButton[kit="choiceChip"]:checked { background: @secondaryContainer@; color: @onSecondaryContainer@; border-color: @secondaryContainer@; }
QToolButton[kit="choiceChip"]:hover { background: @surfaceContainerHigh@; }
QToolButton[kit="choiceChip"]:checked:hover { background: @secondaryContainer@; }
QToolButton[kit="choiceChip"]:focus { border: 2px solid @primary@; }

QFrame[kit="navigationRail"] { background: @surfaceContainerLow@; border: none; }
QToolButton[kit="railEntry"] { background: transparent; border: none; border-radius: 16px; padding: 6px 2px; color: @onSurfaceVariant@; font-size: 12px; }
QToolButton[kit="railEntry"]:hover { background: @surfaceContainerHigh@; }
QToolButton[kit="railEntry"]:checked { background: @secondaryContainer@; color: @onSecondaryContainer@; font-weight: 600; }
QToolButton[kit="railEntry"]:focus { border: 2px solid @primary@; }

QFrame[kit="topBar"] { background: @surfaceContainer@; border: none; border-bottom: 1px solid @outlineVariant@; }

QFrame[kit="kpiTile"] { background: @surfaceContainer@; border-radius: 12px; border: 1px solid @outlineVariant@; border-left: 4px solid @outlineVariant@; }
QFrame[kit="kpiTile"][flag="good"] { border-left-color: @tertiary@; }
QFrame[kit="kpiTile"][flag="warning"] { border-left-color: @secondary@; }
QFrame[kit="kpiTile"][flag="bad"] { border-left-color: @error@; }
QFrame[kit="kpiTile"][flag="info"] { border-left-color: @primary@; }
QLabel[kit="kpiTitle"] { color: @onSurfaceVariant@; font-size: 12px; }
QLabel[kit="kpiValue"] { color: @onSurface@; font-size: 22px; font-weight: 700; }
QLabel[kit="kpiValue"][flag="good"] { color: @tertiary@; }
QLabel[kit="kpiValue"][flag="warning"] { color: @secondary@; }
QLabel[kit="kpiValue"][flag="bad"] { color: @error@; }
QLabel[kit="kpiValue"][flag="info"] { color: @primary@; }
QLabel[kit="kpiSubtitle"] { color: @onSurfaceVariant@; font-size: 12px; }
QLabel[kit="kpiChange"] { color: @onSurfaceVariant@; font-size: 12px; }
QLabel[kit="kpiChange"][flag="good"] { color: @tertiary@; }
QLabel[kit="kpiChange"][flag="warning"] { color: @secondary@; }
QLabel[kit="kpiChange"][flag="bad"] { color: @error@; }
QLabel[kit="kpiChange"][flag="info"] { color: @primary@; }

QFrame[kit="messageBar"] { background: @inverseSurface@; border-radius: 8px; border: none; }
QLabel[kit="messageText"] { color: @inverseOnSurface@; background: transparent; }
QPushButton[kit="messageAction"] { background: transparent; color: @primaryContainer@; font-weight: 600; padding: 6px 10px; }
QPushButton[kit="messageAction"]:hover { background: @surfaceContainerHighest@; color: @onSurface@; }

QFrame[kit="statusBar"] { border-radius: 8px; background: @surfaceContainerHigh@; border: none; }
QFrame[kit="statusBar"][kind="success"] { background: @tertiaryContainer@; }
QFrame[kit="statusBar"][kind="error"] { background: @errorContainer@; }
QLabel[kit="statusText"] { background: transparent; }
QFrame[kit="statusBar"][kind="success"] QLabel { color: @onTertiaryContainer@; }
QFrame[kit="statusBar"][kind="error"] QLabel { color: @onErrorContainer@; }
QFrame[kit="statusBar"][kind="error"] QPushButton { color: @onErrorContainer@; font-weight: 600; }
QFrame[kit="statusBar"][kind="success"] QPushButton { color: @onTertiaryContainer@; font-weight: 600; }
QFrame[kit="statusBar"] QProgressBar { background: @surfaceContainerHighest@; border: none; border-radius: 2px; }
QFrame[kit="statusBar"] QProgressBar::chunk { background: @primary@; border-radius: 2px; }

QToolButton[kit="eyeButton"] { background: transparent; border: none; border-radius: 14px; padding: 2px; }
QToolButton[kit="eyeButton"]:hover { background: @surfaceContainerHigh@; }
)"_s;
    // Each name is matched with an '@' on both sides, so "@primary@" cannot match inside
    // "@primaryContainer@" or "@onPrimary@", and the table's order does not decide which
    // placeholder matches. The table is static and built once.
    static const std::pair<const char16_t *, ColorRole> roles[] = {
        {u"onPrimaryContainer", ColorRole::onPrimaryContainer}, {u"primaryContainer", ColorRole::primaryContainer},
        {u"onPrimary", ColorRole::onPrimary}, {u"primary", ColorRole::primary},
        {u"onSecondaryContainer", ColorRole::onSecondaryContainer}, {u"secondaryContainer", ColorRole::secondaryContainer},
        {u"onSecondary", ColorRole::onSecondary}, {u"secondary", ColorRole::secondary},
        {u"onTertiaryContainer", ColorRole::onTertiaryContainer}, {u"tertiaryContainer", ColorRole::tertiaryContainer},
        {u"onTertiary", ColorRole::onTertiary}, {u"tertiary", ColorRole::tertiary},
        {u"onErrorContainer", ColorRole::onErrorContainer}, {u"errorContainer", ColorRole::errorContainer},
        {u"onError", ColorRole::onError}, {u"error", ColorRole::error},
        {u"surfaceContainerLowest", ColorRole::surfaceContainerLowest}, {u"surfaceContainerLow", ColorRole::surfaceContainerLow},
        {u"surfaceContainerHighest", ColorRole::surfaceContainerHighest}, {u"surfaceContainerHigh", ColorRole::surfaceContainerHigh},
        {u"surfaceContainer", ColorRole::surfaceContainer}, {u"surface", ColorRole::surface},
        {u"onSurfaceVariant", ColorRole::onSurfaceVariant}, {u"onSurface", ColorRole::onSurface},
        {u"outlineVariant", ColorRole::outlineVariant}, {u"outline", ColorRole::outline},
        {u"inverseOnSurface", ColorRole::inverseOnSurface}, {u"inverseSurface", ColorRole::inverseSurface},
    };
    // Every occurrence of each placeholder is replaced, using the current scheme's colour as
    // #AARRGGBB.
    for (const auto &[name, role] : roles)
        sheet.replace(u'@' + QString::fromUtf16(name) + u'@', color(role).name(QColor::HexArgb));
    return sheet;
}

} // namespace lumedra
