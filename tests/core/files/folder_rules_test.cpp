// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/files/csv_writer.h"
#include "core/files/folder_rules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

/// A path written with "/" in the system's own form.
QString native(const QString &p)
{
    return QDir::toNativeSeparators(p);
}

// An environment holding only the given variable, so the default paths depend on nothing else.
QProcessEnvironment envWith(const QString &key, const QString &value)
{
    QProcessEnvironment env;
    env.insert(key, value);
    return env;
}

} // namespace

TEST(FolderRules, UserFolderName)
{
    // Names are trimmed and lowercased. Forbidden characters, whitespace and control characters
    // become "_", runs of "_" shrink to one, "_" is trimmed from both ends, and the result is cut
    // to 80 characters. For example "a  b__c/d" gives a_b_c_d. A name made only of dots becomes
    // unknown_user, but "../.." is kept as ".._.." because "/" is replaced.
    const std::pair<QString, QString> cases[] = {
        {u"  Ana.Silva@Exemplo.PT "_s, u"ana.silva@exemplo.pt"_s},
        {u""_s, u"unknown_user"_s},
        {u"<>:\"/\\|?*   \t"_s, u"unknown_user"_s},
        {u"a  b__c/d"_s, u"a_b_c_d"_s},
        {u"_x\x01y_"_s, u"x_y"_s},
        {QString(100, u'a'), QString(80, u'a')},
        // The folder itself and its parent are never a folder of their own.
        {u"."_s, u"unknown_user"_s},
        {u".."_s, u"unknown_user"_s},
        {u" .. "_s, u"unknown_user"_s},
        {u" . "_s, u"unknown_user"_s},
        {u"../.."_s, u".._.."_s},
        {u"..."_s, u"unknown_user"_s},
        {u"..ana"_s, u"..ana"_s},
        {u"a..b"_s, u"a..b"_s},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(sanitizeEmailForWindowsName(in), out) << in.toStdString();
}

TEST(FolderRules, FolderNameNeverEndsInHalfASurrogatePair)
{
    // 79 letters plus one emoji make 81 UTF-16 units. A cut at 80 would split the surrogate pair,
    // so the whole emoji is dropped.
    const QString name = QString(79, u'a') + u"🙂"_s;
    EXPECT_EQ(sanitizeFolderName(name, 80, u"item"_s), QString(79, u'a'));
}

TEST(FolderRules, NormalisingTheBaseFolderTreatsBothSlashesAsSeparators)
{
    const QString user = u"ana@x.pt"_s;
    const std::pair<QString, QString> cases[] = {
        {u""_s, u""_s},
        {u"   "_s, u""_s},
        {u"D:/Backups/ana@x.pt"_s, u"D:/Backups"_s},
        {u"D:\\Backups\\ANA@X.PT\\"_s, u"D:/Backups"_s},
        {u" /home/ana/Backups/Ana@x.pt// "_s, u"/home/ana/Backups"_s},
        {u"D:\\Backups\\other@x.pt"_s, u"D:/Backups/other@x.pt"_s},
        {u"D:\\Backups\\"_s, u"D:/Backups"_s},
        {u"ana@x.pt"_s, u"ana@x.pt"_s},
        {u"/ana@x.pt"_s, u"/ana@x.pt"_s},
        {u"\\\\"_s, u""_s},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(normalizeBackupBaseFolder(in, user), native(out)) << in.toStdString();
}

TEST(FolderRules, BaseFolderJoinedWithUserFolder)
{
    // The base is normalised before the user folder is appended. An empty base, or one made only
    // of slashes, leaves just the user folder.
    EXPECT_EQ(backupFolderForUser(u" D:\\B/ "_s, u"u@x.pt"_s), native(u"D:/B/u@x.pt"_s));
    EXPECT_EQ(backupFolderForUser(u""_s, u"u@x.pt"_s), u"u@x.pt"_s);
    EXPECT_EQ(backupFolderForUser(u"//"_s, u"u@x.pt"_s), u"u@x.pt"_s);
}

TEST(FolderRules, DefaultBackupFolderUsesTheProfile)
{
    // The default folder is built under either USERPROFILE or HOME, whichever is set.
    EXPECT_EQ(defaultBackupFolderPath(envWith(u"USERPROFILE"_s, u"/p"_s)), native(u"/p/Documents/Lumedra/Backups"_s));
    EXPECT_EQ(defaultBackupFolderPath(envWith(u"HOME"_s, u"/h"_s)), native(u"/h/Documents/Lumedra/Backups"_s));
}

TEST(FolderRules, ExportFolderPrefersAnExistingChosenBase)
{
    QTemporaryDir tmp;
    const QString base = tmp.filePath(u"Base"_s);
    const QString profile = tmp.filePath(u"Profile"_s);
    ASSERT_TRUE(QDir().mkpath(base));
    const auto env = envWith(u"USERPROFILE"_s, profile);

    // A chosen base that already names the user folder is not nested twice.
    const auto chosen = resolveExportDir(base + u"/U@X.pt"_s, u"u@x.pt"_s, env);
    ASSERT_TRUE(chosen.ok()) << chosen.error.toStdString();
    EXPECT_EQ(chosen.path, native(base + u"/u@x.pt/Exports"_s));
    EXPECT_TRUE(QFileInfo(chosen.path).isDir());

    // With no base chosen, or one that does not exist, exports go under the profile, with Exports
    // before the user folder instead of after it; that folder is created too.
    for (const QString &setting : {QString(), tmp.filePath(u"missing"_s)}) {
        const auto fallback = resolveExportDir(setting, u"u@x.pt"_s, env);
        ASSERT_TRUE(fallback.ok());
        EXPECT_EQ(fallback.path, native(profile + u"/Documents/Lumedra/Exports/u@x.pt"_s));
        EXPECT_TRUE(QFileInfo(fallback.path).isDir());
    }
}

TEST(FolderRules, ExportFolderReportsAFallbackThatCannotBeCreated)
{
    QTemporaryDir tmp;
    // A plain file stands at the profile path, so no folder can be created beneath it and the
    // result has an error and an empty path.
    const QString blocker = tmp.filePath(u"file"_s);
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const auto r = resolveExportDir(QString(), u"u"_s, envWith(u"USERPROFILE"_s, blocker));
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.path.isEmpty());
}

TEST(Csv, SafeBaseNameAndCellEscaping)
{
    // Each character that is not an ASCII letter, digit, "-" or "_" becomes one "_". So "í", the
    // space, "/" and "α" each become "_", and "2025/α" gives 2025__.
    EXPECT_EQ(safeBaseName(u"Veículos 2025/α-b_c"_s), u"Ve_culos_2025__-b_c"_s);
    // A null value or null string gives an empty cell. A cell with ";", ",", a newline or a quote
    // is wrapped in quotes, and each inner quote is doubled.
    const std::pair<QVariant, QString> cells[] = {
        {QVariant(), u""_s},
        {QVariant(QString()), u""_s},
        {u"plain"_s, u"plain"_s},
        {u"a;b"_s, u"\"a;b\""_s},
        {u"12,50"_s, u"\"12,50\""_s},
        {u"two\nlines"_s, u"\"two\nlines\""_s},
        {u"say \"hi\""_s, u"\"say \"\"hi\"\"\""_s},
        {42, u"42"_s},
    };
    for (const auto &[in, out] : cells)
        EXPECT_EQ(csvEscape(in), out) << out.toStdString();
}

TEST(Csv, WritesUtf8WithLfAndATimedName)
{
    QTemporaryDir tmp;
    const QString folder = tmp.filePath(u"out/deeper"_s);
    const QDateTime now(QDate(2025, 3, 1), QTime(14, 5, 9, 123), Qt::LocalTime);
    // The file name is the safe base name, then "_", then the local time with "-" in place of ":"
    // and milliseconds included. The missing folder path is created. The file is UTF-8 with no
    // byte-order mark, ";" between cells and LF after each line, and a null cell is written as
    // empty.
    const auto r = writeCsv(u"simulação veículos"_s, {u"Cenário"_s, u"Custo; total"_s},
                             {{u"A"_s, u"1 234,50 €"_s}, {QVariant(), u"x"_s}}, folder, now);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.path, native(folder + u"/simula__o_ve_culos_2025-03-01T14-05-09.123.csv"_s));
    QFile f(r.path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Cenário;\"Custo; total\"\nA;\"1 234,50 €\"\n;x\n"));
}

TEST(Csv, AFailedWriteLeavesNoFileAndSaysWhy)
{
    QTemporaryDir tmp;
    const QString blocker = tmp.filePath(u"file"_s);
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The target folder would lie beneath a plain file, so it cannot be created and the write
    // fails with a reason.
    const auto r = writeCsv(u"x"_s, {u"a"_s}, {}, blocker + u"/sub"_s, QDateTime::currentDateTime());
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.error.isEmpty());
}
