// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/common/number_format.h"

#include <gtest/gtest.h>

#include <limits>

#include <cmath>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

// One input with its expected fmtEur and fmtPct text.
struct FormatCase {
    double x;
    const char16_t *eur;
    const char16_t *pct;
};

// Halves are rounded away from zero on the double's exact value: 0.125 is exact, 1.005,
// 2.675 and 99999.995 are stored just below the half, 2.345 just above it.
const FormatCase kCases[] = {
    {1234567.891, u"1 234 567,89 €", u"1234567,89%"},
    {-1500, u"-1 500,00 €", u"-1500,00%"},
    {0, u"0,00 €", u"0,00%"},
    {-0.0, u"0,00 €", u"0,00%"},
    {999.999, u"1 000,00 €", u"1000,00%"},
    {12.5, u"12,50 €", u"12,50%"},
    {-3.456, u"-3,46 €", u"-3,46%"},
    {1234.5, u"1 234,50 €", u"1234,50%"},
    {-0.001, u"-0,00 €", u"-0,00%"},
    {100, u"100,00 €", u"100,00%"},
    {1000, u"1 000,00 €", u"1000,00%"},
    {0.125, u"0,13 €", u"0,13%"},
    {-0.125, u"-0,13 €", u"-0,13%"},
    {1.005, u"1,00 €", u"1,00%"},
    {2.675, u"2,67 €", u"2,67%"},
    {2.345, u"2,35 €", u"2,35%"},
    {-2.345, u"-2,35 €", u"-2,35%"},
    {0.005, u"0,01 €", u"0,01%"},
    {-0.004999, u"-0,00 €", u"-0,00%"},
    {99999.995, u"99 999,99 €", u"99999,99%"},
    {99999.996, u"100 000,00 €", u"100000,00%"},
    {123456789012.0, u"123 456 789 012,00 €", u"123456789012,00%"},
    {1e21, u"1 000 000 000 000 000 000 000,00 €", u"1000000000000000000000,00%"},
};

} // namespace

// fmtEur splits the whole part into groups of three and ends in " €"; fmtPct shows the same
// two-decimal amount with no grouping and a bare "%". For example, 1234567.891 gives "1 234 567,89
// €" and "1234567,89%".
TEST(NumberFormat, FmtEurAndFmtPctTable)
{
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(fmtEur(c.x), QString::fromUtf16(c.eur));
        EXPECT_EQ(fmtPct(c.x), QString::fromUtf16(c.pct));
    }
}

TEST(NumberFormat, TheMoneyLooks)
{
    // Infinity and NaN have no amount to show, so every form prints a dash.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double x;
        const char16_t *spaced;
        const char16_t *compact;
        const char16_t *prefixed;
        const char16_t *pointed;
    };
    // Spaced groups digits with a comma decimal; compact drops grouping; prefixed puts "€ " first
    // and uses a point; pointed uses a point with the sign after. For -0.004, only compact drops
    // the minus once the amount rounds to zero, while -0.0 prints unsigned in all four. 999.995
    // carries up into a new group.
    const Case cases[] = {
        {-1234567.891, u"-1 234 567,89 €", u"-1234567,89 €", u"€ -1234567.89", u"-1234567.89 €"},
        {999.995, u"1 000,00 €", u"1000,00 €", u"€ 1000.00", u"1000.00 €"},
        {12.5, u"12,50 €", u"12,50 €", u"€ 12.50", u"12.50 €"},
        {-0.004, u"-0,00 €", u"0,00 €", u"€ -0.00", u"-0.00 €"},
        {-0.0, u"0,00 €", u"0,00 €", u"€ 0.00", u"0.00 €"},
        {inf, u"—", u"—", u"—", u"—"},
        {nan, u"—", u"—", u"—", u"—"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(fmtEur(c.x), QString::fromUtf16(c.spaced));
        EXPECT_EQ(fmtEurCompact(c.x), QString::fromUtf16(c.compact));
        EXPECT_EQ(fmtEurPrefixed(c.x), QString::fromUtf16(c.prefixed));
        EXPECT_EQ(fmtEurPointed(c.x), QString::fromUtf16(c.pointed));
    }
}

TEST(NumberFormat, FormatFixedKeepsPrecisionAndSign)
{
    // Halves round away from zero (2.5 gives 3 and -2.5 gives -3), with a point and no grouping; a
    // negative that rounds to zero keeps its minus, as in "-0.00".
    EXPECT_EQ(formatFixed(2.5, 0), u"3"_s);
    EXPECT_EQ(formatFixed(-2.5, 0), u"-3"_s);
    EXPECT_EQ(formatFixed(0.0005, 3), u"0.001"_s);
    EXPECT_EQ(formatFixed(1.0, 4), u"1.0000"_s);
    EXPECT_EQ(formatFixed(-1e-9, 2), u"-0.00"_s);
    // The smallest subnormal still has an exact expansion and rounds down.
    EXPECT_EQ(formatFixed(std::nextafter(0.0, 1.0), 2), u"0.00"_s);
}

TEST(NumberFormat, GroupThousands)
{
    // A separator goes before each group of three digits counted from the right; three digits or
    // fewer come back unchanged, and the separator character is whatever the caller passes.
    EXPECT_EQ(groupThousands(u"1"_s, u' '), u"1"_s);
    EXPECT_EQ(groupThousands(u"123"_s, u' '), u"123"_s);
    EXPECT_EQ(groupThousands(u"1234"_s, u'.'), u"1.234"_s);
    EXPECT_EQ(groupThousands(u"1234567"_s, u' '), u"1 234 567"_s);
}
