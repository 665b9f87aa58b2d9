// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/charts/chart_style.h"

#include "ui/kit/theme_binding.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace lumedra {

namespace {

// A scheme counts as dark when its surface colour's lightness is below one half. For example, a
// surface of lightness 0.12 is dark and one of 0.98 is light.
bool darkScheme(const ThemeBinding &binding)
{
    return binding.color(ColorRole::surface).lightnessF() < 0.5;
}

// These are the inner padding of the read-out box. chartReadoutSize adds 2 * kPadY to the height,
// and paintChartReadout insets the text by both values, so the two functions stay in step only
// through these constants.
constexpr double kPadX = 8;
constexpr double kPadY = 5;

} // namespace

QColor chartAlpha(QColor color, double opacity)
{
    // setAlphaF replaces the colour's alpha rather than scaling it, so a colour that was already
    // translucent ends at exactly @p opacity.
    color.setAlphaF(float(opacity));
    return color;
}

QColor chartContrast(const ThemeBinding &binding)
{
    return binding.color(ColorRole::onSurface);
}

QSizeF chartReadoutSize(const ChartReadout &readout, const QFont &font, double width)
{
    const QFontMetricsF fm(font);
    // A second line exists only when the read-out has a delta. With a font height of 16, a
    // two-line box is 2 * 16 + 2 * 5 = 42 high. The width is passed through unchanged.
    const double lines = readout.delta ? 2 : 1;
    return {width, lines * fm.height() + 2 * kPadY};
}

void paintChartReadout(QPainter &p, const QRectF &box, const ChartReadout &readout, const ThemeBinding &binding)
{
    // Dark on both schemes, as a tooltip: the lowest surface on dark, the inverse one on light.
    const bool dark = darkScheme(binding);
    const QColor bg = dark ? binding.color(ColorRole::surfaceContainerLowest) : binding.color(ColorRole::inverseSurface);
    const QColor fg = dark ? binding.color(ColorRole::onSurface) : binding.color(ColorRole::inverseOnSurface);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(chartAlpha(bg, 0.88));
    p.drawRoundedRect(box, 8, 8);
    // Row height is measured with the painter's font before it is made bold, and both lines use
    // this height. The delta line's elision also uses these metrics.
    const QFontMetricsF fm(p.font());
    const QRectF text = box.adjusted(kPadX, kPadY, -kPadX, -kPadY);
    p.setPen(fg);
    QFont bold = p.font();
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(QRectF(text.left(), text.top(), text.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(bold).elidedText(readout.title, Qt::ElideRight, text.width()));
    if (readout.delta) {
        QFont plain = bold;
        plain.setBold(false);
        p.setFont(plain);
        p.setPen(chartAlpha(fg, 0.85));
        p.drawText(QRectF(text.left(), text.top() + fm.height(), text.width(), fm.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(*readout.delta, Qt::ElideRight, text.width()));
    }
    p.restore();
}

} // namespace lumedra
