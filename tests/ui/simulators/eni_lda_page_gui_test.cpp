// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The sole trader versus company page on the embedded store: load, save, clear, the report's
// exports and the PDF filed among the client's attachments.
#include "core/files/attachment_paths.h"
#include "storage/eni_lda_storage.h"
#include "storage/local/sqlite_database.h"
#include "support/manual_save_timer.h"
#include "support/page_test_context.h"
#include "ui/simulators/eni_lda_page.h"

#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace lumedra;
using namespace lumedra::test;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The one client id used for the page, the stored client, the attachment folder lookups and the
// expected attachment rows.
const QString kId = u"1700000000001"_s;

// Returns the whole file, or an empty array when the file cannot be opened.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Extracts the PDF's text with the pdftotext tool, writing UTF-8 to standard output. It folds
// every run of whitespace into one space, so the checks do not depend on how the text is laid out
// in lines. A timeout after 60 s or a non-zero exit is recorded as a failure.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, path, u"-"_s});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    static const QRegularExpression ws(u"\\s+"_s);
    return QString::fromUtf8(p.readAllStandardOutput()).replace(ws, u" "_s);
}

// Lists every file whose name matches the pattern anywhere below dir, searching recursively;
// folders themselves are not listed.
QStringList filesUnder(const QString &dir, const QString &pattern)
{
    QStringList out;
    QDirIterator it(dir, {pattern}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    return out;
}

class EniLdaPageTest : public ::testing::Test
{
protected:
    // Builds one client in memory and a private home folder inside the test's directory. The
    // page's attachment context points HOME at that folder, so every PDF it files lands there.
    void SetUp() override
    {
        cliente.id = kId;
        cliente.nome = u"Café Sá, Lda"_s;
        cliente.responsavel = u"Ana Sá"_s;
        cliente.email = u"ana@cafesa.pt"_s;
        // At this point the client is only in the page's client list; the tests that need it in
        // the store add it with storeCliente.
        t.clientes << cliente;
        home = t.dir.filePath(u"home"_s);
        QDir().mkpath(home);
    }

    // Creates the page for the fixed client and year, swaps in a manual timer so delayed redraws
    // run only when a test advances it, then shows the page. It returns only after the initial
    // load from the store has finished.
    std::unique_ptr<EniLdaPage> open()
    {
        auto page = std::make_unique<EniLdaPage>(t.ctx, t.clientes, kId, 2026, AppLang::pt, t.host);
        // The fixture keeps this pointer so tests can drive the page's delayed redraws.
        timer = new ManualSaveTimer;
        page->setRedrawTimer(timer);
        // The context is rebuilt on each call, so it reads the store's current email and this
        // test's home folder.
        page->setAttachmentContext([this] {
            AttachmentContext a;
            a.userEmail = t.store.email();
            a.env.insert(u"HOME"_s, home);
            return a;
        });
        PageTestContext::show(page.get());
        EXPECT_TRUE(waitUntil([&] { return !page->storage().loading(); }));
        return page;
    }

    QLineEdit *edit(EniLdaPage *page, const char *key) { return child<QLineEdit>(page, QString::fromLatin1(key)); }
    void click(EniLdaPage *page, const QString &button) { QTest::mouseClick(child<QToolButton>(page, button), Qt::LeftButton); }
    // The newest notice text, or an empty string when no notice has arrived yet.
    QString lastNotice() { return t.desktop.noticeTexts().isEmpty() ? QString() : t.desktop.noticeTexts().last(); }
    // Waits until at least count notices have arrived, counting every notice since the start of
    // the test.
    bool noticeArrives(int count) { return waitUntil([&] { return t.desktop.noticeTexts().size() >= count; }); }

    // Reads every row of the table that belongs to the current user, blocking until the query
    // returns.
    Json storedRows(const QString &table)
    {
        return await(t.store->from(table).select(u"*"_s).eq(u"owner_id"_s, toStd(t.store.userId())).execute());
    }

    // The shared context: it holds the store, the client list, the clock and the desktop record of
    // notices and opened files.
    PageTestContext t;
    Cliente cliente;
    QString home;
    ManualSaveTimer *timer = nullptr;
};

} // namespace

TEST_F(EniLdaPageTest, SavedReloadedAndClearedOnTheEmbeddedStore)
{
    t.storeCliente(cliente);
    auto page = open();
    // With nothing saved for the year, the page starts from its default figures and derives the
    // computed fields from them.
    EXPECT_EQ(edit(page.get(), "faturacao_anual")->text(), u"400000"_s);
    EXPECT_EQ(edit(page.get(), "eni_irs")->text(), u"63449.38"_s) << "computed when the page opens";
    // Computed fields are shown but cannot be edited.
    EXPECT_FALSE(edit(page.get(), "eni_irs")->isEnabled());
    EXPECT_EQ(child<QLabel>(page.get(), u"resumoPoupanca"_s)->text(), u"28 575,13 €"_s);

    // Typing updates the computed fields at once, while the preview and the summary wait for the
    // redraw timer.
    typeInto(edit(page.get(), "faturacao_anual"), u"500000"_s);
    EXPECT_EQ(edit(page.get(), "eni_irs")->text(), u"90949.38"_s) << "computed fields follow at once";
    // The summary and the preview wait for 150 ms without a change.
    auto *preview = child<QPlainTextEdit>(page.get(), u"reportPreview"_s);
    EXPECT_TRUE(preview->toPlainText().contains(u"Faturação anual: 400 000,00 €"_s));
    // Advancing by 149 ms leaves the preview unchanged; one more millisecond reaches the 150 ms
    // delay and it redraws.
    timer->advance(149ms);
    EXPECT_TRUE(preview->toPlainText().contains(u"Faturação anual: 400 000,00 €"_s));
    timer->advance(1ms);
    EXPECT_TRUE(preview->toPlainText().contains(u"Faturação anual: 500 000,00 €"_s));
    EXPECT_EQ(child<QLabel>(page.get(), u"resumoLucroOperacional"_s)->text(), u"330 725,00 €"_s);

    QTest::mouseClick(child<QWidget>(page.get(), u"saveButton"_s), Qt::LeftButton);
    ASSERT_TRUE(noticeArrives(1));
    EXPECT_EQ(lastNotice(), u"Guardado."_s);
    // The saved-at label takes its time from the context's clock, so the text can be compared
    // exactly.
    EXPECT_EQ(child<QLabel>(page.get(), u"eniGuardadoEm"_s)->text(), u"Guardado às 2026-05-04 10:30"_s);
    // There is exactly one row for this user and year, with the entered figures under data.
    Json rows = storedRows(u"eni_lda_por_ano"_s);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["data"]["faturacao_anual"], 500000.0);
    EXPECT_EQ(rows[0]["ano"], 2026);

    // Opened again: the stored values come back.
    page.reset();
    page = open();
    // Values loaded from the store are shown as stored numbers, which gives them the decimal form.
    EXPECT_EQ(edit(page.get(), "faturacao_anual")->text(), u"500000.0"_s);
    EXPECT_EQ(edit(page.get(), "eni_irs")->text(), u"90949.38"_s);
    EXPECT_TRUE(child<QLabel>(page.get(), u"eniGuardadoEm"_s)->isVisible());

    // Clearing empties the entered values; rates stay; nothing is stored until the next save.
    click(page.get(), u"clearButton"_s);
    EXPECT_EQ(edit(page.get(), "faturacao_anual")->text(), QString());
    EXPECT_EQ(edit(page.get(), "eni_irs")->text(), u"0"_s);
    EXPECT_EQ(edit(page.get(), "eni_ss")->text(), u"4800"_s);
    EXPECT_EQ(edit(page.get(), "taxa_irc_pct")->text(), u"21.0"_s) << "as loaded";
    EXPECT_FALSE(child<QLabel>(page.get(), u"eniGuardadoEm"_s)->isVisible());
    // Clearing on its own does not touch the stored row.
    EXPECT_EQ(storedRows(u"eni_lda_por_ano"_s)[0]["data"]["faturacao_anual"], 500000.0);
    QTest::mouseClick(child<QWidget>(page.get(), u"saveButton"_s), Qt::LeftButton);
    ASSERT_TRUE(noticeArrives(2));
    page.reset();
    page = open();
    // After the cleared form is saved, the empty entries come back as zero.
    EXPECT_EQ(edit(page.get(), "faturacao_anual")->text(), u"0.0"_s);
    EXPECT_EQ(edit(page.get(), "salarios_14m")->text(), u"0.0"_s);
}

TEST_F(EniLdaPageTest, BadTextKeepsTheLastGoodValueAndTheLanguageChangesAroundIt)
{
    t.storeCliente(cliente);
    auto page = open();
    QLineEdit *revenue = edit(page.get(), "faturacao_anual");
    // Dot-grouped text with a comma decimal reads as 1000.5.
    typeInto(revenue, u"1.000,50"_s);
    EXPECT_EQ(page->model().faturacaoAnual(), 1000.5);
    // Pasted text that is not a number leaves the model with its last good text, and an error
    // appears that quotes the bad text.
    pasteInto(revenue, u"12abc"_s);
    EXPECT_EQ(page->model().text(EniLdaCampo::faturacao), u"1.000,50"_s);
    auto *error = child<QLabel>(page.get(), u"faturacao_anualError"_s);
    EXPECT_TRUE(error->isVisible());
    EXPECT_TRUE(error->text().contains(u"12abc"_s));

    // Typed text survives a language change; the texts around it change.
    page->setLang(AppLang::en);
    // The field keeps the bad text the user typed, while the caption and the error message are
    // retranslated.
    EXPECT_EQ(revenue->text(), u"12abc"_s);
    EXPECT_EQ(child<QLabel>(page.get(), u"faturacao_anualCaption"_s)->text(), u"Annual revenue"_s);
    EXPECT_TRUE(error->text().contains(u"is not a number"_s));
    // Return discards the bad text: the field reverts to the last good value and the error hides.
    QTest::keyClick(revenue, Qt::Key_Return);
    EXPECT_EQ(revenue->text(), u"1.000,50"_s);
    EXPECT_FALSE(error->isVisible());
}

TEST_F(EniLdaPageTest, LoadAndSaveFailuresAreShown)
{
    t.storeCliente(cliente);
    // Dropping the table makes both the load and every later save fail in the store.
    SqliteDatabase(t.store.databasePath()).exec(u"DROP TABLE eni_lda_por_ano"_s);
    auto page = open();
    auto *errorCard = child<QWidget>(page.get(), u"eniErrorCard"_s);
    EXPECT_TRUE(errorCard->isVisible());
    EXPECT_EQ(child<QLabel>(page.get(), u"eniErro"_s)->text(),
              u"Não foi possível carregar os dados guardados. (Se for a primeira vez, ignora.)"_s);
    // After a failed load the page still shows its default figures.
    EXPECT_EQ(edit(page.get(), "faturacao_anual")->text(), u"400000"_s);

    typeInto(edit(page.get(), "renda"), u"30000"_s);
    QTest::mouseClick(child<QWidget>(page.get(), u"saveButton"_s), Qt::LeftButton);
    // Waits until the save error replaces the load error in the same label.
    ASSERT_TRUE(waitUntil([&] { return child<QLabel>(page.get(), u"eniErro"_s)->text().startsWith(u"Falha"_s); }));
    EXPECT_EQ(child<QLabel>(page.get(), u"eniErro"_s)->text(), u"Falha ao guardar. Verifica permissões/tabela."_s);
    EXPECT_EQ(edit(page.get(), "renda")->text(), u"30000"_s) << "the values survive";
}

TEST_F(EniLdaPageTest, PdfFiledAmongTheAttachmentsWithItsRow)
{
    t.storeCliente(cliente);
    auto page = open();
    click(page.get(), u"saveAttachmentButton"_s);
    ASSERT_TRUE(noticeArrives(1));
    EXPECT_EQ(lastNotice(), u"PDF guardado em Anexos do cliente/ano."_s);

    // Exactly one PDF exists under the private home. Its name combines the report, the client
    // name, the year and the clock's stamp, and it sits in an ENI_vs_LDA folder below a year
    // folder.
    const QStringList pdfs = filesUnder(home, u"*.pdf"_s);
    ASSERT_EQ(pdfs.size(), 1);
    const QFileInfo file(pdfs[0]);
    EXPECT_EQ(file.fileName(), u"ENI_vs_LDA_Café Sá, Lda_2026_20260504_1030.pdf"_s);
    EXPECT_EQ(file.dir().dirName(), u"ENI_vs_LDA"_s);
    EXPECT_TRUE(file.absolutePath().contains(u"/2026/"_s)) << file.absolutePath().toStdString();

    // The attachment row records the file's size and its full bytes in base64, which must decode
    // to exactly the bytes on disk.
    const Json rows = storedRows(u"cliente_anexos"_s);
    ASSERT_EQ(rows.size(), 1u);
    const QByteArray bytes = readAll(file.absoluteFilePath());
    EXPECT_EQ(rows[0]["cliente_id"], toStd(kId));
    EXPECT_EQ(rows[0]["title"], "Relatório ENI vs LDA • 2026 • 2026-05-04 10:30");
    EXPECT_EQ(rows[0]["mime"], "application/pdf");
    EXPECT_EQ(rows[0]["source"], "eni_lda");
    EXPECT_EQ(rows[0]["size"], bytes.size());
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(rows[0]["bytes_base64"].get<std::string>())), bytes);

    // The company and client lines are checked without their accents, while the title keeps its
    // own.
    const QString text = pdfText(file.absoluteFilePath());
    for (const QString &line : {u"Relatório ENI vs LDA"_s, u"Empresa: Cafe Sa, Lda"_s, u"Cliente: Ana Sa"_s,
                                u"Email: ana@cafesa.pt"_s, u"Autor: consultor@example.pt"_s, u"Ano: 2026"_s,
                                u"Gerado em: 2026-05-04 10:30"_s, u"Diferença anual (poupança): 28 575,13 €"_s})
        EXPECT_TRUE(text.contains(line)) << line.toStdString();
    EXPECT_TRUE(t.desktop.openedFiles().isEmpty()) << "filed, not opened";

    // Generate PDF writes the same way and opens it.
    click(page.get(), u"generatePdfButton"_s);
    // Generating again reuses the same name and folder, because the clock is fixed. It opens the
    // file and adds no second attachment row.
    ASSERT_TRUE(noticeArrives(2));
    EXPECT_EQ(lastNotice(), u"PDF guardado: "_s + file.absoluteFilePath());
    EXPECT_EQ(t.desktop.openedFiles(), QStringList{file.absoluteFilePath()});
    EXPECT_EQ(storedRows(u"cliente_anexos"_s).size(), 1u);
}

TEST_F(EniLdaPageTest, APdfThatCannotBeWrittenSaysSoAndLeavesNoFile)
{
    t.storeCliente(cliente);
    auto page = open();
    AttachmentContext a;
    a.userEmail = t.store.email();
    a.env.insert(u"HOME"_s, home);
    // Resolves the client's year folder the same way the page does, from an identical context.
    const QString yearDir = AttachmentPaths::resolveClientAnoDir(a, 2026, kId, cliente.nome).path;
    ASSERT_FALSE(yearDir.isEmpty());

    // The folder's place is taken by a file.
    QFile blocker(QDir(yearDir).filePath(u"ENI_vs_LDA"_s));
    // An empty file with the subfolder's name takes its place, so the subfolder cannot be created.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    click(page.get(), u"saveAttachmentButton"_s);
    ASSERT_TRUE(noticeArrives(1));
    EXPECT_TRUE(lastNotice().startsWith(u"Não foi possível gerar/guardar o PDF."_s)) << lastNotice().toStdString();

    // The PDF's own name is taken by a folder: the write fails when it is put in place.
    ASSERT_TRUE(blocker.remove());
    // With the file gone, the subfolder can be created; inside it, a folder is made with exactly
    // the name the PDF will get from the fixed clock.
    const QString pdfDir = AttachmentPaths::resolveClientAnoDir(a, 2026, kId, cliente.nome, u"ENI_vs_LDA"_s).path;
    ASSERT_TRUE(QDir(pdfDir).mkdir(eniLdaPdfFileName(cliente.nome, 2026, PageTestContext::fixedNow())));
    click(page.get(), u"generatePdfButton"_s);
    ASSERT_TRUE(noticeArrives(2));
    EXPECT_TRUE(lastNotice().startsWith(u"Não foi possível gerar/guardar o PDF."_s)) << lastNotice().toStdString();

    // Neither failure leaves a file behind, stores an attachment row or opens anything.
    EXPECT_TRUE(filesUnder(home, u"*"_s).isEmpty()) << filesUnder(home, u"*"_s).join(u", "_s).toStdString();
    EXPECT_TRUE(storedRows(u"cliente_anexos"_s).empty());
    EXPECT_TRUE(t.desktop.openedFiles().isEmpty());
}

TEST_F(EniLdaPageTest, AFailedAttachmentRowKeepsThePdfAndSaysSo)
{
    // No `clientes` row: the attachment row has nothing to refer to and is refused.
    auto page = open();
    click(page.get(), u"saveAttachmentButton"_s);
    ASSERT_TRUE(noticeArrives(1));
    const QStringList pdfs = filesUnder(home, u"*.pdf"_s);
    ASSERT_EQ(pdfs.size(), 1);
    // The PDF is written first and is kept. The notice gives its path and then the reason the row
    // was refused.
    EXPECT_TRUE(lastNotice().startsWith(u"PDF guardado em "_s + pdfs[0] + u", mas o anexo não ficou registado: "_s))
        << lastNotice().toStdString();
    EXPECT_TRUE(storedRows(u"cliente_anexos"_s).empty());
}

TEST_F(EniLdaPageTest, PrintPageEscapesTheCompanyNameAndNeverWritesThroughALink)
{
    // Markup characters in the company name check that the printed HTML escapes them.
    t.clientes[0].nome = u"Tasca <b>Zé</b> & Filhos"_s;
    // A moment of this run alone, so the print page's name is known and no other run uses it.
    const QDateTime now = QDateTime::currentDateTime().addYears(3);
    // The page reads this clock, so the print file name is built from now's milliseconds.
    t.ctx.clock = [now] { return now; };
    auto page = open();

    // Somebody planted a link under the name the page will use.
    const QString victim = t.dir.filePath(u"victim.txt"_s);
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.write("keep");
    v.close();
    // A symbolic link sits at the first name the page tries. The page must pick another name, with
    // a -2 suffix, rather than write through the link into the target file.
    const QString planted = QDir(QDir::tempPath()).filePath(u"lumedra_eni_lda_%1.html"_s.arg(now.toMSecsSinceEpoch()));
    ASSERT_TRUE(QFile::link(victim, planted));

    click(page.get(), u"printReportButton"_s);
    ASSERT_TRUE(waitUntil([&] { return !t.desktop.openedFiles().isEmpty(); }));
    const QString printed = t.desktop.openedFiles().last();
    EXPECT_EQ(QFileInfo(printed).fileName(), u"lumedra_eni_lda_%1-2.html"_s.arg(now.toMSecsSinceEpoch()));
    EXPECT_EQ(readAll(victim), "keep");
    const QString html = QString::fromUtf8(readAll(printed));
    EXPECT_TRUE(html.contains(u"Empresa: Tasca &lt;b&gt;Zé&lt;/b&gt; &amp; Filhos"_s)) << html.toStdString();
    EXPECT_FALSE(html.contains(u"<b>"_s));
    EXPECT_TRUE(html.contains(u"<body onload=\"window.print()\">"_s));
    // The print file grants no read or write permission to group or others.
    EXPECT_EQ(QFile::permissions(printed) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    // Removes both files so the next part of the test starts with a clear temp folder.
    QFile::remove(printed);
    QFile::remove(planted);

    // When the page cannot be opened the report is copied instead.
    t.desktop.failNextOpen();
    // The open fails this time, so the page copies the report text to the clipboard and says so in
    // a notice.
    click(page.get(), u"printReportButton"_s);
    ASSERT_TRUE(noticeArrives(1));
    EXPECT_TRUE(lastNotice().endsWith(u"O relatório foi copiado."_s)) << lastNotice().toStdString();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), page->reportText());
    // Removes any print file left for this moment, whatever suffix it was given.
    for (const QString &left : QDir(QDir::tempPath()).entryList({u"lumedra_eni_lda_%1*"_s.arg(now.toMSecsSinceEpoch())}))
        QFile::remove(QDir(QDir::tempPath()).filePath(left));
}

TEST_F(EniLdaPageTest, CopyAndEmail)
{
    t.storeCliente(cliente);
    auto page = open();
    // Copy puts the page's report text on the clipboard and posts a notice.
    click(page.get(), u"copyReportButton"_s);
    EXPECT_EQ(lastNotice(), u"Relatório copiado."_s);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), page->reportText());
    EXPECT_TRUE(page->reportText().startsWith(u"Relatório Técnico\n"_s));

    // The clipboard is emptied first, so the check below shows that emailing copies the report
    // again.
    QGuiApplication::clipboard()->clear();
    click(page.get(), u"emailReportButton"_s);
    ASSERT_TRUE(noticeArrives(2));
    EXPECT_EQ(lastNotice(), u"Email aberto. Cole o relatório (Ctrl+V)."_s);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), page->reportText());
    ASSERT_EQ(t.desktop.openedFiles().size(), 1);
    // The email opens through a percent-encoded mailto link with a subject and a short body line,
    // while the report itself travels by clipboard.
    EXPECT_EQ(t.desktop.openedFiles()[0],
              u"mailto:?subject=Relat%C3%B3rio%20ENI%20vs%20LDA%20%E2%80%A2%20Caf%C3%A9%20S%C3%A1%2C%20Lda%20%E2%80%A2%202026"
              "&body=consultor%40example.pt%0A%0ARelat%C3%B3rio%20copiado%20para%20a%20%C3%A1rea%20de%20transfer%C3%AAncia."
              "%20Cole%20no%20corpo%20do%20email%20(Ctrl%2BV)."_s);

    // When opening the email fails, the report is still copied and the notice says the email could
    // not be opened.
    t.desktop.failNextOpen();
    click(page.get(), u"emailReportButton"_s);
    ASSERT_TRUE(noticeArrives(3));
    EXPECT_EQ(lastNotice(), u"Não foi possível abrir o email. O relatório foi copiado."_s);
}
