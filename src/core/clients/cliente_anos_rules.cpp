// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/clients/cliente_anos_rules.h"

namespace lumedra {

QList<int> yearCandidates(const QList<int> &existing, int currentYear)
{
    QList<int> out;
    // For current year 2026 with existing {2025, 2027}, the result is 2026 and 2028 through 2046.
    // If currentYear + 20 is below 2025, the result is empty.
    for (int y = kFirstOfferedYear; y <= currentYear + 20; ++y) {
        if (!existing.contains(y))
            out << y;
    }
    return out;
}

QList<int> withYearAdded(const QList<int> &anos, int year)
{
    QList<int> out = anos;
    // Nothing checks for duplicates, so adding a year already present lists it twice.
    out << year;
    return out;
}

QList<int> withYearRemoved(const QList<int> &anos, int year)
{
    QList<int> out = anos;
    // removeOne drops only the first match; a year listed twice keeps its second copy.
    out.removeOne(year);
    return out;
}

} // namespace lumedra
