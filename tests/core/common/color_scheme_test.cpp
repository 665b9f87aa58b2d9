// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/common/color_scheme.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lumedra;

namespace {

// Takes the red, green and blue bytes (the top byte is ignored), linearises each with the sRGB
// curve and weights them, so opaque white gives 1.0 and black gives 0.0.
double luminance(Argb c)
{
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(((c >> 16) & 0xFF) / 255.0) + 0.7152 * lin(((c >> 8) & 0xFF) / 255.0)
        + 0.0722 * lin((c & 0xFF) / 255.0);
}

// The ratio lies between 1 and 21 and does not depend on argument order; white against black gives
// (1.0 + 0.05) / (0.0 + 0.05) = 21.
double contrast(Argb a, Argb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

TEST(ColorScheme, TextRolesAreReadableOnTheirBackgroundsInBothModes)
{
    for (bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const ColorScheme s = generateColorScheme(kSeedColor, dark);
        // Text roles must reach 4.5:1 against their own background, and onSurface must reach 7:1.
        EXPECT_GE(contrast(s.onPrimary, s.primary), 4.5);
        EXPECT_GE(contrast(s.onPrimaryContainer, s.primaryContainer), 4.5);
        EXPECT_GE(contrast(s.onSecondaryContainer, s.secondaryContainer), 4.5);
        EXPECT_GE(contrast(s.onErrorContainer, s.errorContainer), 4.5);
        EXPECT_GE(contrast(s.onSurface, s.surface), 7.0);
        EXPECT_GE(contrast(s.onSurfaceVariant, s.surfaceContainerHighest), 4.5);
        EXPECT_EQ(s.dark, dark);
    }
}

TEST(ColorScheme, SurfacesStepAwayFromTheBackgroundAndKeepTheSeedHue)
{
    const ColorScheme d = generateColorScheme(kSeedColor, true);
    // In dark mode each container step is lighter than the one before; in light mode the order
    // runs the other way.
    EXPECT_LT(luminance(d.surfaceContainerLowest), luminance(d.surfaceContainerLow));
    EXPECT_LT(luminance(d.surfaceContainerLow), luminance(d.surfaceContainerHigh));
    EXPECT_LT(luminance(d.surfaceContainerHigh), luminance(d.surfaceContainerHighest));
    const ColorScheme l = generateColorScheme(kSeedColor, false);
    EXPECT_GT(luminance(l.surfaceContainerLowest), luminance(l.surfaceContainerHighest));

    double seedHue = 0, seedChroma = 0, hue = 0, chroma = 0;
    hueChromaOf(kSeedColor, seedHue, seedChroma);
    hueChromaOf(l.primary, hue, chroma);
    // The light primary keeps the seed's hue to within 6 and stays clearly coloured, while the
    // dark and light primaries still differ.
    EXPECT_NEAR(hue, seedHue, 6.0);
    EXPECT_GT(chroma, 20.0); // a real cyan, not a grey
    EXPECT_NE(d.primary, l.primary);
}

TEST(ColorScheme, TonesSpanBlackToWhite)
{
    // Tone 0 gives opaque black and tone 100 opaque white, whatever the hue and chroma.
    EXPECT_EQ(tonalColor(200, 40, 0), 0xFF000000u);
    EXPECT_EQ(tonalColor(200, 40, 100), 0xFFFFFFFFu);
}
