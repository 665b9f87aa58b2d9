// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/color_scheme.h"

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QString>

namespace lumedra {

enum class ThemeMode { dark, light };

/// The named colour roles pages ask for; pages never hard-code colours.
enum class ColorRole {
    primary, onPrimary, primaryContainer, onPrimaryContainer,
    secondary, onSecondary, secondaryContainer, onSecondaryContainer,
    tertiary, onTertiary, tertiaryContainer, onTertiaryContainer,
    error, onError, errorContainer, onErrorContainer,
    surface, surfaceContainerLowest, surfaceContainerLow, surfaceContainer,
    surfaceContainerHigh, surfaceContainerHighest,
    onSurface, onSurfaceVariant, outline, outlineVariant,
    inverseSurface, inverseOnSurface,
};

/**
 * @p sheet without the white space the style-sheet parser does not need: around braces,
 * semicolons and commas, after a declaration's colon, and runs of it; quoted texts stay as
 * they are. Qt keeps the parser's token list of the last sheet it read, white-space tokens
 * included, for the whole session.
 */
QString compactStyleSheet(QStringView sheet);

/**
 * The current theme: a scheme generated from the seed for the current mode, turned into a
 * QPalette and one style sheet. Dark at every start; not persisted.
 */
class Theme final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Theme)

public:
    explicit Theme(QObject *parent = nullptr);

    ThemeMode mode() const { return m_mode; }
    bool isDark() const { return m_mode == ThemeMode::dark; }
    void setMode(ThemeMode mode);

    const ColorScheme &scheme() const { return m_scheme; }
    QColor color(ColorRole role) const;
    static QColor color(const ColorScheme &scheme, ColorRole role);

    QPalette palette() const;
    QString styleSheet() const;

Q_SIGNALS:
    void changed();

private:
    QString kitStyleSheet() const;

    ThemeMode m_mode = ThemeMode::dark;
    ColorScheme m_dark;
    ColorScheme m_light;
    ColorScheme m_scheme;
};

} // namespace lumedra
