// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/build_info.h"
#include "core/common/iso8601.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

TEST(BuildInfo, DecisionTable)
{
    // The build moment differs from the stored one, so each case shows which of the two
    // decideBuildRecord chose.
    const QDateTime build(QDate(2026, 5, 1), QTime(10, 0), Qt::LocalTime);
    // The stored text has no zone suffix and is expected to read back as the local-time value on
    // the next line; the keep case compares shownTime against that value.
    const QString storedIso = u"2026-01-01T09:30:00.000"_s;
    const QDateTime stored(QDate(2026, 1, 1), QTime(9, 30), Qt::LocalTime);
    struct Case {
        const char *why;
        QString storedVersion, storedIso;
        bool updated;
        bool rewrite;
        QDateTime shown;
    };
    const Case cases[] = {
        {"same version, valid time: keep", u"1.0.0"_s, storedIso, false, false, stored},
        {"updated hook forces a rewrite", u"1.0.0"_s, storedIso, true, true, build},
        {"other version", u"0.9.0"_s, storedIso, false, true, build},
        {"nothing stored", QString(), QString(), false, true, build},
        {"time does not parse", u"1.0.0"_s, u"yesterday"_s, false, true, build},
    };
    // The current version is always "1.0.0". Only the first case keeps the stored time: same
    // version, a parsable time and no update flag. A changed version, an empty record, an
    // unreadable time or the updated flag each force a rewrite and show the build moment.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        const auto d = decideBuildRecord(c.storedVersion, c.storedIso, u"1.0.0"_s, build, c.updated);
        EXPECT_EQ(d.rewrite, c.rewrite);
        EXPECT_EQ(d.shownTime, c.shown);
    }
}

TEST(BuildInfo, SyncWritesSettingsAndPublishes)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(u"s.ini"_s);
    const QString exe = dir.filePath(u"fake-exe"_s);
    // Creates an empty file so the path exists and has a modification time, which sync uses as the
    // build moment instead of now.
    QFile(exe).open(QIODevice::WriteOnly);
    const QDateTime now(QDate(2026, 12, 16), QTime(9, 0), Qt::LocalTime);

    BuildInfoCache cache;
    // Before any sync the cache publishes the placeholder version "?".
    EXPECT_EQ(cache.current().version, u"?"_s);
    QSignalSpy spy(&cache, &BuildInfoCache::changed);
    {
        QSettings s(ini, QSettings::IniFormat);
        cache.syncOnAppStart(false, s, u"2.1.0"_s, exe, now);
    }
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(cache.current().version, u"2.1.0"_s);
    ASSERT_TRUE(cache.current().builtAt.has_value());
    // The expected time is the file's modification time in local time, not the now passed in.
    const QDateTime exeTime = QFileInfo(exe).lastModified().toLocalTime();
    EXPECT_EQ(*cache.current().builtAt, exeTime);

    QSettings s(ini, QSettings::IniFormat);
    EXPECT_EQ(s.value(u"buildinfo.version"_s).toString(), u"2.1.0"_s);
    EXPECT_EQ(parseIsoDateTime(s.value(u"buildinfo.updatedAtIso"_s).toString()), exeTime);
    // The time is written as local time, without a UTC 'Z' suffix.
    EXPECT_FALSE(s.value(u"buildinfo.updatedAtIso"_s).toString().endsWith(u'Z'));

    // A missing executable falls back to "now".
    BuildInfoCache other;
    // A fresh settings file holds no record, so this sync must write one.
    QSettings s2(dir.filePath(u"s2.ini"_s), QSettings::IniFormat);
    other.syncOnAppStart(false, s2, u"2.1.0"_s, dir.filePath(u"missing"_s), now);
    EXPECT_EQ(other.current().builtAt, now);
}
