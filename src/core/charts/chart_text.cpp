// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/charts/chart_text.h"

#include "core/common/number_format.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

bool chartLocaleIsPortuguese(QStringView localeName)
{
    // Lower-casing comes before the cut at the first "-", "_", "." or "@", so "PT_br.UTF-8" gives
    // "pt" and "en-GB" gives "en".
    QString code = localeName.trimmed().toString().toLower();
    const qsizetype cut = code.indexOf(QRegularExpression(u"[-_.@]"_s));
    if (cut >= 0)
        code.truncate(cut);
    // Codes the registry retired, mapped to their successors, as a locale library does.
    static const QList<std::pair<QString, QString>> retired = {
        {u"iw"_s, u"he"_s}, {u"in"_s, u"id"_s}, {u"ji"_s, u"yi"_s}, {u"jw"_s, u"jv"_s}, {u"mo"_s, u"ro"_s},
    };
    for (const auto &[old, current] : retired) {
        if (code == old)
            code = current;
    }
    // The test is a prefix, so any code beginning with "pt" counts whatever follows it.
    return code.startsWith(u"pt"_s);
}

QString chartMonthAbbrev(int index, bool portuguese)
{
    static const char16_t *pt[] = {u"Jan", u"Fev", u"Mar", u"Abr", u"Mai", u"Jun",
                                   u"Jul", u"Ago", u"Set", u"Out", u"Nov", u"Dez"};
    static const char16_t *en[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                   u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
    // An out-of-range index repeats an end month, e.g. 14 gives December and −1 January.
    const int i = std::clamp(index, 0, 11);
    return QString::fromUtf16(portuguese ? pt[i] : en[i]);
}

QString chartValueText(double x, const ChartValueFormatter &formatter)
{
    if (formatter)
        return formatter(x);
    // Without a formatter a small negative such as −0.4 can print as "-0", which is shown as "0".
    const QString whole = formatFixed(x, 0);
    return whole == u"-0"_s ? u"0"_s : whole;
}

QString chartSignedValue(double d, const ChartValueFormatter &formatter)
{
    // The sign is taken from d and the magnitude from |d|, so a custom formatter never receives a
    // negative number; −0.0 compares ≥ 0 and gets "+".
    return (d >= 0 ? u"+"_s : u"\u2212"_s) + chartValueText(std::fabs(d), formatter);
}

QString chartSignedPercent(double a, double b)
{
    // A base of zero or near zero has no meaningful percentage, so a dash is shown instead of
    // dividing.
    if (std::fabs(b) < 1e-9)
        return u"—"_s;
    // For example a = 90, b = 80: (10 / 80) × 100 = 12.5, written "+12.5%".
    const double p = (a - b) / b * 100.0;
    return (p >= 0 ? u"+"_s : u"\u2212"_s) + formatFixed(std::fabs(p), 1) + u'%';
}

std::optional<QString> chartDeltaLine(const QList<double> &values, int i, bool portuguese,
                                      const ChartValueFormatter &formatter)
{
    // The first point has no predecessor, and an index outside the series has nothing to compare.
    if (i < 1 || i >= values.size())
        return std::nullopt;
    const double now = values[i];
    const double before = values[i - 1];
    return (portuguese ? u"ΔM-1"_s : u"Δ prev"_s) + u": "_s + chartSignedValue(now - before, formatter) + u" ("_s
        + chartSignedPercent(now, before) + u')';
}

// Labels given for only some points leave the rest to the fallback, e.g. i = 5 of 12 points with 3
// labels gives "Jun" and the year, while i = 5 of 30 points gives "#6".
QString chartPointLabel(int i, int n, const QStringList &labels, int year, bool portuguese)
{
    QString head;
    if (i >= 0 && i < labels.size())
        head = labels[i];
    else if (n >= 2 && n <= 25)
        head = chartMonthAbbrev(i, portuguese);
    else
        head = u"#"_s + QString::number(i + 1);
    return head + u' ' + QString::number(year);
}

double chartRange(double min, double max)
{
    const double r = max - min;
    // A flat series gets a range of 1 so that callers can divide by it, e.g. min = max = 5 gives
    // 1.
    return (r == 0 || std::fabs(r) < 1e-9) ? 1.0 : r;
}

double clampLowFirst(double value, double lo, double hi)
{
    // min is applied before max, so when lo > hi the result is lo, e.g. value 50, lo 6, hi −20
    // gives 6.
    return std::max(lo, std::min(value, hi));
}

} // namespace lumedra
