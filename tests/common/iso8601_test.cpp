// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "common/iso8601.h"

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

TEST(Iso8601, WritesStoredRowForm)
{
    const QDateTime local(QDate(2026, 3, 7), QTime(14, 5, 9, 123), Qt::LocalTime);
    // The writer is expected to give three millisecond digits and no offset for local time.
    EXPECT_EQ(toIsoString(local), u"2026-03-07T14:05:09.123"_s);
    // The second argument adds microseconds as three more digits, so 456 after .123 gives .123456.
    EXPECT_EQ(toIsoString(local, 456), u"2026-03-07T14:05:09.123456"_s);
    // A time with no milliseconds still gets the fraction, written as .000.
    EXPECT_EQ(toIsoString(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::LocalTime)), u"2026-01-02T03:04:05.000"_s);
    const QDateTime utc(QDate(2026, 12, 31), QTime(23, 59, 59, 7), Qt::UTC);
    // UTC values take a trailing Z, and 7 ms is padded to .007.
    EXPECT_EQ(toIsoString(utc), u"2026-12-31T23:59:59.007Z"_s);
    // The microsecond argument is zero-padded too: 1 becomes 001 after .007.
    EXPECT_EQ(toIsoString(utc, 1), u"2026-12-31T23:59:59.007001Z"_s);
}

// A bare date reads as local midnight, a space may stand for the T, and digits past the
// milliseconds are dropped. Text with an explicit offset is turned into UTC: 14:05:09+01:00 gives
// 13:05:09Z, and 14:05:09-0230 gives 16:35:09Z. Surrounding spaces are trimmed.
TEST(Iso8601, ReadsTheFormsFoundInStoredRows)
{
    struct Case {
        const char16_t *text;
        QDateTime expected;
    };
    const QDate d(2026, 3, 7);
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
        {u"  2026-03-07T14:05:09Z  ", QDateTime(d, QTime(14, 5, 9), Qt::UTC)},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const auto parsed = parseIsoDateTime(text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, c.expected);
        // QDateTime equality compares instants only, so the spec is checked on its own to tell a
        // local result from a UTC one.
        EXPECT_EQ(parsed->timeSpec(), c.expected.timeSpec());
    }
}

// Month 13, 30 February, hour 25, a +25:00 offset and trailing text after the date must all be
// refused, as well as empty and non-ISO text.
TEST(Iso8601, RejectsOtherText)
{
    for (const char16_t *bad : {u"", u"not a date", u"2026-13-01", u"2026-02-30", u"2026-03-07T25:00",
                                u"07/03/2026", u"2026-03-07T14:05:09+25:00", u"2026-03-07X"}) {
        SCOPED_TRACE(QString::fromUtf16(bad).toStdString());
        EXPECT_FALSE(parseIsoDateTime(QString::fromUtf16(bad)).has_value());
    }
}

TEST(Iso8601, RoundTripsLocalAndUtc)
{
    const QDateTime local(QDate(2031, 7, 1), QTime(8, 0, 0, 999), Qt::LocalTime);
    // Millisecond precision and the local spec must survive a write followed by a read.
    EXPECT_EQ(parseIsoDateTime(toIsoString(local)), local);
    const QDateTime utc(QDate(2031, 7, 1), QTime(8, 0, 0, 1), Qt::UTC);
    EXPECT_EQ(parseIsoDateTime(toIsoString(utc)), utc);
}
