// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/common/app_folders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {
namespace {

// Creates any missing parent folders first, so a test can place a file at any depth under the
// temporary folder; a failed open ends only this helper, since ASSERT_TRUE returns from the
// function it sits in, and the test goes on.
void write(const QString &file, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Gives an empty array when the file cannot be opened, so a missing file never equals any of the
// nonempty contents expected below.
QByteArray read(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(AppFolders, EachKindIsOneLumedraFolderInTheUsersOwn)
{
    // Test mode makes QStandardPaths answer with test locations, so the expected paths never point
    // into the user's real folders.
    ASSERT_TRUE(QStandardPaths::isTestModeEnabled());
    EXPECT_EQ(appFolder(AppFolder::data),
              QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(u"Lumedra"_s));
    EXPECT_EQ(appFolder(AppFolder::config),
              QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath(u"Lumedra"_s));
}

// A folder named Lumedra holds a nested folder of the same name, with two files that have no match
// above and one, notes.txt, that collides with a file already in the outer folder.
TEST(AppFolders, FilesOfTheNestedFolderMoveUpWithoutReplacingAnything)
{
    QTemporaryDir temp;
    const QDir folder(temp.filePath(u"Lumedra"_s));
    const QString nested = folder.filePath(u"Lumedra"_s);
    write(nested + u"/lumedra.sqlite3"_s, "old store");
    write(nested + u"/lumedra.sqlite3-wal"_s, "old journal");
    write(nested + u"/notes.txt"_s, "nested notes");
    write(folder.filePath(u"notes.txt"_s), "newer notes");

    const QStringList problems = moveFromNestedFolder(folder.absolutePath());

    EXPECT_EQ(read(folder.filePath(u"lumedra.sqlite3"_s)), "old store");
    EXPECT_EQ(read(folder.filePath(u"lumedra.sqlite3-wal"_s)), "old journal");
    // The file already in place is kept; the nested one stays too, and the user is told.
    EXPECT_EQ(read(folder.filePath(u"notes.txt"_s)), "newer notes");
    EXPECT_EQ(read(nested + u"/notes.txt"_s), "nested notes");
    // Only the colliding name is reported, so the two files that moved cleanly add no problem.
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems.front().contains(u"notes.txt"_s));

    // Nothing nested: nothing to do.
    QFile::remove(nested + u"/notes.txt"_s);
    // With the nested folder left empty, a second call reports nothing and the nested folder no
    // longer exists afterwards.
    EXPECT_TRUE(moveFromNestedFolder(folder.absolutePath()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(nested));
}

} // namespace
} // namespace lumedra
