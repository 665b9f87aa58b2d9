// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/kit/icons.h"

#include <QImage>
#include <QPixmap>
#include <QSvgRenderer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {
namespace {

struct Ink {
    int painted = 0;       ///< pixels with any coverage
    int otherColour = 0;   ///< painted pixels whose colour is not the asked one
};

Ink inkOf(const QImage &image, const QColor &asked)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() == 0)
                continue;
            ++ink.painted;
            // Antialiased edges blend with transparency only: the hue stays the asked one.
            const QColor opaque = QColor::fromRgb(c.rgb());
            if (c.alpha() > 200 && (std::abs(opaque.red() - asked.red()) > 3
                                    || std::abs(opaque.green() - asked.green()) > 3
                                    || std::abs(opaque.blue() - asked.blue()) > 3))
                ++ink.otherColour;
        }
    }
    return ink;
}

TEST(Icons, EveryIconIsAValidSvgDrawnInTheAskedColourOnly)
{
    const QColor teal(0x00, 0x80, 0x80);
    for (int i = 0; i <= int(kLastIcon); ++i) {
        const auto name = IconName(i);
        SCOPED_TRACE(iconResource(name).toStdString());
        const QByteArray svg = coloredIconSvg(name, teal);
        EXPECT_TRUE(QSvgRenderer(svg).isValid());
        EXPECT_FALSE(svg.contains("currentColor"));
        const QImage image = themedIcon(name, teal).pixmap(48, 48).toImage().convertToFormat(QImage::Format_ARGB32);
        const Ink ink = inkOf(image, teal);
        EXPECT_GT(ink.painted, 20);
        EXPECT_EQ(ink.otherColour, 0);
    }
}

TEST(Icons, ATranslucentThemeColourStillStrokesOpaque)
{
    QColor faint(200, 40, 40);
    faint.setAlphaF(0.3f);
    const QImage image = themedIcon(IconName::plus, faint).pixmap(48, 48).toImage();
    // The centre of the plus is on both strokes.
    EXPECT_EQ(image.pixelColor(24, 24).alpha(), 255);
}

TEST(Icons, FilledShadesTheShapeInsideButPlainLeavesItEmpty)
{
    const QColor ink(30, 90, 200);
    // The middle of the person's head circle is inside the shape, away from every stroke.
    const QImage plain = themedIcon(IconName::person, ink).pixmap(96, 96).toImage();
    const QImage filled = themedIcon(IconName::person, ink, true).pixmap(96, 96).toImage();
    EXPECT_EQ(plain.pixelColor(48, 32).alpha(), 0);
    const QColor shaded = filled.pixelColor(48, 32);
    EXPECT_NEAR(shaded.alphaF(), 0.35, 0.03);
    EXPECT_NEAR(QColor::fromRgb(shaded.rgb()).blue(), ink.blue(), 3);
}

} // namespace
} // namespace lumedra
