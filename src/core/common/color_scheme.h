// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <cstdint>

namespace lumedra {

/// 0xAARRGGBB.
using Argb = std::uint32_t;

/// The seed every scheme of the program grows from (opaque cyan).
inline constexpr Argb kSeedColor = 0xFF00E5FF;

/**
 * A tonal colour scheme: the named roles pages ask for. Generated, never hand-picked, so the
 * dark and light variants stay related to one seed.
 */
struct ColorScheme {
    bool dark = true;
    Argb primary, onPrimary, primaryContainer, onPrimaryContainer;
    Argb secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    Argb tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    Argb error, onError, errorContainer, onErrorContainer;
    Argb surface, surfaceContainerLowest, surfaceContainerLow, surfaceContainer,
        surfaceContainerHigh, surfaceContainerHighest;
    Argb onSurface, onSurfaceVariant, outline, outlineVariant;
    Argb inverseSurface, inverseOnSurface, shadow, scrim;
};

/**
 * Tone @p tone (0 black … 100 white, the CIE L* lightness) of the palette with @p hue
 * (CIE LCh degrees) and target @p chroma; the chroma is reduced until the colour fits sRGB.
 */
Argb tonalColor(double hue, double chroma, double tone);

/// CIE LCh hue (degrees) and chroma of an sRGB colour.
void hueChromaOf(Argb color, double &hue, double &chroma);

/// The dark or light scheme generated from @p seed.
ColorScheme generateColorScheme(Argb seed, bool dark);

} // namespace lumedra
