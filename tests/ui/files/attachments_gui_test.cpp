// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// A client's attachments, opened from tile 10 of the hub: the folder's files, the filed documents
// whose file is gone, and the four actions.
#include "support/await_task.h"
#include "support/frame_fixture.h"

#include "core/files/attachment_paths.h"
#include "ui/clients/cliente_anos_page.h"
#include "ui/clients/cliente_hub_page.h"
#include "ui/files/attachments_page.h"
#include "ui/kit/card.h"
#include "ui/kit/top_bar.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace lumedra::test;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kEmail = u"rui@contas.pt"_s;
const QString kPassword = u"password-certa"_s;
// The bytes of the PDF written to disk; the first filed row below carries the same bytes, the
// second different ones.
const QByteArray kPdf = "%PDF-1.4\n% relatório ENI vs LDA\n";

// Signs in on the embedded store, seeds a client with files in its 2025 folder and two filed rows,
// signs out, then signs in through the form and opens tile 10 of the 2025 hub.
struct AttachmentsFixture : FrameFixture {
    QString folder; ///< the client/year folder

    AttachmentsFixture()
    {
        createAccount(kEmail, kPassword);
        await(backend->signInWithPassword(kEmail, kPassword));
        Cliente c;
        c.id = u"1700"_s;
        // The name has a slash and a colon; the first test expects the folder to end in
        // A_B_Lda_1700/2025.
        c.nome = u"A/B: Lda"_s;
        c.nif = u"509876543"_s;
        c.anos = {2025};
        insertCliente(c);
        AttachmentContext where;
        where.userEmail = kEmail;
        where.env = ctx.environment;
        // The folder is resolved from the user's e-mail, the environment, the year, the client id
        // and the name.
        folder = AttachmentPaths::resolveClientAnoDir(where, 2025, c.id, c.nome).path;
        write(u"balancete.xlsx"_s, "x", QDateTime(QDate(2025, 2, 1), QTime(9, 0)));
        write(u"ENI_vs_LDA/relatorio.pdf"_s, kPdf, QDateTime(QDate(2025, 3, 1), QTime(9, 0)));
        // A "~$" lock file is written too; the expected list holds only two folder files, so it is
        // not shown.
        write(u"~$balancete.xlsx"_s, "lock", QDateTime(QDate(2025, 4, 1), QTime(9, 0)));
        // Same bytes as the PDF on disk: the list shows a single entry for the file and this row.
        fileRow(u"Relatório ENI vs LDA • 2025 • 2025-03-01 09:00"_s, kPdf);
        // Different bytes and no file on disk, so this row is shown as missing.
        fileRow(u"Relatório ENI vs LDA • 2025 • 2025-01-10 18:30"_s, "%PDF-1.4 gone");
        // The rows are inserted before signing out, since owner_id takes the signed-in user's id.
        await(backend->signOut());
        start();
        EXPECT_TRUE(signInThroughForm(kEmail, kPassword));
        shell()->openCliente(u"1700"_s);
        auto *anos = window()->findChild<ClienteAnosPage *>();
        Q_EMIT child<Card>(anos, u"anoTile_2025"_s)->clicked();
        window()->findChild<ClienteHubPage *>()->openTile(10);
        // The page loads asynchronously; the fixture waits until it has finished before any test
        // reads it.
        EXPECT_TRUE(waitUntil([this] { return page() && !page()->isLoading(); }));
    }

    void write(const QString &relative, const QByteArray &bytes, const QDateTime &modified)
    {
        const QString path = QDir(folder).filePath(relative);
        // Creates subfolders such as ENI_vs_LDA before the file is written.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.flush(); // a write still buffered would land after the time is set
        f.setFileTime(modified, QFileDevice::FileModificationTime);
    }

    void fileRow(const QString &title, const QByteArray &pdf)
    {
        // The row goes straight into cliente_anexos with the content base64-encoded; its
        // created_at is the date the missing entry shows.
        Json row = {{"owner_id", toStd(backend->currentUserId())}, {"cliente_id", "1700"}, {"ano", 2025},
                    {"title", toStd(title)}, {"mime", "application/pdf"}, {"bytes_base64", pdf.toBase64().toStdString()},
                    {"size", pdf.size()}, {"source", "eni_lda"}, {"created_at", "2025-03-01T09:00:00.000"}};
        await(backend->from(u"cliente_anexos"_s).insert(row).execute());
    }

    AttachmentsPage *page() const { return window()->findChild<AttachmentsPage *>(); }

    QStringList subtitles() const
    {
        QStringList out;
        // Entries are named attachmentEntry_0, _1 and so on; the loop stops at the first index
        // without an entry.
        for (int i = 0;; ++i) {
            auto *entry = page()->findChild<Card *>(u"attachmentEntry_%1"_s.arg(i));
            if (!entry)
                return out;
            out << child<QLabel>(entry, u"attachmentSubtitle"_s)->text();
        }
    }

    int filedRows() const
    {
        // Counts client 1700's filed rows through the backend, in the session the form sign-in
        // opened.
        return int(await(backend->from(u"cliente_anexos"_s).select(u"id"_s).eq(u"cliente_id"_s, "1700").execute()).size());
    }

    void act(int index, const QString &action)
    {
        auto *menu = page()->findChild<QToolButton *>(u"attachmentMenu_%1"_s.arg(index));
        ASSERT_TRUE(menu);
        // Triggers the entry's menu action directly, without showing the menu.
        child<QAction>(menu, action)->trigger();
    }
};

} // namespace

TEST(AttachmentsPage, ListsTheFolderAndShowsAFiledDocumentWithoutItsFileAsMissing)
{
    AttachmentsFixture f;
    EXPECT_EQ(f.page()->findChild<TopBar *>()->title(), u"Anexos — A/B: Lda • 2025"_s);
    EXPECT_TRUE(f.folder.endsWith(QDir::toNativeSeparators(u"/A_B_Lda_1700/2025"_s))) << f.folder.toStdString();
    EXPECT_EQ(f.w<QLabel>(u"attachmentsFolderLabel"_s)->text(), u"Pasta: "_s + f.folder);
    // Index 0 is the PDF with its subfolder path (33 B), 1 the spreadsheet (1 B), 2 the filed row
    // without a file (13 B), dated by its created_at.
    EXPECT_EQ(f.subtitles(), (QStringList{u"01/03/2025 09:00 • 33 B • ENI_vs_LDA\\relatorio.pdf"_s,
                                          u"01/02/2025 09:00 • 1 B"_s,
                                          u"01/03/2025 09:00 • 13 B • em falta no disco"_s}));
    EXPECT_FALSE(f.w<QLabel>(u"attachmentsError"_s)->isVisible());

    // The language change relabels the title and the missing marker.
    f.app->setLang(AppLang::en);
    EXPECT_EQ(f.page()->findChild<TopBar *>()->title(), u"Attachments — A/B: Lda • 2025"_s);
    EXPECT_TRUE(f.subtitles().last().endsWith(u"missing on disk"_s));
}

TEST(AttachmentsPage, OpenPrintShowAndMissingFiles)
{
    AttachmentsFixture f;
    const QString pdf = QDir(f.folder).filePath(u"ENI_vs_LDA/relatorio.pdf"_s);
    f.act(0, u"attachmentOpenAction"_s);
    f.act(0, u"attachmentPrintAction"_s);
    f.act(0, u"attachmentShowAction"_s);
    // Each list holds the one PDF, so each action reached the desktop once.
    EXPECT_EQ(f.desktop.openedFiles(), QStringList{pdf});
    EXPECT_EQ(f.desktop.printedFiles(), QStringList{pdf});
    EXPECT_EQ(f.desktop.shownInFolder(), QStringList{pdf});

    // Entry 2 has no file, so opening it gives "Ficheiro não encontrado.".
    f.act(2, u"attachmentOpenAction"_s);
    // failNextOpen makes the next open fail, so opening the spreadsheet gives the second notice.
    f.desktop.failNextOpen();
    f.act(1, u"attachmentOpenAction"_s);
    QFile::remove(pdf); // gone behind the list's back
    // The list is not refreshed, so printing entry 0 finds no file and repeats the first notice.
    f.act(0, u"attachmentPrintAction"_s);
    EXPECT_EQ(f.desktop.noticeTexts(), (QStringList{u"Ficheiro não encontrado."_s, u"Não foi possível abrir o ficheiro."_s,
                                                    u"Ficheiro não encontrado."_s}));

    QTest::mouseClick(f.w<QPushButton>(u"copyFolderButton"_s), Qt::LeftButton);
    // The copy button puts the folder path on the clipboard and confirms it in a notice.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), f.folder);
    EXPECT_EQ(f.desktop.noticeTexts().last(), u"Caminho copiado."_s);
    QTest::mouseClick(f.w<QToolButton>(u"attachmentsOpenFolderButton"_s), Qt::LeftButton);
    // calls() records each desktop call by name; the last one opened the folder.
    EXPECT_TRUE(f.desktop.calls().last().startsWith(u"openFolder("_s));
}

TEST(AttachmentsPage, DeletingAFileTakesItsFiledRowsAlong)
{
    AttachmentsFixture f;
    const QString pdf = QDir(f.folder).filePath(u"ENI_vs_LDA/relatorio.pdf"_s);
    // Both filed rows exist before any delete.
    ASSERT_EQ(f.filedRows(), 2);

    f.desktop.answerNextConfirm(false);
    // Answering no leaves the file on disk.
    f.act(0, u"attachmentDeleteAction"_s);
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(f.desktop.confirmRequests().last().title, u"Apagar anexo?"_s);
    EXPECT_EQ(f.desktop.confirmRequests().last().text, u"Esta ação não pode ser anulada."_s);

    f.desktop.answerNextConfirm(true);
    // Deleting entry 0 removes the PDF and the filed row with its bytes: 2 rows become 1.
    f.act(0, u"attachmentDeleteAction"_s);
    ASSERT_TRUE(waitUntil([&] { return f.subtitles().size() == 2; }));
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(f.filedRows(), 1);
    EXPECT_EQ(f.desktop.noticeTexts().last(), u"Anexo apagado."_s);

    // The missing one: only its row is left to delete.
    f.desktop.answerNextConfirm(true);
    // After that delete, index 1 is the missing entry; its row is all there is to delete.
    f.act(1, u"attachmentDeleteAction"_s);
    ASSERT_TRUE(waitUntil([&] { return f.subtitles().size() == 1; }));
    EXPECT_EQ(f.filedRows(), 0);

    // The spreadsheet is removed behind the page's back before its delete is triggered.
    QFile::remove(QDir(f.folder).filePath(u"balancete.xlsx"_s));
    f.act(0, u"attachmentDeleteAction"_s);
    EXPECT_TRUE(waitUntil([&] { return f.w<QLabel>(u"attachmentsEmptyLabel"_s)->isVisible(); }));
    // No answer is queued for this last delete; the notice says the file is already gone and the
    // list empties.
    EXPECT_EQ(f.desktop.noticeTexts().last(), u"Ficheiro já não existe."_s);
    EXPECT_TRUE(f.w<QLabel>(u"attachmentsEmptyLabel"_s)->text().startsWith(u"Ainda não há anexos para este cliente/ano.\n\nDica:"_s));
    // Checks that every queued confirmation answer was consumed.
    EXPECT_TRUE(f.desktop.allAnswersUsed());
}
