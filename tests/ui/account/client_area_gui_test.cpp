// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The account area on the embedded store: password change, sign-out, export, the deletion of
// the local account with its rows, the legal documents and the links to other entries.
#include "account_gui_support.h"
#include "support/await_task.h"

#include "storage/local/sqlite_database.h"
#include "storage/year_rows.h"
#include "ui/account/legal_documents.h"

#include <QDir>
#include <QLabel>
#include <QTextBrowser>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace lumedra::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The fixture creates this account and canSignIn checks it.
const QString kEmail = u"ines@contas.pt"_s;
const QString kPassword = u"senha-antiga"_s;

// Seeds the store through the backend directly: an account, one client and one year row. It then
// signs out, starts the frame, signs in through the form and opens the account entry. The seeding
// has to happen while signed in, because rows are owned by currentUserId().
struct AccountFixture : FrameFixture {
    QString uid;
    // Counts calls to the staff flush. The stub answers with no message.
    int flushes = 0;

    AccountFixture()
    {
        // The operator settings that the legal documents fill in;
        // LegalDocumentsWithTheOperatorSettings looks for these exact strings.
        ctx.config.operatorName = u"Operador Exemplo, Lda."_s;
        ctx.config.operatorEmail = u"privacidade@operador.pt"_s;
        ctx.config.operatorSite = u"https://operador.pt"_s;
        ctx.flushStaff = [this](QList<Cliente>) -> QCoro::Task<std::optional<QString>> {
            ++flushes;
            co_return std::nullopt;
        };
        createAccount(kEmail, kPassword);
        await(backend->signInWithPassword(kEmail, kPassword));
        uid = backend->currentUserId();
        Cliente c;
        c.id = u"801"_s;
        c.nome = u"Papelaria Central"_s;
        c.anos = {2026};
        insertCliente(c);
        // One pessoal row for client 801 in 2026. The export test and the deletion test each
        // expect to count exactly one.
        await(upsertYearRow(*backend, YearTables::pessoal, c.id, 2026, Json::array({1}), QDateTime::currentDateTime()));
        // Signed out before start() so the app opens on the sign-in screen and the form sign-in
        // that follows is real.
        await(backend->signOut());
        start();
        EXPECT_TRUE(signInThroughForm(kEmail, kPassword));
        shell()->selectEntry(AppShell::account);
    }

    ClientAreaPage *page() const { return window()->findChild<ClientAreaPage *>(); }

    /// Rows of @p table that belong to the account, straight from the database file.
    int ownRows(const QString &table, const QString &ownerColumn = u"owner_id"_s)
    {
        // A separate connection to the same file that makeLocalBackend names, so counts show what
        // the app has written, not its in-memory view. The table and column names are spliced into
        // the SQL text; only the user id is bound.
        SqliteDatabase db(QDir(dir.path()).filePath(u"store.sqlite3"_s));
        SqliteStatement count(db.handle(), u"SELECT count(*) FROM "_s + table + u" WHERE "_s + ownerColumn + u" = ?"_s);
        count.bind(1, uid);
        count.step();
        return int(count.columnInt64(0));
    }

    bool canSignIn(const QString &password)
    {
        // A second backend on the same file, so the app's own session is left alone. Only a
        // BackendError counts as a refused sign-in; any other exception reaches the test.
        auto other = makeLocalBackend(dir.path());
        try {
            await(other->signInWithPassword(kEmail, password));
            return true;
        } catch (const BackendError &) {
            return false;
        }
    }
};

} // namespace

// Each navigation button moves the shell to another entry, so the test reselects the account entry
// before the next check. The language switch retitles the page already on screen.
TEST(ClientAreaPage, ShowsTheAccountAndItsCards)
{
    AccountFixture f;
    EXPECT_EQ(f.w<QLabel>(u"accountTitle"_s)->text(), u"Conta"_s);
    EXPECT_EQ(f.w<QLabel>(u"accountEmail"_s)->text(), kEmail);
    EXPECT_TRUE(f.w<QWidget>(u"accountBackupsCard"_s)->isVisible());
    QTest::mouseClick(f.w<QPushButton>(u"accountOpenBackupsButton"_s), Qt::LeftButton);
    EXPECT_EQ(f.shell()->selectedEntry(), AppShell::backups);
    f.shell()->selectEntry(AppShell::account);
    QTest::mouseClick(f.w<QPushButton>(u"accountContactsButton"_s), Qt::LeftButton);
    EXPECT_EQ(f.shell()->selectedEntry(), AppShell::contacts);
    f.shell()->selectEntry(AppShell::account);
    f.app->setLang(AppLang::en);
    EXPECT_EQ(f.w<QLabel>(u"accountTitle"_s)->text(), u"Account"_s);
    EXPECT_EQ(f.w<QPushButton>(u"deleteAccountButton"_s)->text(), u"Delete account"_s);
}

TEST(ClientAreaPage, ChangingThePasswordChecksItAndTheOldOneStopsWorking)
{
    AccountFixture f;
    // The cases run in order on one account. The first three are refused, so the current password
    // stays kPassword; only the fourth changes it, to " nova-senha" with its leading space.
    const struct {
        const char *why;
        QString current, next, confirmation;
        QString notice;
    } cases[] = {
        {"seven spaces and a letter: the length counts the trimmed text", kPassword, u"       a"_s, u"       a"_s,
         u"A nova password deve ter pelo menos 8 caracteres."_s},
        {"a trailing space in the confirmation", kPassword, u"abcdefgh"_s, u"abcdefgh "_s, u"As passwords não coincidem."_s},
        {"a wrong current password", u"nao-e-esta"_s, u"nova-senha"_s, u"nova-senha"_s,
         u"Não foi possível atualizar a password. Confirma a password atual."_s},
        {"a leading space is kept", kPassword, u" nova-senha"_s, u" nova-senha"_s, u"Password atualizada com sucesso."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        // Counting notices first makes each case wait for its own answer rather than an earlier
        // one.
        const qsizetype before = f.desktop.noticeTexts().size();
        changePasswordThroughDialog(f, c.current, c.next, c.confirmation);
        ASSERT_TRUE(waitUntil([&] { return f.desktop.noticeTexts().size() > before; }, 30000));
        EXPECT_EQ(f.desktop.noticeTexts().last(), c.notice);
    }
    // The old password fails. The trimmed "nova-senha" also fails, which shows the leading space
    // was stored, not stripped.
    EXPECT_FALSE(f.canSignIn(kPassword));
    EXPECT_FALSE(f.canSignIn(u"nova-senha"_s));
    EXPECT_TRUE(f.canSignIn(u" nova-senha"_s));

    const qsizetype before = f.desktop.noticeTexts().size();
    // Cancelled with save false. After 100 ms no new notice has appeared and the password is still
    // the one from the fourth case.
    changePasswordThroughDialog(f, u" nova-senha"_s, u"outra-senha"_s, u"outra-senha"_s, false);
    QTest::qWait(100);
    EXPECT_EQ(f.desktop.noticeTexts().size(), before) << "cancel changes nothing";
    EXPECT_TRUE(f.canSignIn(u" nova-senha"_s));
}

TEST(ClientAreaPage, OneEyeShowsAllThreePasswordFields)
{
    AccountFixture f;
    QTest::mouseClick(f.w<QPushButton>(u"changePasswordButton"_s), Qt::LeftButton);
    QDialog *d = openDialogNamed(f.window(), u"changePasswordDialog"_s);
    ASSERT_TRUE(d);
    const QStringList fields{u"currentPasswordEdit"_s, u"newPasswordEdit"_s, u"confirmPasswordEdit"_s};
    for (const QString &name : fields)
        EXPECT_EQ(child<QLineEdit>(d, name)->echoMode(), QLineEdit::Password) << name.toStdString();
    // A single eye button switches all three fields between hidden and plain text.
    QTest::mouseClick(child<QToolButton>(d, u"passwordEyeButton"_s), Qt::LeftButton);
    for (const QString &name : fields)
        EXPECT_EQ(child<QLineEdit>(d, name)->echoMode(), QLineEdit::Normal) << name.toStdString();
    // Closes the dialog so it does not stay open at teardown.
    d->reject();
}

TEST(ClientAreaPage, SigningOutHereSkipsTheStaffFlush)
{
    AccountFixture f;
    // Signing out from this page must neither call the flush stub nor ask for confirmation.
    QTest::mouseClick(f.w<QPushButton>(u"accountSignOutButton"_s), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return onSignInScreen(f); }));
    EXPECT_EQ(f.flushes, 0);
    EXPECT_TRUE(f.desktop.confirmRequests().isEmpty()) << "no question";
}

TEST(ClientAreaPage, ExportMyDataWritesTheAccountExport)
{
    AccountFixture f;
    QTest::mouseClick(f.w<QPushButton>(u"exportMyDataButton"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !f.desktop.shownInFolder().isEmpty(); }));
    const QString file = f.desktop.shownInFolder().first();
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith(u"lumedra_export_ines_contas_pt_"_s)) << file.toStdString();
    QFile export_(file);
    ASSERT_TRUE(export_.open(QIODevice::ReadOnly));
    const Json doc = *parseJson(export_.readAll());
    // One client and one year row, matching what the fixture seeded.
    EXPECT_EQ(doc.at("clientes").size(), 1u);
    EXPECT_EQ(doc.at("pessoal_por_ano").size(), 1u);
    EXPECT_EQ(f.desktop.noticeTexts().last(), u"Exportação concluída."_s);
    // After the export the button must be released and enabled again, ready for another export.
    EXPECT_TRUE(waitUntil([&] { return !f.w<QPushButton>(u"exportMyDataButton"_s)->isDown() &&
                                       f.w<QPushButton>(u"exportMyDataButton"_s)->isEnabled(); }));
}

TEST(ClientAreaPage, DeletingOnTheEmbeddedStoreRemovesTheAccountAndItsRows)
{
    AccountFixture f;
    ASSERT_EQ(f.ownRows(u"clientes"_s), 1);
    ASSERT_EQ(f.ownRows(u"pessoal_por_ano"_s), 1);

    // The warning declined, then a wrong password: nothing happens.
    f.desktop.answerNextConfirm(false);
    QTest::mouseClick(f.w<QPushButton>(u"deleteAccountButton"_s), Qt::LeftButton);
    // The declined warning is still recorded, so its title, button and opening text can be checked
    // even though nothing follows.
    EXPECT_EQ(f.desktop.confirmRequests().last().title, u"Eliminar conta"_s);
    EXPECT_EQ(f.desktop.confirmRequests().last().confirmText, u"Continuar"_s);
    EXPECT_TRUE(f.desktop.confirmRequests().last().text.startsWith(u"Isto vai criar um pedido de eliminação da tua conta."_s));
    f.desktop.answerNextConfirm(true);
    QTest::mouseClick(f.w<QPushButton>(u"deleteAccountButton"_s), Qt::LeftButton);
    answerAccountPasswordDialog(f.window(), u"errada"_s);
    // A wrong password is rejected with a notice and the client row stays in the file.
    ASSERT_TRUE(waitUntil([&] { return f.desktop.noticeTexts().contains(u"Password inválida."_s); }));
    EXPECT_EQ(f.ownRows(u"clientes"_s), 1);

    f.desktop.answerNextConfirm(true);
    QTest::mouseClick(f.w<QPushButton>(u"deleteAccountButton"_s), Qt::LeftButton);
    QDialog *confirm = openDialogNamed(f.window(), u"passwordConfirmDialog"_s);
    ASSERT_TRUE(confirm);
    EXPECT_EQ(child<QLabel>(confirm, u"passwordConfirmMessage"_s)->text(), u"Para confirmar, escreve a tua password."_s);
    answerAccountPasswordDialog(f.window(), kPassword);
    // The correct password deletes the account and returns the frame to the sign-in screen.
    ASSERT_TRUE(waitUntil([&] { return onSignInScreen(f); }));
    // The profiles table is keyed by id and the other tables by owner_id. Every count must drop to
    // zero.
    for (const QString &table : {u"clientes"_s, u"pessoal_por_ano"_s, u"profiles"_s})
        EXPECT_EQ(f.ownRows(table, table == u"profiles"_s ? u"id"_s : u"owner_id"_s), 0) << table.toStdString();
    EXPECT_EQ(f.ownRows(u"auth_users"_s, u"id"_s), 0);
    // The deleted account can no longer sign in, even with its real password.
    EXPECT_FALSE(f.canSignIn(kPassword));
    EXPECT_TRUE(f.desktop.noticeTexts().last().startsWith(u"Conta eliminada deste computador"_s));
}

TEST(ClientAreaPage, LegalDocumentsWithTheOperatorSettings)
{
    AccountFixture f;
    const struct {
        const char *button;
        AppLang lang;
        QString title;
        QStringList contains;
    } cases[] = {
        {"viewLegalPrivacyButton", AppLang::pt, u"Política de Privacidade"_s,
         {u"Política de Privacidade — Lumedra"_s, u"Última atualização: 26/02/2026"_s, u"1. Quem é o responsável pelo tratamento"_s,
          u"11. Alterações a esta política"_s, u"Operador Exemplo, Lda."_s, u"privacidade@operador.pt"_s, u"https://operador.pt"_s}},
        {"viewLegalTermsButton", AppLang::pt, u"Termos de Utilização"_s,
         {u"Termos de Utilização — Lumedra"_s, u"Lei aplicável"_s, u"Operador Exemplo, Lda."_s}},
        {"viewLegalDpaButton", AppLang::pt, u"DPA (B2B)"_s,
         {u"Acordo de Tratamento de Dados (DPA) — B2B"_s, u"11. Transferências internacionais"_s,
          u"Anexo A — Categorias de dados e titulares"_s, u"Anexo B — Descrição resumida de segurança"_s,
          u"privacidade@operador.pt"_s}},
        {"viewLegalPrivacyButton", AppLang::en, u"Privacy Policy"_s,
         {u"Privacy Policy — Lumedra (summary)"_s, u"Last update: 2026-02-26"_s, u"Operador Exemplo, Lda."_s}},
        {"viewLegalDpaButton", AppLang::en, u"DPA (B2B)"_s,
         {u"DPA (B2B) — summary"_s, u"controller"_s, u"processor"_s, u"https://operador.pt"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        // The language is set before each click, so the dialog opens in that language.
        f.app->setLang(c.lang);
        QTest::mouseClick(f.w<QPushButton>(QString::fromLatin1(c.button)), Qt::LeftButton);
        QDialog *d = openDialogNamed(f.window(), u"legalDocumentDialog"_s);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), c.title);
        // Each document opens at least 720 pixels wide.
        EXPECT_GE(d->width(), 720);
        const QString text = child<QTextBrowser>(d, u"legalDocumentText"_s)->toPlainText();
        for (const QString &part : c.contains)
            EXPECT_TRUE(text.contains(part)) << part.toStdString();
        // No "{{" may remain in the text; the test takes that as every operator setting having
        // been filled in.
        EXPECT_FALSE(text.contains(u"{{"_s)) << "every setting filled in";
        QTest::mouseClick(child<QPushButton>(d, u"legalDocumentCloseButton"_s), Qt::LeftButton);
        // openDialogNamed returns any visible dialog with this name. Waiting until this one is
        // hidden keeps the next case from picking it up.
        EXPECT_TRUE(waitUntil([&] { return !d->isVisible(); }));
    }
}
