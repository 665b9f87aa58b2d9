// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/charts/chart_text.h"

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

TEST(ChartText, LocaleDecidesPortuguese)
{
    const struct {
        QString name;
        bool pt;
    } cases[] = {{u"pt_PT"_s, true}, {u"pt-BR"_s, true}, {u"PT"_s, true}, {u"en_GB"_s, false},
                 {u"es_ES"_s, false}, {u"iw_IL"_s, false}, {u""_s, false}, {u"C"_s, false}};
    for (const auto &c : cases)
        EXPECT_EQ(chartLocaleIsPortuguese(c.name), c.pt) << c.name.toStdString();
}

TEST(ChartText, MonthAbbreviationsClampTheIndex)
{
    // The index counts from 0, so 1 is February and 7 is August. −3 clamps to January and 20 to
    // December.
    EXPECT_EQ(chartMonthAbbrev(1, true), u"Fev"_s);
    EXPECT_EQ(chartMonthAbbrev(1, false), u"Feb"_s);
    EXPECT_EQ(chartMonthAbbrev(7, true), u"Ago"_s);
    EXPECT_EQ(chartMonthAbbrev(-3, true), u"Jan"_s);
    EXPECT_EQ(chartMonthAbbrev(20, false), u"Dec"_s);
}

TEST(ChartText, ValuesDifferencesAndPercentages)
{
    // A default ChartValueFormatter is empty, so values are rounded to whole numbers, halves away
    // from zero, and −0.4 shows as 0 rather than −0. A set formatter's text is used as it comes.
    const ChartValueFormatter none;
    const ChartValueFormatter euros = [](double x) -> QString { return QString::number(x, 'f', 2) + u" €"_s; };
    EXPECT_EQ(chartValueText(1234.5, none), u"1235"_s) << "halves away from zero";
    EXPECT_EQ(chartValueText(-0.4, none), u"0"_s);
    EXPECT_EQ(chartValueText(-2.5, none), u"-3"_s);
    EXPECT_EQ(chartValueText(3, euros), u"3.00 €"_s);

    // Zero gets a plus sign. For −1.5 the formatter produces 1.50 € and the U+2212 minus is put in
    // front, so the formatter is given the magnitude.
    EXPECT_EQ(chartSignedValue(0, none), u"+0"_s);
    EXPECT_EQ(chartSignedValue(-12.4, none), u"\u221212"_s) << "the minus sign, not a hyphen";
    EXPECT_EQ(chartSignedValue(-1.5, euros), u"\u22121.50 €"_s);

    const struct {
        double a, b;
        QString text;
    } pct[] = {{110, 100, u"+10.0%"_s}, {90, 100, u"\u221210.0%"_s}, {5, 0, u"—"_s},
               {1, 1e-10, u"—"_s},       {-50, -100, u"\u221250.0%"_s}, {100, 100, u"+0.0%"_s}};
    for (const auto &c : pct)
        EXPECT_EQ(chartSignedPercent(c.a, c.b), c.text) << c.a << " vs " << c.b;
}

TEST(ChartText, DeltaLineOnlyFromTheSecondPoint)
{
    // Index 0 has no previous value and index 4 is out of range, so both give nothing. For index
    // 2, 0 − 150 = −150, which is −100.0%. The true flag changes the prefix from "Δ prev" to
    // "ΔM-1".
    const QList<double> v{100, 150, 0, 30};
    EXPECT_FALSE(chartDeltaLine(v, 0, false, {}));
    EXPECT_FALSE(chartDeltaLine(v, 4, false, {}));
    EXPECT_EQ(chartDeltaLine(v, 1, false, {}), u"Δ prev: +50 (+50.0%)"_s);
    EXPECT_EQ(chartDeltaLine(v, 1, true, {}), u"ΔM-1: +50 (+50.0%)"_s);
    EXPECT_EQ(chartDeltaLine(v, 2, false, {}), u"Δ prev: \u2212150 (\u2212100.0%)"_s);
    EXPECT_EQ(chartDeltaLine(v, 3, false, {}), u"Δ prev: +30 (—)"_s) << "a previous 0 has no percentage";
}

TEST(ChartText, PointLabels)
{
    const QStringList given{u"T1"_s, u"T2"_s};
    // The arguments are index, count, labels, year and the Portuguese flag. A given label is used
    // for its own index, indexes past the given labels fall back to month names, and counts of 1
    // and 30 use the # form.
    const struct {
        int i, n;
        QStringList labels;
        bool pt;
        QString text;
    } cases[] = {
        {0, 12, {}, true, u"Jan 2026"_s},
        {4, 12, {}, false, u"May 2026"_s},
        {14, 25, {}, false, u"Dec 2026"_s}, // the month is clamped
        {29, 30, {}, true, u"#30 2026"_s},
        {0, 1, {}, true, u"#1 2026"_s},
        {1, 12, given, true, u"T2 2026"_s},
        {2, 12, given, true, u"Mar 2026"_s}, // past the given labels
    };
    for (const auto &c : cases)
        EXPECT_EQ(chartPointLabel(c.i, c.n, c.labels, 2026, c.pt), c.text) << c.i << "/" << c.n;
}

TEST(ChartText, RangeOfAFlatSeriesIsOne)
{
    // A flat range, or one as narrow as 1e-12, counts as 1. Otherwise the range is high minus low,
    // so −2 to 8 gives 10.
    EXPECT_DOUBLE_EQ(chartRange(3, 3), 1.0);
    EXPECT_DOUBLE_EQ(chartRange(3, 3 + 1e-12), 1.0);
    EXPECT_DOUBLE_EQ(chartRange(-2, 8), 10.0);
    // When the high bound −10 is below the low bound 6, the result is the low bound. With low 6
    // and high 20, 50 comes out as 20.
    EXPECT_DOUBLE_EQ(clampLowFirst(50, 6, -10), 6.0) << "an empty range keeps the low bound";
    EXPECT_DOUBLE_EQ(clampLowFirst(50, 6, 20), 20.0);
}
