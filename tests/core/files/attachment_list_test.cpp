// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/files/attachment_list.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

// Creates the parent folders and writes the bytes. It then reopens the file to set its
// modification time, since setFileTime works on an open file.
void write(const QString &path, const QByteArray &bytes, const QDateTime &modified)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
}

} // namespace

TEST(AttachmentList, ListsEveryFileBelowTheFolderNewestFirst)
{
    QTemporaryDir dir;
    const QDateTime t(QDate(2026, 3, 1), QTime(9, 5));
    write(dir.filePath(u"balancete.xlsx"_s), "x", t);
    write(dir.filePath(u"ENI_vs_LDA/relatorio.pdf"_s), QByteArray(2048, 'p'), t.addSecs(60));
    write(dir.filePath(u"~$balancete.xlsx"_s), "lock", t.addSecs(120));
    // Adds a symlink to a listed file. The listing must skip it, as it skips the "~$" lock file.
    ASSERT_TRUE(QFile::link(dir.filePath(u"balancete.xlsx"_s), dir.filePath(u"ligacao.xlsx"_s)));

    // Newest first by modification time, so relatorio.pdf (one minute later) comes before
    // balancete.xlsx.
    const QList<AttachmentFile> files = listAttachmentFiles(dir.path());
    ASSERT_EQ(files.size(), 2) << "lock files and links are left out";
    EXPECT_EQ(files[0].name, u"relatorio.pdf"_s);
    // Relative paths use backslashes on every platform.
    EXPECT_EQ(files[0].relativePath, u"ENI_vs_LDA\\relatorio.pdf"_s);
    // The subtitle gives date and time, then size (2048 bytes shows as 2.0 KB), then the relative
    // path. The path appears only for a file in a subfolder.
    EXPECT_EQ(attachmentSubtitle(files[0], AppLang::pt), u"01/03/2026 09:06 • 2.0 KB • ENI_vs_LDA\\relatorio.pdf"_s);
    EXPECT_EQ(files[1].relativePath, u"balancete.xlsx"_s);
    EXPECT_EQ(attachmentSubtitle(files[1], AppLang::pt), u"01/03/2026 09:05 • 1 B"_s);
    // A folder that does not exist lists nothing.
    EXPECT_TRUE(listAttachmentFiles(dir.filePath(u"nowhere"_s)).isEmpty());
}

TEST(AttachmentList, FiledDocumentsJoinTheirFilesOrShowAsMissing)
{
    QTemporaryDir dir;
    const QByteArray pdf = "%PDF-1.4 relatorio";
    write(dir.filePath(u"ENI_vs_LDA/r.pdf"_s), pdf, QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    // This file has the PDF's size but different bytes, and it is newer, so it sorts first.
    write(dir.filePath(u"same-size.pdf"_s), QByteArray(pdf.size(), 'z'), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    // Row 5 carries r.pdf's exact bytes; row 6 has no file on disk.
    const Json rows = Json::array({
        Json{{"id", 5}, {"title", "Relatório ENI vs LDA • 2026 • 2026-03-01 09:00"}, {"size", pdf.size()},
             {"bytes_base64", pdf.toBase64().toStdString()}, {"created_at", "2026-03-01T09:00:00.000"}},
        Json{{"id", 6}, {"title", "Relatório apagado"}, {"size", 10}, {"bytes_base64", "AAAA"},
             {"created_at", "2026-02-01T08:30:00.000"}},
    });
    // Rows are matched to files by content. A row with no file becomes an extra entry marked
    // missing, placed after the files and dated by its created_at.
    const QList<AttachmentFile> files = joinFiledDocuments(listAttachmentFiles(dir.path()), rows);
    ASSERT_EQ(files.size(), 3);
    EXPECT_TRUE(files[0].rowIds.isEmpty()) << "the same size alone is not the same document";
    EXPECT_EQ(files[1].rowIds, QList<qint64>{5});
    EXPECT_FALSE(files[1].missing);
    EXPECT_TRUE(files[2].missing);
    EXPECT_EQ(files[2].rowIds, QList<qint64>{6});
    // The missing entry's subtitle uses the row's time and size and ends with the missing note in
    // the chosen language.
    EXPECT_EQ(attachmentSubtitle(files[2], AppLang::en), u"01/02/2026 08:30 • 10 B • missing on disk"_s);
}

TEST(AttachmentList, FormatsAndIcons)
{
    // Sizes step by 1024: 1023 stays in bytes, 1024 is 1.0 KB, and 1.25 GB shows two decimals.
    const std::pair<qint64, QString> sizes[] = {
        {1023, u"1023 B"_s}, {1024, u"1.0 KB"_s}, {1048576, u"1.0 MB"_s}, {1073741824LL * 5 / 4, u"1.25 GB"_s},
    };
    for (const auto &[bytes, text] : sizes)
        EXPECT_EQ(formatAttachmentSize(bytes), text);
    // The kind comes from the extension, in any letter case (A.PDF is pdf). Extensions not listed,
    // such as docx, are other.
    const std::pair<QString, AttachmentKind> kinds[] = {
        {u"A.PDF"_s, AttachmentKind::pdf},   {u"b.xls"_s, AttachmentKind::table}, {u"c.csv"_s, AttachmentKind::table},
        {u"d.webp"_s, AttachmentKind::image}, {u"e.md"_s, AttachmentKind::text},  {u"f.docx"_s, AttachmentKind::other},
    };
    for (const auto &[name, kind] : kinds)
        EXPECT_EQ(attachmentKind(name), kind) << name.toStdString();
}
