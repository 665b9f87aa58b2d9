// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The backups page over the hosted client and the stand-in server on real PostgreSQL.
#include "backup_gui_support.h"
#include "storage/client_rows.h"
#include "hosted_test_support.h"

#include "core/files/backup_envelope.h"

#include <QFile>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace lumedra::test;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kEmail = u"marta@contas-norte.pt"_s;
const QString kPassword = u"senha-da-marta"_s;

struct HostedBackups {
    // The server is declared before f, so it already exists when f's initializer builds the hosted
    // client from it; members are constructed in declaration order.
    DevServerInstance server{{.autoConfirm = true}};
    MemorySecretStore secrets;
    FrameFixture f;
    // Taken once, so the seeded rows and the incremental test's Cliente::fromDb both use the same
    // year.
    int year = QDate::currentDate().year();

    HostedBackups()
        : f(hostedClient(server))
    {
        f.ctx.clock = nullptr;
        f.ctx.secrets = &secrets;
        // The sign-up goes straight to the server client, before the app starts, so the account
        // exists when the form signs in later.
        await(f.backend->signUp(kEmail, kPassword, Json::object(), {}));
        // If the sign-up left no current session, sign in explicitly so the seeding below runs as
        // this account.
        if (!f.backend->currentSession())
            await(f.backend->signInWithPassword(kEmail, kPassword));
        // The three clients are seeded while signed in here, then the session is dropped so the
        // app starts signed out and goes through the sign-in form like a user.
        seedThreeClients(*f.backend, year);
        await(f.backend->signOut());
        f.start();
        EXPECT_TRUE(f.signInThroughForm(kEmail, kPassword));
        f.shell()->selectEntry(AppShell::backups);
    }

    BackupsPage *page() const { return f.window()->findChild<BackupsPage *>(); }
    // True once the backups page exists and is not busy; gives up after 60 seconds.
    bool idle() { return waitUntil([this] { return page() && !page()->isBusy(); }, 60000); }
    void click(const QString &name) { f.w<QAbstractButton>(name)->click(); }

    // With a password, the backup password dialog is answered after the click; without one, no
    // dialog is expected.
    QString createBackup(const std::optional<QString> &password = std::nullopt)
    {
        click(u"createBackupButton"_s);
        if (password)
            answerBackupPassword(f.window(), *password);
        EXPECT_TRUE(idle());
        EXPECT_TRUE(page()->statusText().startsWith(u"Backup criado com sucesso:\n"_s)) << page()->statusText().toStdString();
        // Everything after the first line break of the success status is returned and used by the
        // tests as the path of the written file.
        return page()->statusText().section(u'\n', 1);
    }
};

} // namespace

TEST(HostedBackupsPage, ARoundTripBringsBackEveryRowPlainAndEncrypted)
{
    HostedBackups h;
    // Snapshot of every account table before any backup; the seed adds up to 13 rows in total.
    const Json before = accountTables(*h.f.backend);
    ASSERT_EQ(rowCount(before), 13u);

    // The same account goes through a plain round trip and then an encrypted one; the switch is
    // clicked only in the second pass.
    for (const bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted ? "encrypted" : "plain");
        if (encrypted)
            h.click(u"encryptSwitch"_s);
        const QString file = h.createBackup(encrypted ? std::optional(u"frase"_s) : std::nullopt);
        QFile bytes(file);
        ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
        // Only the encrypted file parses as a backup envelope; the plain one is the bare JSON of
        // the tables.
        EXPECT_EQ(isBackupEnvelope(*parseJson(bytes.readAll())), encrypted);

        emptyAccount(*h.f.backend);
        // Checks through SQL on the server that the year table really is empty before the restore.
        ASSERT_EQ(h.server.sql(u"select count(*) from public.pessoal_por_ano"_s).front().front(), u"0"_s);
        h.f.shell()->selectEntry(AppShell::backups);
        // Reselecting the entry and flushing deferred deletes destroys objects queued with
        // deleteLater, so page() does not find a stale page.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(h.idle());
        // Restores from the first listed backup's button.
        QTest::mouseClick(h.f.w<QToolButton>(u"backupRestoreButton_0"_s), Qt::LeftButton);
        if (encrypted)
            answerBackupPassword(h.f.window(), u"frase"_s);
        answerRestore(h.f.window(), true);
        ASSERT_TRUE(h.idle());
        // The counts match the seed: 3 clients over 3 years, 13 rows.
        EXPECT_EQ(h.page()->statusText(), u"Importação concluída. Clientes restaurados/atualizados: 3\nAnos: 3 • Linhas: 13"_s);
        // After the restore, the tables must equal the snapshot taken before the first backup.
        EXPECT_EQ(accountTables(*h.f.backend), before);
    }
}

TEST(HostedBackupsPage, AnIncrementalBackupHoldsOnlyWhatChangedSince)
{
    HostedBackups h;
    h.createBackup();
    // A short pause sets the edit apart in time from the first backup, since the incremental one
    // keeps only what changed after it.
    QTest::qWait(50);
    const QString uid = h.f.backend->currentUserId();
    Cliente changed = Cliente::fromDb(accountTables(*h.f.backend).at("clientes")[0], h.year);
    changed.nome = u"Nome Novo"_s;
    // Upserting on the clients' conflict target updates the existing row in place instead of
    // adding a second client.
    await(h.f.backend->from(u"clientes"_s).upsert(changed.toDb(uid), clientesConflictTarget).execute());

    h.f.w<QCheckBox>(u"incrementalCheck"_s)->setChecked(true);
    const QString file = h.createBackup();
    QFile bytes(file);
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    const Json inc = *parseJson(bytes.readAll());
    // Only the renamed client is in the incremental file, and every year table is empty.
    ASSERT_EQ(inc.at("clientes").size(), 1u);
    EXPECT_EQ(inc.at("clientes")[0].at("nome"), "Nome Novo");
    for (const QString &table : backupYearTables())
        EXPECT_TRUE(inc.at(toStd(table)).empty()) << table.toStdString();
}
