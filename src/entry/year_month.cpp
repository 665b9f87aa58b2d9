// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "entry/year_month.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// The month is zero-padded to two digits and the year is not, so year 2024, month 3 gives
// "2024-03".
QString YearMonth::text() const
{
    return u"%1-%2"_s.arg(year).arg(month, 2, 10, QLatin1Char('0'));
}

// Never fails: a key that does not split on '-' into exactly two parts gives 1970-01, an
// unreadable year becomes 1970, an unreadable month 1, and "2024-13" is clamped to 2024-12.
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

} // namespace lumedra
