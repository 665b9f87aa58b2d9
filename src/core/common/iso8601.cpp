// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/common/iso8601.h"


#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

QString pad(int value, int width)
{
    return QString::number(value).rightJustified(width, u'0');
}

/// A cursor over the trimmed text; every accepted character is ASCII.
class Scanner
{
public:
    explicit Scanner(QStringView s) : m_s(s) {}

    bool atEnd() const { return m_at == m_s.size(); }
    qsizetype position() const { return m_at; }
    void rewind(qsizetype at) { m_at = at; }

    bool peek(char16_t c) const { return m_at < m_s.size() && m_s[m_at] == c; }
    bool take(char16_t c)
    {
        if (!peek(c))
            return false;
        ++m_at;
        return true;
    }
    bool isDigit(qsizetype offset = 0) const
    {
        const qsizetype i = m_at + offset;
        return i < m_s.size() && m_s[i] >= u'0' && m_s[i] <= u'9';
    }
    /// Exactly two digits as a number, or -1 (nothing taken).
    int twoDigits()
    {
        if (!isDigit(0) || !isDigit(1))
            return -1;
        const int v = (m_s[m_at].unicode() - u'0') * 10 + (m_s[m_at + 1].unicode() - u'0');
        m_at += 2;
        return v;
    }
    /// The run of digits here: its length and, for the first @p maxValued of them, the value.
    qsizetype digitRun(int maxValued, int *value)
    {
        qsizetype n = 0;
        *value = 0;
        while (isDigit(0)) {
            if (n < maxValued)
                *value = *value * 10 + (m_s[m_at].unicode() - u'0');
            ++m_at;
            ++n;
        }
        return n;
    }
    // Only the ASCII blanks: the stored forms never hold another kind between time and zone.
    void skipBlanks()
    {
        while (m_at < m_s.size()) {
            const char16_t c = m_s[m_at].unicode();
            if (c != u' ' && (c < u'\t' || c > u'\r'))
                return;
            ++m_at;
        }
    }

private:
    QStringView m_s;
    qsizetype m_at = 0;
};

} // namespace

QString toIsoString(const QDateTime &dt, int microseconds)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString year;
    if (d.year() >= 0 && d.year() <= 9999)
        year = pad(d.year(), 4);
    else
        year = (d.year() < 0 ? u"-"_s : u"+"_s) + pad(std::abs(d.year()), 6);
    QString out = year + u'-' + pad(d.month(), 2) + u'-' + pad(d.day(), 2) + u'T' + pad(t.hour(), 2)
        + u':' + pad(t.minute(), 2) + u':' + pad(t.second(), 2) + u'.' + pad(t.msec(), 3);
    if (microseconds > 0 && microseconds < 1000)
        out += pad(microseconds, 3);
    if (dt.timeSpec() == Qt::UTC)
        out += u'Z';
    return out;
}

std::optional<QDateTime> parseIsoDateTime(QStringView text)
{
    // Written out by hand rather than as a regular expression: the expression's compiled form
    // cost half a megabyte and a noticeable pause on the first read.
    Scanner in(text.trimmed());
    const auto colonAndTwoDigits = [&in] {
        const qsizetype start = in.position();
        in.take(u':');
        const int v = in.twoDigits();
        if (v < 0)
            in.rewind(start);
        return v;
    };

    const int sign = in.take(u'-') ? -1 : 1;
    if (sign > 0)
        in.take(u'+');
    int year = 0;
    const qsizetype yearDigits = in.digitRun(6, &year);
    if (yearDigits < 4 || yearDigits > 6 || !in.take(u'-'))
        return std::nullopt;
    const int month = in.twoDigits();
    if (month < 0 || !in.take(u'-'))
        return std::nullopt;
    const int day = in.twoDigits();
    if (day < 0)
        return std::nullopt;

    int hour = 0, minute = 0, second = 0, msec = 0;
    if ((in.peek(u'T') || in.peek(u' ')) && in.isDigit(1) && in.isDigit(2)) {
        in.rewind(in.position() + 1);
        hour = in.twoDigits();
        if (const int m = colonAndTwoDigits(); m >= 0) {
            minute = m;
            if (const int s = colonAndTwoDigits(); s >= 0) {
                second = s;
                if ((in.peek(u'.') || in.peek(u',')) && in.isDigit(1)) {
                    in.rewind(in.position() + 1);
                    // Milliseconds from the first three digits; the rest is below our precision.
                    const qsizetype digits = in.digitRun(3, &msec);
                    msec *= digits == 1 ? 100 : digits == 2 ? 10 : 1;
                }
            }
        }
    }
    in.skipBlanks();

    const QDate date(sign * year, month, day);
    const QTime time(hour, minute, second, msec);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    if (in.atEnd())
        return QDateTime(date, time, Qt::LocalTime);
    if (in.take(u'Z') || in.take(u'z'))
        return in.atEnd() ? std::optional(QDateTime(date, time, Qt::UTC)) : std::nullopt;

    const int offSign = in.take(u'-') ? -1 : in.take(u'+') ? 1 : 0;
    const int offH = in.twoDigits();
    if (offSign == 0 || offH < 0)
        return std::nullopt;
    const int offM = std::max(colonAndTwoDigits(), 0);
    if (!in.atEnd() || offH > 23 || offM > 59)
        return std::nullopt;
    const int offset = offSign * (offH * 3600 + offM * 60);
    // The UTC instant by arithmetic: a time zone object per read costs more than the reading,
    // and one past 14 hours is invalid (it once made such a time read as if it were UTC).
    return QDateTime(date, time, Qt::UTC).addSecs(-offset);
}

} // namespace lumedra
