// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/common/number_format.h"

#include <array>
#include <charconv>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Digits of |x| split at the point, rounded to `decimals` halves away from zero.
// std::to_chars with a large precision writes the exact decimal expansion of the double
// (every finite double has at most 1074 fractional digits), so the first dropped digit
// alone decides: >= 5 means the dropped part is at least one half.
struct Digits {
    std::string integer;
    std::string fraction;
};

Digits roundedDigits(double magnitude, int decimals)
{
    std::array<char, 1500> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude,
                                   std::chars_format::fixed, 1100);
    std::string text(buf.data(), res.ptr);
    const auto dot = text.find('.');
    std::string integer = text.substr(0, dot);
    std::string fraction = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    fraction.resize(std::max<std::size_t>(fraction.size(), static_cast<std::size_t>(decimals) + 1), '0');

    const bool roundUp = fraction[static_cast<std::size_t>(decimals)] >= '5';
    std::string kept = integer + fraction.substr(0, static_cast<std::size_t>(decimals));
    if (roundUp) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') {
            kept[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[static_cast<std::size_t>(i)];
    }
    const std::size_t intLen = kept.size() - static_cast<std::size_t>(decimals);
    return {kept.substr(0, intLen), kept.substr(intLen)};
}

} // namespace

QString formatFixed(double x, int decimals)
{
    if (std::isnan(x))
        return u"NaN"_s;
    if (std::isinf(x))
        return x < 0 ? u"-Infinity"_s : u"Infinity"_s;
    decimals = std::max(0, decimals);
    const double magnitude = x == 0 ? 0.0 : std::fabs(x);
    const Digits d = roundedDigits(magnitude, decimals);
    QString out = QString::fromLatin1(d.integer);
    if (decimals > 0)
        out += u'.' + QString::fromLatin1(d.fraction);
    if (x < 0)
        out.prepend(u'-');
    return out;
}

QString groupThousands(const QString &digits, QChar sep)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        out += digits.at(i);
        const qsizetype remaining = n - 1 - i;
        if (remaining > 0 && remaining % 3 == 0)
            out += sep;
    }
    return out;
}

QString formatMoney(double x, MoneyStyle style)
{
    if (!std::isfinite(x))
        return u"—"_s;
    const QString fixed = formatFixed(std::fabs(x), 2);
    // The home tiles show no "-0,00 €"; the other looks keep the sign of a value that rounds to
    // zero, so a small loss never reads as nothing at all.
    const bool dropSign = style == MoneyStyle::compact && fixed == u"0.00";
    const QString sign = x < 0 && !dropSign ? u"-"_s : QString();
    const qsizetype dot = fixed.indexOf(u'.');
    switch (style) {
    case MoneyStyle::spaced:
        return sign + groupThousands(fixed.left(dot), u' ') + u',' + fixed.mid(dot + 1) + u" €"_s;
    case MoneyStyle::compact:
        return sign + fixed.left(dot) + u',' + fixed.mid(dot + 1) + u" €"_s;
    case MoneyStyle::prefixed:
        return u"€ "_s + sign + fixed;
    case MoneyStyle::pointed:
        return sign + fixed + u" €"_s;
    }
    return {};
}

QString fmtPct(double x)
{
    QString fixed = formatFixed(x, 2);
    fixed.replace(u'.', u',');
    return fixed + u'%';
}

} // namespace lumedra
