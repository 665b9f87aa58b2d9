// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/files/report_export.h"
#include "core/files/simple_pdf.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

// A failed open is recorded as a test failure but still returns what readAll gives on a closed
// file, which is empty. The caller's comparison then also fails instead of crashing.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

} // namespace

TEST(ExportIdentity, AuthorLineAndTag)
{
    struct Case {
        QString email, owner;
        bool isOwner;
        QString line, tag;
    };
    const Case cases[] = {
        {u"  Ana.Silva+x@Mail.PT "_s, u"dono@x.pt"_s, false, u"Autor: Ana.Silva+x@Mail.PT"_s, u"ana_silva_x_at_mail_pt"_s},
        {u""_s, u"dono@x.pt"_s, false, u"Autor: (não autenticado)"_s, u"autor_desconhecido"_s},
        {u"DONO@x.pt"_s, u" dono@X.PT"_s, true, u"Autor: DONO@x.pt"_s, u"dono_at_x_pt"_s},
        {u"a@b.pt"_s, u""_s, false, u"Autor: a@b.pt"_s, u"a_at_b_pt"_s},
        {u"joão!!ç@b.pt"_s, u""_s, false, u"Autor: joão!!ç@b.pt"_s, u"jo_o__at_b_pt"_s},
    };
    for (const auto &c : cases) {
        const auto id = ExportIdentity::make(c.email, c.owner);
        EXPECT_EQ(id.isOwner, c.isOwner) << c.email.toStdString();
        EXPECT_EQ(id.authorLine(), c.line);
        EXPECT_EQ(id.authorTag(), c.tag);
    }
}

// The folder depends only on the environment that is passed in. With just HOME and no Documents
// folder, the path is HOME/Lumedra/Diagnosticos. Once HOME/Documents exists, the path goes under
// it. Once USERPROFILE is set, it wins over HOME even though "Other" does not exist and has no
// Documents inside.
TEST(ReportExport, DefaultFolderDependsOnDocuments)
{
    QTemporaryDir tmp;
    QProcessEnvironment env;
    env.insert(u"HOME"_s, tmp.path());
    EXPECT_EQ(defaultExportDir(env), QDir::toNativeSeparators(tmp.path() + u"/Lumedra/Diagnosticos"_s));
    ASSERT_TRUE(QDir(tmp.path()).mkdir(u"Documents"_s));
    EXPECT_EQ(defaultExportDir(env), QDir::toNativeSeparators(tmp.path() + u"/Documents/Lumedra/Diagnosticos"_s));
    env.insert(u"USERPROFILE"_s, tmp.filePath(u"Other"_s));
    EXPECT_EQ(defaultExportDir(env), QDir::toNativeSeparators(tmp.filePath(u"Other/Lumedra/Diagnosticos"_s)));
}

// For a non-owner, each occurrence of the product name in the file name is replaced, whatever its
// case. For example, "LUMEDRA_Lumedra" becomes "relatorio_relatorio". The text is prefixed with
// the author line and a blank line and written as UTF-8. The missing Lumedra/Diagnosticos folders
// are created by the save.
TEST(ReportExport, NonOwnerGetsAuthorLineAndNeutralName)
{
    QTemporaryDir tmp;
    const QString folder = tmp.filePath(u"Lumedra/Diagnosticos"_s);
    const auto user = ExportIdentity::make(u"ana@x.pt"_s, u"dono@x.pt"_s);
    const auto txt = saveTxtReport(u"diagnostico_LUMEDRA_Lumedra_2026-03.txt"_s, u"Texto ç €"_s, user, folder);
    ASSERT_TRUE(txt.has_value());
    EXPECT_EQ(*txt, QDir::toNativeSeparators(folder + u"/diagnostico_relatorio_relatorio_2026-03.txt"_s));
    EXPECT_EQ(readAll(*txt), u"Autor: ana@x.pt\n\nTexto ç €"_s.toUtf8());

    const auto pdf = savePdfReport(u"diagnostico_Lumedra_2026-03.pdf"_s, u"Texto"_s, user, folder);
    ASSERT_TRUE(pdf.has_value());
    EXPECT_TRUE(pdf->endsWith(u"diagnostico_relatorio_2026-03.pdf"_s));
    // The PDF is compared byte for byte with the generator's output for the same prefixed text, so
    // both formats carry the same author header.
    EXPECT_EQ(readAll(*pdf), simplePdfFromText(u"Autor: ana@x.pt\n\nTexto"_s));
}

// For the owner, the file name and the text file are left exactly as given: no author line and no
// banner. Only the PDF gains the banner line.
TEST(ReportExport, OwnerKeepsNameAndTextAndGetsTheBanner)
{
    QTemporaryDir tmp;
    const auto owner = ExportIdentity::make(u"Dono@X.pt"_s, u"dono@x.pt"_s);
    const auto txt = saveTxtReport(u"lumedra.txt"_s, u"Só o texto"_s, owner, tmp.path());
    ASSERT_TRUE(txt.has_value());
    EXPECT_TRUE(txt->endsWith(u"lumedra.txt"_s));
    EXPECT_EQ(readAll(*txt), u"Só o texto"_s.toUtf8());

    const auto pdf = savePdfReport(u"lumedra.pdf"_s, u"Corpo"_s, owner, tmp.path());
    ASSERT_TRUE(pdf.has_value());
    // The dash of the banner is outside Latin-1 and shows as "?".
    EXPECT_TRUE(readAll(*pdf).contains("(Lumedra ? Financial Management) Tj"));
}

TEST(ReportExport, FailuresGiveNothingAndKeepTheOldFile)
{
    QTemporaryDir tmp;
    const auto user = ExportIdentity::make(u"a@b.pt"_s, QString());
    const auto first = saveTxtReport(u"r.txt"_s, u"v1"_s, user, tmp.path());
    ASSERT_TRUE(first.has_value());

    // A name that climbs out of the folder and an empty name are both refused. Neither produces a
    // path.
    EXPECT_FALSE(saveTxtReport(u"../escape.txt"_s, u"x"_s, user, tmp.path()).has_value());
    EXPECT_FALSE(saveTxtReport(u""_s, u"x"_s, user, tmp.path()).has_value());
    // The folder path goes through the regular file written just before, so it can never be
    // created.
    EXPECT_FALSE(savePdfReport(u"r.pdf"_s, u"x"_s, user, *first + u"/sub"_s).has_value()) << "folder under a file";

    // A folder that cannot be written: the previous report stays as it was.
    QFile::setPermissions(tmp.path(), QFile::ReadOwner | QFile::ExeOwner);
    // The probe decides whether permission modes hold in this environment. Both checks below run
    // only when they do.
    const bool writable = QFile(tmp.filePath(u"probe"_s)).open(QIODevice::WriteOnly); // root ignores modes
    if (!writable) {
        EXPECT_FALSE(saveTxtReport(u"r.txt"_s, u"v2"_s, user, tmp.path()).has_value());
    }
    // Write permission is restored before reading the old file and before QTemporaryDir removes
    // the folder.
    QFile::setPermissions(tmp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!writable) {
        // The failed save must not have truncated or replaced the earlier report, which still
        // holds its author line and "v1".
        EXPECT_EQ(readAll(*first), QByteArray("Autor: a@b.pt\n\nv1"));
    }
}
