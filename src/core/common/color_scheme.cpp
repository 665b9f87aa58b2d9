// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/common/color_scheme.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumedra {

namespace {

// CIE Lab with the D65 white point, on linear sRGB.
constexpr double kXn = 0.95047, kYn = 1.0, kZn = 1.08883;

// Builds a whole colour scheme from one seed colour by working in CIE Lab and its polar form LCh.
// The seed goes sRGB to linear to XYZ to Lab to find its hue and chroma. Each role is then a tone
// of a palette with some hue and chroma, turned back from Lab through XYZ to linear sRGB, with the
// chroma bisected down until the colour fits the sRGB gamut. The helpers in the anonymous
// namespace are the two directions of that pipeline; generateColorScheme only picks palettes and
// tones.
double toLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double fromLinear(double c) { return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055; }
// The CIE Lab curve: a cube root above the small-value threshold and a straight line below it, so
// that very dark values do not get an infinite slope; labFInv undoes it.
double labF(double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; }
double labFInv(double t)
{
    const double t3 = t * t * t;
    return t3 > 216.0 / 24389.0 ? t3 : (116.0 * t - 16.0) / (24389.0 / 27.0);
}

struct Lab { double l, a, b; };

Lab argbToLab(Argb c)
{
    const double r = toLinear(((c >> 16) & 0xFF) / 255.0);
    const double g = toLinear(((c >> 8) & 0xFF) / 255.0);
    const double b = toLinear((c & 0xFF) / 255.0);
    const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
    const double fx = labF(x / kXn), fy = labF(y / kYn), fz = labF(z / kZn);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

// Linear sRGB of a Lab colour; false when it falls outside the gamut.
bool labToLinear(const Lab &lab, double rgb[3])
{
    const double fy = (lab.l + 16.0) / 116.0;
    const double fx = fy + lab.a / 500.0;
    const double fz = fy - lab.b / 200.0;
    const double x = kXn * labFInv(fx), y = kYn * labFInv(fy), z = kZn * labFInv(fz);
    rgb[0] = 3.2404542 * x - 1.5371385 * y - 0.4985314 * z;
    rgb[1] = -0.9692660 * x + 1.8760108 * y + 0.0415560 * z;
    rgb[2] = 0.0556434 * x - 0.2040259 * y + 1.0572252 * z;
    // The small tolerance keeps colours on the gamut edge, such as tone 100 at chroma 0 (white),
    // from being rejected for rounding error; linearToArgb clamps the excess.
    constexpr double eps = 1e-7;
    return std::all_of(rgb, rgb + 3, [](double v) { return v >= -eps && v <= 1.0 + eps; });
}

Argb linearToArgb(const double rgb[3])
{
    auto channel = [](double v) {
        // Clamping before the transfer curve maps the tolerated overshoot to 255 and small
        // negatives to 0; lround takes the nearest integer.
        const double s = fromLinear(std::clamp(v, 0.0, 1.0));
        return static_cast<Argb>(std::lround(s * 255.0));
    };
    return 0xFF000000u | (channel(rgb[0]) << 16) | (channel(rgb[1]) << 8) | channel(rgb[2]);
}

} // namespace

void hueChromaOf(Argb color, double &hue, double &chroma)
{
    const Lab lab = argbToLab(color);
    chroma = std::hypot(lab.a, lab.b);
    // atan2 answers in (-180, 180]; negative hues are moved up, so -90 becomes 270 and the hue
    // lies in [0, 360).
    hue = std::atan2(lab.b, lab.a) * 180.0 / std::numbers::pi;
    if (hue < 0)
        hue += 360.0;
}

Argb tonalColor(double hue, double chroma, double tone)
{
    tone = std::clamp(tone, 0.0, 100.0);
    const double rad = hue * std::numbers::pi / 180.0;
    double rgb[3];
    // Bisect the largest chroma at this hue and tone that stays inside sRGB.
    double lo = 0.0, hi = std::max(0.0, chroma);
    // When the requested chroma already fits, rgb holds that colour and no search runs. Otherwise
    // lo only moves to chromas that fit and hi to ones that do not; 40 halvings shrink the gap to
    // chroma/2^40, about 4e-11 for 48.
    if (!labToLinear({tone, hi * std::cos(rad), hi * std::sin(rad)}, rgb)) {
        for (int i = 0; i < 40; ++i) {
            const double mid = (lo + hi) / 2.0;
            if (labToLinear({tone, mid * std::cos(rad), mid * std::sin(rad)}, rgb))
                lo = mid;
            else
                hi = mid;
        }
        // The last probe may have been an out-of-gamut midpoint, so rgb is recomputed at lo, the
        // largest fitting chroma found.
        labToLinear({tone, lo * std::cos(rad), lo * std::sin(rad)}, rgb);
    }
    return linearToArgb(rgb);
}

ColorScheme generateColorScheme(Argb seed, bool dark)
{
    double hue = 0, chroma = 0;
    hueChromaOf(seed, hue, chroma);
    // Primary gets at least chroma 48, so a dull or grey seed still gives a coloured accent;
    // secondary and the neutrals keep the seed's hue at lower chroma.
    const auto P = [&](double t) { return tonalColor(hue, std::max(chroma, 48.0), t); };
    const auto S = [&](double t) { return tonalColor(hue, 16.0, t); };
    // Tertiary sits 60 degrees further round the hue circle, wrapped by fmod: hue 330 gives 30.
    const auto T = [&](double t) { return tonalColor(std::fmod(hue + 60.0, 360.0), 24.0, t); };
    // The error palette does not depend on the seed.
    const auto E = [&](double t) { return tonalColor(25.0, 84.0, t); };
    const auto N = [&](double t) { return tonalColor(hue, 4.0, t); };
    const auto NV = [&](double t) { return tonalColor(hue, 8.0, t); };

    ColorScheme s;
    s.dark = dark;
    // The dark scheme uses light accent tones with dark tones on them and near-black surfaces; the
    // light scheme mirrors those tones.
    if (dark) {
        s.primary = P(80); s.onPrimary = P(20); s.primaryContainer = P(30); s.onPrimaryContainer = P(90);
        s.secondary = S(80); s.onSecondary = S(20); s.secondaryContainer = S(30); s.onSecondaryContainer = S(90);
        s.tertiary = T(80); s.onTertiary = T(20); s.tertiaryContainer = T(30); s.onTertiaryContainer = T(90);
        s.error = E(80); s.onError = E(20); s.errorContainer = E(30); s.onErrorContainer = E(90);
        s.surface = N(6); s.surfaceContainerLowest = N(4); s.surfaceContainerLow = N(10);
        s.surfaceContainer = N(12); s.surfaceContainerHigh = N(17); s.surfaceContainerHighest = N(22);
        s.onSurface = N(90); s.onSurfaceVariant = NV(80); s.outline = NV(60); s.outlineVariant = NV(30);
        s.inverseSurface = N(90); s.inverseOnSurface = N(20);
    } else {
        s.primary = P(40); s.onPrimary = P(100); s.primaryContainer = P(90); s.onPrimaryContainer = P(10);
        s.secondary = S(40); s.onSecondary = S(100); s.secondaryContainer = S(90); s.onSecondaryContainer = S(10);
        s.tertiary = T(40); s.onTertiary = T(100); s.tertiaryContainer = T(90); s.onTertiaryContainer = T(10);
        s.error = E(40); s.onError = E(100); s.errorContainer = E(90); s.onErrorContainer = E(10);
        s.surface = N(98); s.surfaceContainerLowest = N(100); s.surfaceContainerLow = N(96);
        s.surfaceContainer = N(94); s.surfaceContainerHigh = N(92); s.surfaceContainerHighest = N(90);
        s.onSurface = N(10); s.onSurfaceVariant = NV(30); s.outline = NV(50); s.outlineVariant = NV(80);
        s.inverseSurface = N(20); s.inverseOnSurface = N(95);
    }
    s.shadow = 0xFF000000;
    s.scrim = 0xFF000000;
    return s;
}

} // namespace lumedra
