// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/files/attachment_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

// The code under test returns paths with native separators, so expected paths are converted the
// same way.
QString native(const QString &p)
{
    return QDir::toNativeSeparators(p);
}

// Each test gets its own temporary folder. Profile inside it is not created up front, and it is
// given as USERPROFILE so path resolution stays inside the temporary folder.
struct AttachmentFixture : ::testing::Test {
    QTemporaryDir tmp;
    QString profile = tmp.filePath(u"Profile"_s);

    // Builds a context from the email and base-folder setting; USERPROFILE is the only environment
    // entry.
    AttachmentContext ctx(const QString &email, const QString &backupFolder = {}) const
    {
        AttachmentContext c;
        c.userEmail = email;
        c.backupFolderSetting = backupFolder;
        c.env.insert(u"USERPROFILE"_s, profile);
        return c;
    }
};

} // namespace

TEST(AttachmentPaths, SanitizeForWindows)
{
    struct Case {
        QString in;
        int maxLen;
        QString out;
    };
    // Characters not allowed in Windows names and whitespace become underscores, and runs collapse
    // to one ("A/B: Lda" gives "A_B_Lda"). The result is cut to maxLen, and a result with nothing
    // left is "item".
    const Case cases[] = {
        {u"A/B: Lda"_s, 80, u"A_B_Lda"_s},
        {u"   "_s, 80, u"item"_s},
        {u"***"_s, 80, u"item"_s},
        {u"Ana Maria  Café"_s, 80, u"Ana_Maria_Café"_s},
        {QString(60, u'x'), 50, QString(50, u'x')},
        {u"a\tb\nc"_s, 80, u"a_b_c"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AttachmentPaths::sanitizeForWindows(c.in, c.maxLen), c.out) << c.in.toStdString();
}

TEST_F(AttachmentFixture, UserTagFromTheSignedInEmail)
{
    // The tag is the email trimmed and lowercased. Without an email it is "unknown_user".
    EXPECT_EQ(AttachmentPaths::userTag(ctx(u" Ana@X.PT "_s)), u"ana@x.pt"_s);
    EXPECT_EQ(AttachmentPaths::userTag(ctx(QString())), u"unknown_user"_s);
    EXPECT_EQ(AttachmentPaths::currentUserEmailLower(ctx(u" Ana@X.PT "_s)), u"ana@x.pt"_s);
}

TEST_F(AttachmentFixture, RootFollowsTheChosenBaseFolderWhenItExists)
{
    // No base folder and no Documents: below the profile itself.
    auto root = AttachmentPaths::resolveUserAnexosRoot(ctx(u"ana@x.pt"_s));
    ASSERT_TRUE(root.ok()) << root.error.toStdString();
    EXPECT_EQ(root.path, native(profile + u"/Lumedra/Anexos/ana@x.pt"_s));

    // Once Documents exists it is used instead of the bare profile. A base-folder setting that
    // does not exist is ignored.
    ASSERT_TRUE(QDir(profile).mkpath(u"Documents"_s));
    root = AttachmentPaths::resolveUserAnexosRoot(ctx(u"ana@x.pt"_s, tmp.filePath(u"missing"_s)));
    EXPECT_EQ(root.path, native(profile + u"/Documents/Lumedra/Anexos/ana@x.pt"_s));

    const QString base = tmp.filePath(u"Base"_s);
    ASSERT_TRUE(QDir().mkpath(base));
    // An existing base folder gets the email folder and then Anexos, and the result is created. A
    // setting that already ends in the user's folder, in another letter case and with a trailing
    // backslash, is not doubled.
    for (const QString &setting : QStringList{base, base + u"\\ANA@x.pt\\"_s}) {
        root = AttachmentPaths::resolveUserAnexosRoot(ctx(u"ana@x.pt"_s, setting));
        ASSERT_TRUE(root.ok());
        EXPECT_EQ(root.path, native(base + u"/ana@x.pt/Anexos"_s)) << setting.toStdString();
        EXPECT_TRUE(QFileInfo(root.path).isDir());
    }
}

TEST_F(AttachmentFixture, ClientYearFolderAndSubfolder)
{
    // The client folder is the sanitized name, an underscore and the client id, with the year
    // below it. The whole chain is created.
    const auto dir = AttachmentPaths::resolveClientAnoDir(ctx(u"ana@x.pt"_s), 2025, u"1700"_s, u"A/B: Lda"_s);
    ASSERT_TRUE(dir.ok());
    EXPECT_EQ(dir.path, native(profile + u"/Lumedra/Anexos/ana@x.pt/A_B_Lda_1700/2025"_s));
    EXPECT_TRUE(QFileInfo(dir.path).isDir());

    // A blank name becomes "item", and the subfolder name is sanitized and cut to 50 characters.
    const auto sub = AttachmentPaths::resolveClientAnoDir(ctx(u"ana@x.pt"_s), 2025, u"1700"_s, u"   "_s,
                                                          u"ENI_vs_LDA"_s + QString(60, u'y'));
    ASSERT_TRUE(sub.ok());
    EXPECT_EQ(QFileInfo(sub.path).fileName().size(), 50);
    EXPECT_TRUE(sub.path.contains(native(u"/item_1700/2025/ENI_vs_LDA"_s)));
    EXPECT_TRUE(QFileInfo(sub.path).isDir());

    // A blank subfolder is dropped, leaving the year folder as the result.
    const auto blank = AttachmentPaths::resolveClientAnoDir(ctx(u"ana@x.pt"_s), 2025, u"1700"_s, u"X"_s, u"  "_s);
    EXPECT_TRUE(blank.path.endsWith(native(u"/X_1700/2025"_s)));
}

TEST_F(AttachmentFixture, AFolderThatCannotBeMadeIsAnError)
{
    // A plain file where the profile folder should be makes every folder below it impossible to
    // create.
    QFile blocker(profile);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // the profile is a file
    blocker.close();
    // Failure shows as ok() false with an empty path.
    const auto r = AttachmentPaths::resolveClientAnoDir(ctx(u"ana@x.pt"_s), 2025, u"1"_s, u"A"_s);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.path.isEmpty());
}
