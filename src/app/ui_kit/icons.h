// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QColor>
#include <QIcon>

namespace lumedra {

/// The program's line icons, drawn from small SVG sources in the theme's colour.
enum class IconName {
    globe,
    moon,
    sun,
    logout,
    bank,
    eye,
    eyeOff,
    update,
};

/// @p name drawn in @p color (24 px design grid, crisp at any size).
QIcon themedIcon(IconName name, const QColor &color);

} // namespace lumedra
