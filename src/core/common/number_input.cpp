// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/common/number_input.h"

#include <QLocale>
#include <QString>

#include <cmath>

namespace lumedra {

std::optional<double> parseDecimalInput(QStringView text)
{
    // Rebuilds the text without spaces, euro signs and percent signs, and turns "−" into "-"; for
    // example "−12 500,5 €" becomes "-12500,5".
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (c.isSpace() || c == QChar(0x20AC) || c == u'%')
            continue;
        s.append(c == QChar(0x2212) ? QChar(u'-') : c);
    }
    if (s.isEmpty())
        return std::nullopt;
    const qsizetype lastComma = s.lastIndexOf(u',');
    const qsizetype lastDot = s.lastIndexOf(u'.');
    // One separator is dropped as grouping only when both occur, so "-12500,5" keeps its comma and
    // the replace below makes it "-12500.5".
    if (lastComma >= 0 && lastDot >= 0) {
        const QChar grouping = lastComma > lastDot ? u'.' : u',';
        s.remove(grouping);
    }
    s.replace(u',', u'.');
    bool ok = false;
    const double v = QLocale::c().toDouble(s, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace lumedra
