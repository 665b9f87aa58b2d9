// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace lumedra {

/// One drawn arc of a donut, angles in radians on the screen: 0 at three o'clock, growing
/// clockwise, so −π/2 is twelve o'clock.
struct DonutArc
{
    int segment = 0; ///< index into the segment list
    double start = 0;
    double sweep = 0;
};

/// The ring of a donut of diameter D and its legend shares.
struct DonutLayout
{
    double total = 0;       ///< Σ segment values
    double ringWidth = 0;   ///< 0.28 × D / 2
    double radius = 0;      ///< D / 2 − ringWidth: the ring's centre line
    QList<DonutArc> arcs;   ///< segments above 0, in list order, from twelve o'clock clockwise
    QStringList legendPercents; ///< one per segment: "25%", "0%" when the total is not above 0
};

DonutLayout donutLayout(const QList<double> &values, double diameter);

} // namespace lumedra
