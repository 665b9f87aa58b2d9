// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/files/backup_settings.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

// The signed-in user; its folder name is stripped from the end of a stored backup folder when
// settings are read.
const QString kUser = u"ana@x.pt"_s;

} // namespace

TEST(BackupSettings, DefaultsRoundTripAndClampingOnEveryRead)
{
    QTemporaryDir dir;
    // A new INI file in a temporary folder holds no keys, so the first read shows the built-in
    // defaults.
    QSettings store(dir.filePath(u"s.ini"_s), QSettings::IniFormat);
    const BackupSettings defaults = readBackupSettings(store, kUser);
    EXPECT_EQ(defaults, BackupSettings{});
    EXPECT_TRUE(defaults.autoCleanup);
    EXPECT_EQ(defaults.keepLastN, 20);

    BackupSettings s;
    s.folder = u"/data/Backups"_s;
    s.autoWeekly = true;
    s.lastAutoMs = 1700000000000;
    s.lastExportMs = 1700000001000;
    s.lastExportMode = u"incremental"_s;
    s.encryptEnabled = true;
    s.rememberPassword = true;
    s.autoCleanup = false;
    s.keepLastN = 35;
    // Every field is given a value other than its default, and reading them back must return the
    // same struct.
    writeBackupSettings(store, s);
    EXPECT_EQ(readBackupSettings(store, kUser), s);
    // The remember-password flag is stored, but no password key is written to this store.
    EXPECT_FALSE(store.allKeys().contains(u"backup_saved_password"_s)) << "the password never goes to plain settings";

    // A folder stored with the user folder at its end, and a keep number out of range.
    store.setValue(u"backup_folder"_s, u" /data/Backups/ANA@X.PT/ "_s);
    // On read, the folder is trimmed, its trailing user folder is removed whatever its case, and
    // it is given native separators. A keep count of 500 is clamped to the maximum of 200.
    store.setValue(u"backup_keep_last_n"_s, 500);
    const BackupSettings read = readBackupSettings(store, kUser);
    EXPECT_EQ(read.folder, QDir::toNativeSeparators(u"/data/Backups"_s));
    EXPECT_EQ(read.keepLastN, 200);
}

TEST(BackupSettings, KeepNumberFromTheField)
{
    // parseKeepLastN trims spaces and clamps numbers to 1..200, so "0" and "-3" give 1 and "500"
    // gives 200. Text that is not a number, including an empty field, keeps the current value.
    const struct {
        QString text;
        int current;
        int expected;
    } cases[] = {
        {u"0"_s, 20, 1}, {u"500"_s, 20, 200}, {u"abc"_s, 35, 35}, {u""_s, 35, 35}, {u" 7 "_s, 20, 7}, {u"-3"_s, 20, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseKeepLastN(c.text, c.current), c.expected) << c.text.toStdString();
}

TEST(BackupSettings, WeeklyBackupIsDueAfterSevenDaysToTheMillisecond)
{
    // A fixed now in milliseconds since the epoch, so each case is exact.
    const qint64 now = 1'800'000'000'000;
    const struct {
        const char *why;
        std::optional<qint64> last;
        bool due;
    } cases[] = {
        {"never run", std::nullopt, true},
        {"stored as 0", 0, true},
        {"exactly seven days ago", now - kAutoBackupPeriodMs, true},
        {"one millisecond short", now - kAutoBackupPeriodMs + 1, false},
        {"an hour ago", now - 3'600'000, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isAutoBackupDue(c.last, now), c.due) << c.why;
}

TEST(BackupSettings, SettingsRestoredFromABackup)
{
    QTemporaryDir here;
    BackupSettings current;
    current.folder = u"/mine"_s;
    current.keepLastN = 12;
    current.lastAutoMs = 99;
    const QDateTime now(QDate(2026, 5, 4), QTime(10, 30));
    // The stub treats only the temporary folder as existing, so no real disk lookup decides which
    // folder is used.
    const auto exists = [&](const QString &f) { return f == QDir::toNativeSeparators(here.path()); };

    // The values are mixed types on purpose. A folder that does not exist here is ignored. The
    // text "true" and the number 1 are not booleans, so they read as false. The keep count "35" is
    // parsed from text.
    Json fromAnotherComputer = {{"backup_folder", "Z:/nowhere"}, {"auto_weekly", true}, {"auto_cleanup", "true"},
                                {"keep_last_n", "35"}, {"encrypt_enabled", 1}, {"remember_password", true}};
    BackupSettings s = settingsFromBackup(current, fromAnotherComputer, u"2026-03-01T08:00:00.000"_s, u"full"_s, kUser,
                                          now, exists);
    EXPECT_EQ(s.folder, u"/mine"_s) << "a folder that does not exist here keeps the current one";
    EXPECT_TRUE(s.autoWeekly);
    EXPECT_FALSE(s.autoCleanup) << "only the boolean true counts";
    EXPECT_FALSE(s.encryptEnabled);
    EXPECT_TRUE(s.rememberPassword);
    EXPECT_EQ(s.keepLastN, 35);
    EXPECT_EQ(s.lastExportMs, QDateTime(QDate(2026, 3, 1), QTime(8, 0)).toMSecsSinceEpoch());
    EXPECT_EQ(s.lastExportMode, u"full"_s);
    // The time of the last automatic backup is kept from the current settings, not taken from the
    // backup.
    EXPECT_EQ(s.lastAutoMs, 99);

    Json fromHere = {{"backup_folder", toStd(here.path())}, {"keep_last_n", "lots"}};
    // Here the folder exists and is taken. The keep count "lots" falls back to the current 12. A
    // date that does not parse gives now. A missing auto_weekly reads as false.
    s = settingsFromBackup(current, fromHere, u"not a date"_s, u"incremental"_s, kUser, now, exists);
    EXPECT_EQ(s.folder, QDir::toNativeSeparators(here.path()));
    EXPECT_EQ(s.keepLastN, 12);
    EXPECT_EQ(s.lastExportMs, now.toMSecsSinceEpoch());
    EXPECT_FALSE(s.autoWeekly);
}
