// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/common/iso8601.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

// Local times get no suffix and UTC times end in Z; milliseconds always take three digits, and the
// second argument adds three more digits as microseconds.
TEST(Iso8601, WritesStoredRowForm)
{
    const QDateTime local(QDate(2026, 3, 7), QTime(14, 5, 9, 123), Qt::LocalTime);
    EXPECT_EQ(toIsoString(local), u"2026-03-07T14:05:09.123"_s);
    // 123 ms with 456 µs is written .123456; below, 7 ms with 1 µs becomes .007001.
    EXPECT_EQ(toIsoString(local, 456), u"2026-03-07T14:05:09.123456"_s);
    // A time with no milliseconds still gets .000, so every stored row has the same width.
    EXPECT_EQ(toIsoString(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::LocalTime)), u"2026-01-02T03:04:05.000"_s);
    const QDateTime utc(QDate(2026, 12, 31), QTime(23, 59, 59, 7), Qt::UTC);
    EXPECT_EQ(toIsoString(utc), u"2026-12-31T23:59:59.007Z"_s);
    EXPECT_EQ(toIsoString(utc, 1), u"2026-12-31T23:59:59.007001Z"_s);
}

TEST(Iso8601, ReadsTheFormsFoundInStoredRows)
{
    struct Case {
        const char16_t *text;
        QDateTime expected;
    };
    const QDate d(2026, 3, 7);
    // Any zone gives a UTC result, found by subtracting the offset: 14:05:09+01:00 gives 13:05:09
    // UTC, -0230 gives 16:35:09, +23:59 gives 14:06 on the day before, and -15:30 gives 05:35 on
    // the day after. Fractions beyond milliseconds are cut off (.123456 gives 123 ms), and .5
    // gives 500 ms.
    const Case cases[] = {
        {u"2026-03-07", QDateTime(d, QTime(0, 0), Qt::LocalTime)},
        {u"2026-03-07T14:05", QDateTime(d, QTime(14, 5), Qt::LocalTime)},
        {u"2026-03-07T14:05:09", QDateTime(d, QTime(14, 5, 9), Qt::LocalTime)},
        {u"2026-03-07 14:05:09.5", QDateTime(d, QTime(14, 5, 9, 500), Qt::LocalTime)},
        {u"2026-03-07T14:05:09.123456", QDateTime(d, QTime(14, 5, 9, 123), Qt::LocalTime)},
        {u"2026-03-07T14:05:09.123Z", QDateTime(d, QTime(14, 5, 9, 123), Qt::UTC)},
        {u"2026-03-07T14:05:09+00:00", QDateTime(d, QTime(14, 5, 9), Qt::UTC)},
        {u"2026-03-07T14:05:09.123456+01:00", QDateTime(d, QTime(13, 5, 9, 123), Qt::UTC)},
        {u"2026-03-07T14:05:09-0230", QDateTime(d, QTime(16, 35, 9), Qt::UTC)},
        {u"2026-03-07T14:05+23:59", QDateTime(QDate(2026, 3, 6), QTime(14, 6), Qt::UTC)},
        {u"2026-03-07T14:05-15:30", QDateTime(d, QTime(5, 35), Qt::UTC).addDays(1)},
        {u"  2026-03-07T14:05:09Z  ", QDateTime(d, QTime(14, 5, 9), Qt::UTC)},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const auto parsed = parseIsoDateTime(text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, c.expected);
        // Checking the spec on its own catches a result that names the right instant in the wrong
        // form.
        EXPECT_EQ(parsed->timeSpec(), c.expected.timeSpec());
    }
}

TEST(Iso8601, RejectsOtherText)
{
    // Covers empty text, month 13, 30 February, hour 25, a slash form, an offset hour of 25 and
    // trailing junk.
    for (const char16_t *bad : {u"", u"not a date", u"2026-13-01", u"2026-02-30", u"2026-03-07T25:00",
                                u"07/03/2026", u"2026-03-07T14:05:09+25:00", u"2026-03-07X"}) {
        SCOPED_TRACE(QString::fromUtf16(bad).toStdString());
        EXPECT_FALSE(parseIsoDateTime(QString::fromUtf16(bad)).has_value());
    }
}

TEST(Iso8601, RoundTripsLocalAndUtc)
{
    // The round trip works only because the writer always emits milliseconds and marks UTC with Z,
    // which the reader turns back into a UTC time.
    const QDateTime local(QDate(2031, 7, 1), QTime(8, 0, 0, 999), Qt::LocalTime);
    EXPECT_EQ(parseIsoDateTime(toIsoString(local)), local);
    const QDateTime utc(QDate(2031, 7, 1), QTime(8, 0, 0, 1), Qt::UTC);
    EXPECT_EQ(parseIsoDateTime(toIsoString(utc)), utc);
}

namespace {

// The reader as it first stood, on a regular expression: the reference the hand-written reader
// must agree with on every text.
std::optional<QDateTime> regexReader(QStringView text)
{
    // Groups: 1 is a year of 4 to 6 digits with an optional sign; 2 and 3 are month and day; 4 to
    // 6 are hour, minute and second, each colon optional; 7 is the fraction after "." or ","; 8 is
    // the zone, which blanks may precede.
    static const QRegularExpression re(
        uR"(^([+-]?\d{4,6})-(\d{2})-(\d{2})(?:[T ](\d{2})(?::?(\d{2})(?::?(\d{2})(?:[.,](\d+))?)?)?)?)"
        uR"(\s*(Z|z|[+-]\d{2}(?::?\d{2})?)?$)"_s);
    // The whole text is trimmed before matching, so blanks around it are accepted even where the
    // pattern allows none.
    const QString s = text.trimmed().toString();
    const auto m = re.match(s);
    if (!m.hasMatch())
        return std::nullopt;

    // QDate rejects impossible dates such as 2026-02-29, and it has no year 0, which turns
    // 0000-01-01 away.
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    const int hour = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    const int minute = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
    const int second = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    // Only the first three fraction digits count, padded on the right: "5" becomes 500 ms and
    // "123456789" becomes 123 ms, cut off rather than rounded.
    const int msec = m.captured(7).isEmpty() ? 0 : m.captured(7).left(3).leftJustified(3, u'0').toInt();
    // QTime refuses hour 24, minute 60 and second 60, so those texts give nothing.
    const QTime time(hour, minute, second, msec);
    if (!time.isValid())
        return std::nullopt;

    const QString zone = m.captured(8);
    if (zone.isEmpty())
        return QDateTime(date, time, Qt::LocalTime);
    if (zone.compare(u"z"_s, Qt::CaseInsensitive) == 0)
        return QDateTime(date, time, Qt::UTC);

    // For "-0130" the sign is -1, the digits are "0130", offH is 1 and offM is 30, so the offset
    // is -5400 s; "+01" has no minutes and gives 3600 s.
    const int sign = zone.startsWith(u'-') ? -1 : 1;
    const QString digits = zone.mid(1).remove(u':');
    const int offH = digits.left(2).toInt();
    const int offM = digits.size() >= 4 ? digits.mid(2, 2).toInt() : 0;
    // Offsets up to 23:59 either way are accepted, more than any real zone, so +14:01 still reads.
    if (offH > 23 || offM > 59)
        return std::nullopt;
    const int offset = sign * (offH * 3600 + offM * 60);
    // By arithmetic, not a time zone object: one past 14 hours is invalid, which once made such
    // a time read as if it were UTC.
    return QDateTime(date, time, Qt::UTC).addSecs(-offset);
}

// Same answer, same fields and same time spec (== alone would equate local and UTC forms).
::testing::AssertionResult sameAsRegexReader(const QString &text)
{
    const auto expected = regexReader(text);
    const auto actual = parseIsoDateTime(text);
    const auto show = [](const std::optional<QDateTime> &v) {
        return v ? v->toString(Qt::ISODateWithMs).toStdString() + " spec " + std::to_string(int(v->timeSpec()))
                 : std::string("nothing");
    };
    // Both readers must fail together or agree on validity, date, time, spec and offset.
    const bool same = expected.has_value() == actual.has_value()
        && (!expected
            || (expected->isValid() == actual->isValid() && expected->date() == actual->date() && expected->time() == actual->time()
                && expected->timeSpec() == actual->timeSpec()
                && expected->offsetFromUtc() == actual->offsetFromUtc()));
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text.toStdString() << "\": expected " << show(expected)
                                         << ", got " << show(actual);
}

} // namespace

TEST(Iso8601, AgreesWithTheRegexReaderOnChosenTexts)
{
    struct Case {
        const char16_t *text;
        bool accepted;
    };
    // Trimming reaches further than the blanks allowed before a zone: a no-break space around the
    // text is trimmed away, but the same character before Z is refused.
    const Case cases[] = {
        // years: 4 to 6 digits, optional sign; the sign only before the year
        {u"2026-03-07", true}, {u"+2026-03-07", true}, {u"-2026-03-07", true},
        {u"12026-03-07", true}, {u"+123456-03-07T10:00Z", true}, {u"-012026-03-07", true},
        {u"1234567-03-07", false}, {u"026-03-07", false}, {u"0000-01-01", false},
        {u"++2026-03-07", false}, {u"2026-3-07", false}, {u"2026-03-7", false}, {u"2026-03-007", false},
        {u"20260307", false}, {u"2026/03/07", false},
        // time: hour alone, minutes and seconds with or without colons
        {u"2026-03-07T14", true}, {u"2026-03-07 14", true}, {u"2026-03-07T1405", true},
        {u"2026-03-07T140509", true}, {u"2026-03-07T14:0509", true}, {u"2026-03-0714:05", false},
        {u"2026-03-07T14:5", false}, {u"2026-03-07T145", false}, {u"2026-03-07T14:05:9", false},
        {u"2026-03-07T14:05:", false}, {u"2026-03-07t14:05", false}, {u"2026-03-07T", false},
        {u"2026-03-07T24:00", false}, {u"2026-03-07T23:60", false}, {u"2026-03-07T23:59:60", false},
        {u"2026-02-29", false}, {u"2024-02-29T00:00", true},
        // fractions of every length, "." or ","; only after seconds
        {u"2026-03-07T14:05:09.1", true}, {u"2026-03-07T14:05:09.12", true},
        {u"2026-03-07T14:05:09.123", true}, {u"2026-03-07T14:05:09.1234", true},
        {u"2026-03-07T14:05:09.12345", true}, {u"2026-03-07T14:05:09.123456", true},
        {u"2026-03-07T14:05:09.1234567", true}, {u"2026-03-07T14:05:09.12345678", true},
        {u"2026-03-07T14:05:09.999999999", true}, {u"2026-03-07T14:05:09,5", true},
        {u"2026-03-07T14:05:09.", false}, {u"2026-03-07T14:05.5", false}, {u"2026-03-07T14:05:09.5.5", false},
        // zones, with blanks before them
        {u"2026-03-07T14:05Z", true}, {u"2026-03-07T14:05z", true}, {u"2026-03-07 Z", true},
        {u"2026-03-07Z", true}, {u"2026-03-07T14:05 Z", true}, {u"2026-03-07T14:05\t \tZ", true},
        {u"2026-03-07T14:05\v\f\r\n+01", true}, {u"2026-03-07T14:05+01", true},
        {u"2026-03-07T14:05+0100", true}, {u"2026-03-07T14:05+01:00", true},
        {u"2026-03-07T14:05-05:30", true}, {u"2026-03-07 +01:00", true}, {u"2026-03-07T14 -0130", true},
        {u"2026-03-07T14:05+23:59", true}, {u"2026-03-07T14:05-00:00", true},
        {u"2026-03-07T14:05+14:00", true}, {u"2026-03-07T14:05+14:01", true},
        {u"2026-03-07T14:05-14:00", true}, {u"2026-03-07T14:05-14:01", true},
        {u"2026-03-07T14:05+24:00", false}, {u"2026-03-07T14:05+01:60", false},
        {u"2026-03-07T14:05+01:0", false}, {u"2026-03-07T14:05+010", false},
        {u"2026-03-07T14:05+1", false}, {u"2026-03-07T14:05+01:000", false},
        {u"2026-03-07T14:05ZZ", false}, {u"2026-03-07T14:05Z+01", false}, {u"2026-03-07T14:05UTC", false},
        {u"2026-03-07T14:05+01 ", true}, {u"2026-03-07T14:05\u00a0Z", false},
        {u"2026-03-07T14:05\u2003Z", false}, {u"2026-03-07T14:05\u0085Z", false},
        // trimming, junk and other digits
        {u"\n\t 2026-03-07T14:05:09Z \r\n", true}, {u"\u00a02026-03-07\u3000", true},
        {u"2026-03-07T14:05:09Zx", false}, {u"x2026-03-07", false}, {u"2026-03-07 junk", false},
        {u"\u0662\u0660\u0662\u0666-03-07", false}, {u"2026-03-07T1\u0664:05", false},
        {u"2026-03-07T14:05:09.\u0661", false}, {u"2026-03-07T14:05+\u0660\u0661", false},
        {u"\uff12026-03-07", false}, {u"", false}, {u"   ", false}, {u"-", false}, {u"2026-03-07\n\n", true},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        // Each case checks the expected answer and agreement with the regex reader, so both
        // readers cannot drift the same way unnoticed.
        EXPECT_EQ(parseIsoDateTime(text).has_value(), c.accepted);
        EXPECT_TRUE(sameAsRegexReader(text));
    }
}

TEST(Iso8601, AgreesWithTheRegexReaderOnEveryCombinationAndMutation)
{
    const QStringList years = {u"2026"_s, u"+2026"_s, u"-2026"_s, u"12026"_s, u"-123456"_s, u"1234567"_s, u"026"_s};
    const QStringList dates = {u"-03-07"_s, u"-02-29"_s, u"-13-01"_s, u"-12-31"_s, u"-3-07"_s};
    const QStringList times = {u""_s, u"T14"_s, u" 14"_s, u"T14:05"_s, u"T1405"_s, u"T14:05:09"_s,
                               u"T140509"_s, u"T14:0509"_s, u"T2400"_s, u"T14:5"_s, u"T14:05:60"_s, u"t14"_s};
    const QStringList fractions = {u""_s, u".5"_s, u",25"_s, u".123"_s, u".123456789"_s, u"."_s};
    const QStringList gaps = {u""_s, u" "_s, u"\t "_s};
    const QStringList zones = {u""_s, u"Z"_s, u"z"_s, u"+01"_s, u"-0130"_s, u"+01:00"_s, u"+01:0"_s,
                               u"+2359"_s, u"-1400"_s, u"+1401"_s, u"+24"_s, u"-00:60"_s, u"+1"_s, u"X"_s};
    QStringList texts;
    // The nested loops build 7 × 5 × 12 × 6 × 3 × 14 = 105,840 texts, every pairing of valid and
    // invalid pieces.
    for (const QString &y : years)
        for (const QString &d : dates)
            for (const QString &t : times)
                for (const QString &f : fractions)
                    for (const QString &g : gaps)
                        for (const QString &z : zones)
                            texts.append(y + d + t + f + g + z);

    // Every text again with one character replaced, inserted or removed, at every place.
    const QString alphabet = u"09:.,+-T Zz\t\u0661\u00a0"_s;
    // Each seed of n characters adds n removals, (n + 1) × 14 insertions and n × 14 replacements
    // from the 14-character alphabet; the first seed has 29 characters and gives 29 + 420 + 406
    // texts.
    const QStringList seeds = {u"2026-03-07T14:05:09.123+01:00"_s, u"-12026-12-31 23:59,5 Z"_s};
    for (const QString &seed : seeds) {
        for (qsizetype at = 0; at <= seed.size(); ++at) {
            if (at < seed.size())
                texts.append(QString(seed).remove(at, 1));
            for (const QChar c : alphabet) {
                texts.append(QString(seed).insert(at, c));
                if (at < seed.size())
                    texts.append(QString(seed).replace(at, 1, c));
            }
        }
    }

    // Counts acceptances so the bounds below can show that both accepted and refused texts were
    // compared.
    int accepted = 0;
    for (const QString &text : texts) {
        EXPECT_TRUE(sameAsRegexReader(text));
        accepted += parseIsoDateTime(text).has_value();
    }
    // Both sides of the language are exercised, not only rejections.
    EXPECT_GT(accepted, 1000);
    EXPECT_LT(accepted, texts.size());
}
