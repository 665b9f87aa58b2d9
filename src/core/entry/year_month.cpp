// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/entry/year_month.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

QString YearMonth::text() const
{
    // Only the month is zero-padded, so year 7, month 3 gives "7-03".
    return u"%1-%2"_s.arg(year).arg(month, 2, 10, QLatin1Char('0'));
}

// A key without exactly two parts gives 1970-01. An unreadable part falls back to 1970 or 1, and
// the month is clamped, so "x-13" gives year 1970, month 12.
YearMonth YearMonth::fromKey(QStringView key)
{
    const auto parts = key.split(u'-');
    if (parts.size() != 2)
        return {1970, 1};
    bool ok = false;
    int y = parts[0].toInt(&ok);
    if (!ok)
        y = 1970;
    int m = parts[1].toInt(&ok);
    if (!ok)
        m = 1;
    return {y, std::clamp(m, 1, 12)};
}

YearMonth YearMonth::fromKey(std::string_view k)
{
    const auto digit = [&](std::size_t i) { return k[i] >= '0' && k[i] <= '9'; };
    // The fast path takes only exactly four digits, a hyphen and two digits, with no QString
    // conversion; month "00" clamps to 1. Any other text goes through the QStringView parser.
    if (k.size() == 7 && k[4] == '-' && digit(0) && digit(1) && digit(2) && digit(3) && digit(5) && digit(6)) {
        const int year = (k[0] - '0') * 1000 + (k[1] - '0') * 100 + (k[2] - '0') * 10 + (k[3] - '0');
        const int month = (k[5] - '0') * 10 + (k[6] - '0');
        return {year, std::clamp(month, 1, 12)};
    }
    return fromKey(QString::fromUtf8(k.data(), qsizetype(k.size())));
}

} // namespace lumedra
