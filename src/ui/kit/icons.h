// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QByteArray>
#include <QColor>
#include <QIcon>

namespace lumedra {

/// The program's line icons: SVG files in the resources (assets/icons), drawn in the theme's colour.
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
    arrowForward,
    star,
    starFilled,
    bookmarks,
    send,
    book,
    checklist,
    rocket,
    // The client hub's tiles.
    tileStaff,
    tileAssumptions,
    tileOverview,
    tileStatements,
    tileWallet,
    tileVehicles,
    tilePlanner,
    tileSoleTraderVsCompany,
    tileReport,
    tileAttachments,
    tileDiagnosis,
    // The data pages.
    insights,
    currencyExchange,
    briefcase,
    receipt,
    moreHoriz,
    calendar,
    refresh,
};

/// The last icon, for walks over all of them.
inline constexpr IconName kLastIcon = IconName::refresh;

/// The resource path of @p name's SVG file.
QString iconResource(IconName name);

/// @p name's SVG document with its strokes in @p color (always opaque); @p filled also shades
/// its shapes in that colour at 35 % opacity.
QByteArray coloredIconSvg(IconName name, const QColor &color, bool filled = false);

/// @p name drawn in @p color (24 px design grid, crisp at any size). @p filled shades the
/// shapes of the icon too (the selected state of navigation entries).
QIcon themedIcon(IconName name, const QColor &color, bool filled = false);

} // namespace lumedra
