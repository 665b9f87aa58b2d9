// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/files/backup_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

// Writes the bytes (an empty JSON object by default), then reopens the file to set its
// modification time.
void touch(const QString &path, const QDateTime &modified, const QByteArray &bytes = "{}")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
}

} // namespace

TEST(BackupFiles, NamesAndWhatCountsAsABackup)
{
    // Manual names carry the email and the date, and an incremental backup adds _inc before the
    // extension. Auto names add hour and minute as four digits.
    EXPECT_EQ(manualBackupFileName(u"ana@x.pt"_s, QDate(2026, 3, 7), false), u"lumedra_backup_ana@x.pt_2026-03-07.lumedra.json"_s);
    EXPECT_EQ(manualBackupFileName(u"ana@x.pt"_s, QDate(2026, 11, 17), true),
              u"lumedra_backup_ana@x.pt_2026-11-17_inc.lumedra.json"_s);
    EXPECT_EQ(autoBackupFileName(u"ana@x.pt"_s, QDateTime(QDate(2026, 1, 2), QTime(3, 4))),
              u"lumedra_auto_backup_ana@x.pt_2026-01-02_0304.lumedra.json"_s);

    // A backup name needs one of the two prefixes and one of the .lumedra.json, .lumedra.enc or
    // .lumedra.json.enc endings, in any letter case. Either part alone is not enough.
    const std::pair<QString, bool> cases[] = {
        {u"lumedra_backup_a_2026-01-01.lumedra.json"_s, true},
        {u"LUMEDRA_AUTO_BACKUP_a_2026-01-01_0101.LUMEDRA.JSON"_s, true},
        {u"lumedra_backup_a.lumedra.enc"_s, true},
        {u"lumedra_backup_a.lumedra.json.enc"_s, true},
        {u"lumedra_backup_a.json"_s, false},
        {u"lumedra_export_a.lumedra.json"_s, false},
        {u"notes.lumedra.json"_s, false},
    };
    for (const auto &[name, isBackup] : cases)
        EXPECT_EQ(isBackupFileName(name), isBackup) << name.toStdString();
}

TEST(BackupFiles, CleanupKeepsExactlyTheNewestN)
{
    QTemporaryDir dir;
    const QDateTime base(QDate(2026, 1, 1), QTime(12, 0));
    // Thirty auto backups one minute apart. The index is zero-padded to two digits, so names and
    // times sort the same way.
    for (int i = 0; i < 30; ++i)
        touch(dir.filePath(u"lumedra_auto_backup_a_%1.lumedra.json"_s.arg(i, 2, 10, QChar(u'0'))), base.addSecs(i * 60));
    // A non-backup file and a folder with a backup-like name must stay out of the listing and
    // survive cleanup.
    touch(dir.filePath(u"notes.txt"_s), base.addYears(-5));
    QDir(dir.path()).mkdir(u"lumedra_backup_folder.lumedra.json"_s); // a folder is never a backup

    const QList<BackupFileEntry> listed = listBackupFiles(dir.path());
    ASSERT_EQ(listed.size(), 30);
    EXPECT_EQ(listed.front().name, u"lumedra_auto_backup_a_29.lumedra.json"_s) << "newest first";

    // Keeping 20 of 30 removes the ten oldest, indexes 00 to 09, from disk.
    const BackupCleanup cleaned = cleanupBackupFiles(listed, 20);
    EXPECT_EQ(cleaned.kept.size(), 20);
    EXPECT_EQ(cleaned.removed.size(), 10);
    const QList<BackupFileEntry> left = listBackupFiles(dir.path());
    ASSERT_EQ(left.size(), 20);
    EXPECT_EQ(left.back().name, u"lumedra_auto_backup_a_10.lumedra.json"_s) << "the ten oldest went";
    EXPECT_TRUE(QFile::exists(dir.filePath(u"notes.txt"_s)));

    // A keep number out of range is clamped; files already gone are passed over.
    QFile::remove(left.back().path);
    // The oldest remaining file was deleted by hand, and cleanup passes over it. A keep count of 0
    // is raised to 1, so only the newest file stays.
    EXPECT_EQ(cleanupBackupFiles(left, 0).kept.size(), 1);
    EXPECT_EQ(listBackupFiles(dir.path()).size(), 1);
}

TEST(BackupFiles, SizesAsTheHistoryShowsThem)
{
    // Sizes below 1024 show in bytes, then KB with one decimal, then MB. 1048575 is below 1048576,
    // so it stays in KB and rounds to 1024.0 KB.
    const std::pair<qint64, QString> cases[] = {
        {0, u"0 B"_s}, {1023, u"1023 B"_s}, {1024, u"1.0 KB"_s}, {1536, u"1.5 KB"_s},
        {1048575, u"1024.0 KB"_s}, {1048576, u"1.0 MB"_s}, {5 * 1048576 + 524288, u"5.5 MB"_s},
    };
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(formatBackupSize(bytes), text) << bytes;
}

TEST(BackupFiles, ANameNeverLeavesItsFolder)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"user"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    // Only bare file names are accepted. Empty and dot names, separators of either kind, drive
    // prefixes, UNC paths and control characters are refused.
    const QString cases[] = {u""_s, u"."_s, u".."_s, u"/"_s, u"../x.json"_s, u"a/b.json"_s, u"a\\b.json"_s,
                             u"C:"_s, u"C:x.json"_s, u"\\\\server\\share"_s, u"x\n.json"_s};
    for (const QString &name : cases)
        EXPECT_FALSE(fileInsideFolder(folder, name)) << name.toStdString();
    // Two dots inside a name are allowed; only the whole name ".." is refused.
    const auto plain = fileInsideFolder(folder, u"lumedra_backup_a..b.lumedra.json"_s);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(isInsideFolder(folder, *plain));

    // A chosen path is judged on its canonical form: "..", a link out of the folder.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(u"outside"_s)));
    // A link inside the folder that points outside it; going through it leaves the folder.
    ASSERT_TRUE(QFile::link(dir.filePath(u"outside"_s), QDir(folder).filePath(u"escape"_s)));
    // Refused: the folder itself, a path through a subfolder that does not exist, and user2, which
    // shares the prefix "user" but is another folder.
    const std::pair<QString, bool> chosen[] = {
        {QDir(folder).filePath(u"new.lumedra.json"_s), true},
        {QDir(folder).filePath(u"../outside/x.lumedra.json"_s), false},
        {QDir(folder).filePath(u"escape/x.lumedra.json"_s), false},
        {QDir(folder).filePath(u"missing/x.lumedra.json"_s), false},
        {folder, false},
        {dir.filePath(u"user2/x.json"_s), false},
    };
    // user2 is created before the checks, so its case fails for being outside, not for not
    // existing.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(u"user2"_s)));
    for (const auto &[path, inside] : chosen)
        EXPECT_EQ(isInsideFolder(folder, path), inside) << path.toStdString();
}
