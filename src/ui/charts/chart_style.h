// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/charts/line_chart_layout.h"

#include <QColor>
#include <QFont>
#include <QRectF>

class QPainter;

namespace lumedra {

class ThemeBinding;

/// @p color at @p opacity (0..1) of full strength.
QColor chartAlpha(QColor color, double opacity);

/// The near-white of guides and halos on a dark scheme, near-black on a light one.
QColor chartContrast(const ThemeBinding &binding);

/// The size a read-out box needs for @p readout in @p font (one or two lines).
QSizeF chartReadoutSize(const ChartReadout &readout, const QFont &font, double width);

/// Paints the dark translucent read-out box at @p box with its one or two lines.
void paintChartReadout(QPainter &p, const QRectF &box, const ChartReadout &readout, const ThemeBinding &binding);

} // namespace lumedra
