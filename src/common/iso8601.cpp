// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "common/iso8601.h"

#include <QRegularExpression>
#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Zero-pads on the left to @p width without cutting a longer number: pad(7, 2) gives "07" and
// pad(123, 2) gives "123".
QString pad(int value, int width)
{
    return QString::number(value).rightJustified(width, u'0');
}

} // namespace

QString toIsoString(const QDateTime &dt, int microseconds)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString year;
    // Years 0 to 9999 take four digits; others take a sign and six digits, e.g. 12345 gives
    // "+012345" and -44 gives "-000044".
    if (d.year() >= 0 && d.year() <= 9999)
        year = pad(d.year(), 4);
    else
        year = (d.year() < 0 ? u"-"_s : u"+"_s) + pad(std::abs(d.year()), 6);
    QString out = year + u'-' + pad(d.month(), 2) + u'-' + pad(d.day(), 2) + u'T' + pad(t.hour(), 2)
        + u':' + pad(t.minute(), 2) + u':' + pad(t.second(), 2) + u'.' + pad(t.msec(), 3);
    // Microseconds from 1 to 999 add three more fraction digits, e.g. msec 5 and 42 microseconds
    // give ".005042"; zero or out-of-range values add nothing.
    if (microseconds > 0 && microseconds < 1000)
        out += pad(microseconds, 3);
    // Only a UTC time spec gets the Z suffix; local times and fixed offsets are written with no
    // zone.
    if (dt.timeSpec() == Qt::UTC)
        out += u'Z';
    return out;
}

std::optional<QDateTime> parseIsoDateTime(QStringView text)
{
    // Accepts a date alone or with a time after T or a space, colons optional, a fraction after a
    // dot or comma, and a zone of Z or a signed HH with optional MM.
    static const QRegularExpression re(
        uR"(^([+-]?\d{4,6})-(\d{2})-(\d{2})(?:[T ](\d{2})(?::?(\d{2})(?::?(\d{2})(?:[.,](\d+))?)?)?)?)"
        uR"(\s*(Z|z|[+-]\d{2}(?::?\d{2})?)?$)"_s);
    const QString s = text.trimmed().toString();
    const auto m = re.match(s);
    if (!m.hasMatch())
        return std::nullopt;

    // QDate rejects impossible days such as 2023-02-30, which makes the whole parse fail.
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    const int hour = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    const int minute = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
    const int second = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    // The fraction is cut or padded to milliseconds: ".5" gives 500 and ".123456" gives 123.
    const int msec = m.captured(7).isEmpty() ? 0 : m.captured(7).left(3).leftJustified(3, u'0').toInt();
    const QTime time(hour, minute, second, msec);
    if (!time.isValid())
        return std::nullopt;

    const QString zone = m.captured(8);
    // With no zone the time is local, and with Z it is UTC.
    if (zone.isEmpty())
        return QDateTime(date, time, Qt::LocalTime);
    if (zone.compare(u"z"_s, Qt::CaseInsensitive) == 0)
        return QDateTime(date, time, Qt::UTC);

    const int sign = zone.startsWith(u'-') ? -1 : 1;
    const QString digits = zone.mid(1).remove(u':');
    const int offH = digits.left(2).toInt();
    const int offM = digits.size() >= 4 ? digits.mid(2, 2).toInt() : 0;
    if (offH > 23 || offM > 59)
        return std::nullopt;
    const int offset = sign * (offH * 3600 + offM * 60);
    // An offset is applied and the result returned in UTC, e.g. 10:00+02:00 gives 08:00Z.
    return QDateTime(date, time, QTimeZone(offset)).toUTC();
}

} // namespace lumedra
