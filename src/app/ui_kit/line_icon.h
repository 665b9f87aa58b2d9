// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QString>
#include <QStringView>

#include <optional>

class QPainter;
class QRectF;

namespace lumedra {

/// The line icons' design grid (24 × 24 units) and their default stroke width in grid units.
inline constexpr qreal kLineIconGrid = 24.0;
inline constexpr qreal kLineIconStrokeWidth = 1.8;

/// One element of a line icon: its outline on the design grid and the stroke width it draws with.
struct LineIconShape {
    QPainterPath path;
    qreal strokeWidth = kLineIconStrokeWidth;
};

/// A line icon, read once from its SVG source and painted any number of times.
struct LineIcon {
    QList<LineIconShape> shapes;
};

/// Reads @p source: a run of self-closing `<path d>`, `<circle cx cy r>` and
/// `<rect x y width height rx ry>` elements, each with an optional `stroke-width`. Anything
/// else, or a malformed value, gives no icon at all and the reason in @p error.
std::optional<LineIcon> readLineIcon(QStringView source, QString *error = nullptr);

/// readLineIcon() for the program's own sources, where a source that cannot be read is a
/// programming error: it is logged under @p label and the icon draws nothing.
LineIcon readOwnLineIcon(QStringView source, const QString &label);

/// Appends SVG path data @p data to @p path (nonzero winding, as SVG fills). On malformed data
/// returns false with the reason in @p error; @p path is then unspecified.
bool appendPathData(QStringView data, QPainterPath &path, QString *error = nullptr);

/// Paints @p icon with its grid scaled onto @p target: round-capped, round-joined strokes in
/// @p color (always opaque) and, when @p filled, the shapes filled in it at 35 % opacity.
void paintLineIcon(QPainter &painter, const LineIcon &icon, const QRectF &target, const QColor &color,
                   bool filled);

} // namespace lumedra
