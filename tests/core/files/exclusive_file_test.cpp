// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/files/exclusive_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace lumedra;

namespace {

// Returns a marker instead of empty bytes, so a file that could not be opened is never mistaken
// for an empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

TEST(ExclusiveFile, NewFileIsOwnerOnlyAndHoldsTheBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"report.html"_s);
    const NewFileResult r = writeNewFile(path, "<p>ok</p>");
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(readAll(path), "<p>ok</p>");
#ifndef Q_OS_WIN
    // Outside Windows, a new file must have no group or other permission bits and no owner execute
    // bit.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther
                                                | QFile::WriteOther | QFile::ExeOwner),
              QFile::Permissions());
#endif
}

// An existing file, a link to it and a dangling link are each refused with status exists, and none
// of them is written through.
TEST(ExclusiveFile, ExistingNamesAreNeverOpenedOrFollowed)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(u"target.txt"_s);
    {
        QFile t(target);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("keep me");
    }
    const QString existing = dir.filePath(u"existing.html"_s);
    QFile::copy(target, existing);
    const QString link = dir.filePath(u"link.html"_s);
    const QString dangling = dir.filePath(u"dangling.html"_s);
    const QString missing = dir.filePath(u"created-through-link.txt"_s);
#ifndef Q_OS_WIN
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(QFile::link(missing, dangling));
#endif
    for (const QString &path : {existing, link, dangling}) {
#ifdef Q_OS_WIN
        if (path != existing)
            continue;
#endif
        const NewFileResult r = writeNewFile(path, "attack");
        EXPECT_EQ(r.status, NewFileResult::Status::exists) << path.toStdString();
        EXPECT_FALSE(r.error.isEmpty());
    }
    EXPECT_EQ(readAll(target), "keep me");
    EXPECT_EQ(readAll(existing), "keep me");
    // Following the dangling link would have created its target, so its absence shows the link was
    // not opened.
    EXPECT_FALSE(QFileInfo::exists(missing)) << "a dangling link must not create its target";
}

TEST(ExclusiveFile, MissingFolderFails)
{
    QTemporaryDir dir;
    // A missing parent folder gives failed, not exists, and the status is still explained in the
    // error.
    const NewFileResult r = writeNewFile(dir.filePath(u"no/such/folder/x.html"_s), "x");
    EXPECT_EQ(r.status, NewFileResult::Status::failed);
    EXPECT_FALSE(r.error.isEmpty());
}

TEST(ExclusiveFile, NewPrivateFileNeverReusesAName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // writeNewPrivateFile tries base + suffix first, then base-2 + suffix and so on, and returns
    // the path it wrote.
    const PathResult first = writeNewPrivateFile(dir.path(), u"print"_s, u".html"_s, "<p>1</p>");
    ASSERT_TRUE(first.ok()) << first.error.toStdString();
    EXPECT_EQ(QDir::fromNativeSeparators(first.path), dir.filePath(u"print.html"_s));
    EXPECT_EQ(readAll(first.path), "<p>1</p>");
    // The current user's bits are masked out so the check reads the same whether or not Qt counts
    // the test user as the owner; what remains must be owner read and write only.
    EXPECT_EQ(QFile::permissions(first.path) & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner)
        << "only the owner may read or write it";

    // The name is taken: the next free one, and the first file is left as it was.
    const PathResult second = writeNewPrivateFile(dir.path(), u"print"_s, u".html"_s, "<p>2</p>");
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(QDir::fromNativeSeparators(second.path), dir.filePath(u"print-2.html"_s));
    EXPECT_EQ(readAll(first.path), "<p>1</p>");
}

TEST(ExclusiveFile, ALinkPlantedUnderTheNameIsNotFollowed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One link to a file that exists, one dangling: writing through either would reach the target.
    const QString victim = dir.filePath(u"victim.txt"_s);
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    // r.html points at the victim and r-2.html points at a missing file, so both names are taken
    // and the next free name is r-3.html.
    ASSERT_TRUE(QFile::link(victim, dir.filePath(u"r.html"_s)));
    ASSERT_TRUE(QFile::link(dir.filePath(u"nowhere.txt"_s), dir.filePath(u"r-2.html"_s)));

    const PathResult r = writeNewPrivateFile(dir.path(), u"r"_s, u".html"_s, "report");
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(QDir::fromNativeSeparators(r.path), dir.filePath(u"r-3.html"_s));
    EXPECT_EQ(readAll(victim), "keep");
    EXPECT_FALSE(QFile::exists(dir.filePath(u"nowhere.txt"_s)));
}

TEST(ExclusiveFile, AMissingFolderIsAnErrorAndLeavesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(u"gone"_s);
    // When the folder is missing, the call returns an error with an empty path and does not create
    // the folder.
    const PathResult r = writeNewPrivateFile(missing, u"x"_s, u".csv"_s, "a;b\n");
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.path.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(missing));
}
