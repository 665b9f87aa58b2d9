// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QColor>
#include <QIcon>

namespace lumedra {

/// The program's line icons, drawn from small SVG path sources in the theme's colour.
enum class IconName {
    globe,
    moon,
    sun,
    logout,
    bank,
    eye,
    eyeOff,
    update,
    house,
    dashboard,
    people,
    help,
    support,
    person,
    cloudBackup,
    plus,
    trash,
    edit,
    chevronRight,
    chevronDown,
    arrowBack,
    info,
    close,
    check,
    save,
    moreVert,
    folder,
    print,
    file,
    download,
    upload,
    search,
    warning,
};

/// The SVG elements @p name is drawn from, on the 24-unit grid.
QString iconSource(IconName name);

/// @p name drawn in @p color (24 px design grid, crisp at any size). @p filled shades the
/// closed shapes of the icon too (the selected state of navigation entries).
QIcon themedIcon(IconName name, const QColor &color, bool filled = false);

} // namespace lumedra
