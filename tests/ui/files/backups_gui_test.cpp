// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The backups page on the embedded store, driven as a user does: full and incremental backups,
// plain and encrypted, restore into an emptied account, bad files, cleanup, the weekly backup.
#include "backup_gui_support.h"
#include "storage/client_rows.h"
#include "core/files/process_helpers.h"

#include "core/files/backup_envelope.h"
#include "core/files/backup_files.h"
#include "core/files/backup_settings.h"
#include "ui/files/backup_history_list.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/card.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QSettings>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace lumedra::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Used to create the account, to sign in through the form, and as the right answer when deleting a
// backup.
const QString kEmail = u"marta@contas.pt"_s;
const QString kPassword = u"senha-da-marta"_s;

// Each test gets a fresh account with three seeded clients, signed in through the real form and
// showing the backups page.
struct BackupsFixture : FrameFixture {
    // An in-memory secret store, so tests can add a remembered password directly.
    MemorySecretStore secrets;
    // The seeding year is the current one.
    int year = QDate::currentDate().year();

    /// @p settings are stored before the program starts (the weekly backup reads them at once).
    explicit BackupsFixture(const std::function<void(QSettings &)> &settings = {})
    {
        ctx.clock = nullptr; // the store's clock and the page's must agree for "since"
        ctx.secrets = &secrets;
        // The account is created and seeded straight through the backend and then signed out, so
        // the program starts from a signed-out state and the form is exercised.
        createAccount(kEmail, kPassword);
        await(backend->signInWithPassword(kEmail, kPassword));
        seedThreeClients(*backend, year);
        await(backend->signOut());
        // Settings go into the ini file before start(), so whatever reads them when the program
        // starts already sees them.
        if (settings) {
            QSettings s(ctx.settingsFile, QSettings::IniFormat);
            settings(s);
        }
        start();
        EXPECT_TRUE(signInThroughForm(kEmail, kPassword));
        openBackups();
    }

    // Null between visits, after the old page is deleted and before the new one exists.
    BackupsPage *page() const { return window()->findChild<BackupsPage *>(); }

    /// Shows the backups entry afresh (a new visit), with the previous page already gone.
    void openBackups()
    {
        shell()->selectEntry(AppShell::backups);
        // Deferred deletes are flushed so the previous page is really gone and page() finds only
        // the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(idle());
    }

    void click(const QString &name) { w<QAbstractButton>(name)->click(); }

    // True once a page exists and is not busy, waiting up to 30 seconds; slow operations such as
    // encryption fit in that time.
    bool idle() { return waitUntil([this] { return page() && !page()->isBusy(); }, 30000); }

    QString status() const { return page()->statusText(); }

    // Lists the backup files in the page's user folder.
    QList<BackupFileEntry> backups() const { return listBackupFiles(page()->userFolder()); }

    /// "Criar backup", waited for; the file written.
    QString createBackup(const std::optional<QString> &password = std::nullopt)
    {
        click(u"createBackupButton"_s);
        if (password)
            answerBackupPassword(window(), *password);
        EXPECT_TRUE(idle());
        EXPECT_TRUE(status().startsWith(u"Backup criado com sucesso:\n"_s)) << status().toStdString();
        // On success the status reads "Backup criado com sucesso:" and then the file path on the
        // second line, so section 1 is that path.
        return status().section(u'\n', 1);
    }

    /// Restores @p file through "Importar backup".
    void restore(const QString &file, const std::optional<QString> &password = std::nullopt)
    {
        // The fake desktop answers the next open-file request with this path instead of showing a
        // dialog.
        desktop.answerNextOpenFile(file);
        click(u"importBackupButton"_s);
        if (password)
            answerBackupPassword(window(), *password);
        // Always confirms; any overwrite warning is ignored here.
        answerRestore(window(), true);
        EXPECT_TRUE(idle());
    }
};

Json readJson(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    // A file that cannot be parsed gives a null Json rather than stopping the test.
    return parseJson(f.readAll()).value_or(Json());
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

/// The key the reference tool derives for the password, salt and count (hex).
QString opensslKey(const QString &password, const QByteArray &salt, int iterations)
{
    // Runs PBKDF2-SHA256 through openssl with a 32-byte key length, which matches the AES-256 key
    // the page must have used.
    const ToolRun kdf = runTool(u"openssl"_s,
                                {u"kdf"_s, u"-keylen"_s, u"32"_s, u"-kdfopt"_s, u"digest:SHA256"_s, u"-kdfopt"_s,
                                 u"pass:"_s + password, u"-kdfopt"_s, u"hexsalt:"_s + QString::fromLatin1(salt.toHex()),
                                 u"-kdfopt"_s, u"iter:"_s + QString::number(iterations), u"PBKDF2"_s});
    EXPECT_EQ(kdf.exitCode, 0) << kdf.err.toStdString();
    // openssl prints the key as colon-separated hex; removing the colons gives the plain hex that
    // enc -K expects, for example "AB:CD" becomes "ABCD".
    return QString::fromLatin1(kdf.out.trimmed().replace(":", ""));
}

} // namespace

TEST(BackupsPage, FullBackupPlainAndEncryptedRestoresEveryRowTableByTable)
{
    BackupsFixture f;
    const Json before = accountTables(*f.backend);
    ASSERT_EQ(before.at("clientes").size(), 3u);
    // 3 clients, 3 staff, 3 assumptions, 3 wallets and 1 comparison: the 13 rows seedThreeClients
    // writes.
    ASSERT_EQ(rowCount(before), 3u + 3u + 3u + 3u + 1u);

    // Both passes share one fixture, so the encrypted pass starts from the account the plain pass
    // restored.
    for (const bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted ? "encrypted" : "plain");
        const QString password = u"frase do backup"_s;
        // The switch toggles on click, so it is clicked only when it is still off.
        if (encrypted && !f.w<QCheckBox>(u"encryptSwitch"_s)->isChecked())
            f.click(u"encryptSwitch"_s);
        const QString file = f.createBackup(encrypted ? std::optional(password) : std::nullopt);
        ASSERT_TRUE(QFileInfo::exists(file));
        // Only the owner's read and write bits may be set on the written file.
        EXPECT_EQ(QFile::permissions(file) & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser);
        const QByteArray bytes = readBytes(file);
        // A client name shows up in the bytes only when the file is plain.
        EXPECT_EQ(bytes.contains("Café Aurora"), !encrypted);
        if (encrypted) {
            // What the page wrote opens with the openssl command line.
            const Json env = *parseJson(bytes);
            // The envelope stores salt, IV and data as base64; they are decoded to raw bytes for
            // openssl.
            const QByteArray salt = QByteArray::fromBase64(toBytes(env.at("salt").get<std::string>()));
            const QByteArray iv = QByteArray::fromBase64(toBytes(env.at("iv").get<std::string>()));
            const ToolRun dec = runTool(u"openssl"_s,
                                        {u"enc"_s, u"-d"_s, u"-aes-256-cbc"_s, u"-K"_s, opensslKey(password, salt, env.at("iter").get<int>()),
                                         u"-iv"_s, QString::fromLatin1(iv.toHex())},
                                        QByteArray::fromBase64(toBytes(env.at("data").get<std::string>())));
            ASSERT_EQ(dec.exitCode, 0) << dec.err.toStdString();
            EXPECT_EQ(parseJson(dec.out)->at("clientes").size(), 3u);
        }

        emptyAccount(*f.backend);
        ASSERT_EQ(rowCount(accountTables(*f.backend)), 0u);
        // The history's "Restore" of the newest file; a new visit of the page asks the password.
        f.openBackups();
        // Row 0 of the history is the newest file, which is the one just written.
        QTest::mouseClick(f.w<QToolButton>(u"backupRestoreButton_0"_s), Qt::LeftButton);
        if (encrypted)
            answerBackupPassword(f.window(), password);
        // Restoring into an emptied account must show no overwrite warning.
        EXPECT_EQ(answerRestore(f.window(), true), QString()) << "an emptied account has nothing to overwrite";
        ASSERT_TRUE(f.idle());
        // The 3 years are one per client, and the 13 rows match the count checked before the
        // backup.
        EXPECT_EQ(f.status(), u"Importação concluída. Clientes restaurados/atualizados: 3\nAnos: 3 • Linhas: 13"_s);
        EXPECT_EQ(accountTables(*f.backend), before);
        // After a restore the shell reloads its client list, so the new rows show up there too.
        EXPECT_TRUE(waitUntil([&] { return f.shell()->clientes().size() == 3; })) << "the shell's list is loaded again";
    }
}

TEST(BackupsPage, AnIncrementalBackupHoldsOnlyWhatChangedSince)
{
    BackupsFixture f;
    f.createBackup();
    // The pause puts the changes below clearly after the full backup's start time.
    QTest::qWait(30);
    const QString uid = f.backend->currentUserId();
    // One client from the sorted snapshot is renamed, which changes a clients row.
    Cliente renamed = Cliente::fromDb(accountTables(*f.backend).at("clientes")[1], f.year);
    renamed.nome = u"Oficina Sousa & Filhos"_s;
    await(f.backend->from(u"clientes"_s).upsert(renamed.toDb(uid), clientesConflictTarget).execute());
    // Client ...003 only gets an empty staff list: the client row itself is untouched, yet the
    // client must still be in the incremental file.
    await(upsertYearRow(*f.backend, YearTables::pessoal, u"1735689600003"_s, f.year, Json::array(), QDateTime::currentDateTime()));
    // A change in the very millisecond a backup starts counts as after it ("at or after").
    QTest::qWait(30);

    f.w<QCheckBox>(u"incrementalCheck"_s)->setChecked(true);
    const QString file = f.createBackup();
    // Incremental files are told apart by the _inc suffix.
    EXPECT_TRUE(file.endsWith(u"_inc.lumedra.json"_s)) << file.toStdString();
    const Json inc = readJson(file);
    EXPECT_EQ(inc.at("mode"), "incremental");
    EXPECT_FALSE(inc.at("since").is_null());
    std::set<std::string> ids;
    for (const Json &c : inc.at("clientes"))
        ids.insert(c.at("id").get<std::string>());
    EXPECT_EQ(ids, (std::set<std::string>{"1735689600002", "1735689600003"}))
        << "the renamed client, and the client whose staff changed";
    // Only the changed staff row is included; the unchanged assumptions rows are left out.
    ASSERT_EQ(inc.at("pessoal_por_ano").size(), 1u);
    EXPECT_EQ(inc.at("pessoal_por_ano")[0].at("cliente_id"), "1735689600003");
    EXPECT_TRUE(inc.at("pressupostos_por_ano").empty());

    // The file time is kept to show that a backup with no changes does not write the file again.
    const QDateTime written = QFileInfo(file).lastModified();
    QTest::qWait(30);
    f.click(u"createBackupButton"_s);
    ASSERT_TRUE(f.idle());
    EXPECT_EQ(f.status(), u"Sem alterações desde o último backup. Nada a exportar."_s);
    EXPECT_EQ(QFileInfo(file).lastModified(), written) << "nothing is written";
}

TEST(BackupsPage, ABadFileGivesOneMessageAndChangesNothing)
{
    BackupsFixture f;
    const Json before = accountTables(*f.backend);
    const QString good = f.createBackup();
    const QByteArray text = readBytes(good);
    QTemporaryDir dir;
    const auto file = [&](const QString &name, const QByteArray &bytes) {
        const QString path = dir.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    };
    // A real envelope sealed with "certa" and only 1000 iterations, so the wrong-password case
    // fails quickly.
    const EnvelopeResult sealed = encryptJsonEnvelopeFromPlaintext(u"certa"_s, text, 1000);
    QByteArray laterFormat = text;
    // Depends on the written file containing exactly "\"schema\": 1"; the replace changes only the
    // version and leaves the rest valid.
    laterFormat.replace("\"schema\": 1", "\"schema\": 2");
    const struct {
        const char *why;
        QString path;
        std::optional<QString> password;
        QString error;
    } cases[] = {
        {"not JSON", file(u"notes.lumedra.json"_s, "isto não é um backup"), {}, u"Formato inválido de backup."_s},
        {"cut short", file(u"cut.lumedra.json"_s, text.left(text.size() / 2)), {}, u"Formato inválido de backup."_s},
        {"wrong password", file(u"sealed.lumedra.json"_s, sealed.bytes), u"errada"_s, u"Decryption failed (wrong password?)"_s},
        {"a later format", file(u"v2.lumedra.json"_s, laterFormat), {}, u"Backup incompatível (schema=2)."_s},
        {"no such file", dir.filePath(u"missing.lumedra.json"_s), {}, u"Ficheiro não encontrado."_s},
        {"a folder", dir.path(), {}, u"Ficheiro não encontrado."_s},
    };
    // Each case must be refused with one line and no confirmation dialog, and the account must
    // stay as it was.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        f.desktop.answerNextOpenFile(c.path);
        f.click(u"importBackupButton"_s);
        if (c.password)
            answerBackupPassword(f.window(), *c.password);
        ASSERT_TRUE(f.idle());
        EXPECT_TRUE(f.status().startsWith(u"Falhou a importação: "_s + c.error)) << f.status().toStdString();
        // A single message means no newline in the status.
        EXPECT_EQ(f.status().count(u'\n'), 0) << "one message";
        EXPECT_FALSE(f.window()->findChild<QDialog *>(u"restoreConfirmDialog"_s)) << "refused before the confirmation";
    }
    EXPECT_EQ(accountTables(*f.backend), before);
    // Every queued open-file answer was used, so no case stopped before asking for a file.
    EXPECT_TRUE(f.desktop.allAnswersUsed());
}

TEST(BackupsPage, RestoringOverTheSameClientsAsksBeforeOverwriting)
{
    BackupsFixture f;
    const QString file = f.createBackup();
    const QString uid = f.backend->currentUserId();
    Cliente changed = Cliente::fromDb(accountTables(*f.backend).at("clientes")[0], f.year);
    changed.nome = u"Nome Novo"_s;
    await(f.backend->from(u"clientes"_s).upsert(changed.toDb(uid), clientesConflictTarget).execute());
    const auto nameOf = [&](const QString &id) {
        return await(f.backend->from(u"clientes"_s).select(u"nome"_s).eq(u"id"_s, toStd(id)).maybeSingle()).at("nome");
    };

    f.desktop.answerNextOpenFile(file);
    f.click(u"importBackupButton"_s);
    // The first try is cancelled, which returns the overwrite warning and leaves the changed name
    // in place.
    const QString warning = answerRestore(f.window(), false);
    // All three clients in the file already exist, so the count is 3.
    EXPECT_TRUE(warning.contains(u"3 destes clientes já existem na tua conta e serão substituídos"_s)) << warning.toStdString();
    ASSERT_TRUE(f.idle());
    EXPECT_EQ(f.status(), u"Importação cancelada."_s);
    EXPECT_EQ(nameOf(changed.id), "Nome Novo");

    // The confirmed restore puts back the name from the backup.
    f.restore(file);
    EXPECT_EQ(nameOf(changed.id), "Café Aurora Lda.");

    // No year of the backup selected on the page: nothing to import.
    f.click(u"clearYearsButton"_s);
    f.restore(file);
    EXPECT_EQ(f.status(), u"Falhou a importação: Nada para importar."_s);
}

TEST(BackupsPage, AFileEncryptedWithTheOpensslCommandLineRestores)
{
    BackupsFixture f;
    const Json before = accountTables(*f.backend);
    // Unchecked, so the file is a full backup and restores every row.
    f.w<QCheckBox>(u"incrementalCheck"_s)->setChecked(false);
    const QByteArray plain = readBytes(f.createBackup());
    emptyAccount(*f.backend);

    const QString password = u"da linha de comandos"_s;
    // Salt and IV are 16 random bytes each, produced by openssl as hex.
    const QByteArray salt = QByteArray::fromHex(runTool(u"openssl"_s, {u"rand"_s, u"-hex"_s, u"16"_s}).out.trimmed());
    const QByteArray iv = QByteArray::fromHex(runTool(u"openssl"_s, {u"rand"_s, u"-hex"_s, u"16"_s}).out.trimmed());
    // Encrypts with openssl alone, using a key from the same PBKDF2 settings written into the
    // envelope below (120000 iterations).
    const ToolRun enc = runTool(u"openssl"_s, {u"enc"_s, u"-aes-256-cbc"_s, u"-K"_s, opensslKey(password, salt, 120000),
                                               u"-iv"_s, QString::fromLatin1(iv.toHex())},
                                plain);
    ASSERT_EQ(enc.exitCode, 0) << enc.err.toStdString();
    // The envelope is built by hand with the fields the page reads: version, algorithm, kdf,
    // iteration count, then salt, IV and data in base64.
    Json env = {{"enc", 1}, {"alg", "aes-256-cbc"}, {"kdf", "pbkdf2-sha256"}, {"iter", 120000},
                {"salt", salt.toBase64().toStdString()}, {"iv", iv.toBase64().toStdString()},
                {"data", enc.out.toBase64().toStdString()}};
    QTemporaryDir dir;
    const QString path = dir.filePath(u"from-openssl.lumedra.json"_s);
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(dumpJson(env));
    out.close();

    f.restore(path, password);
    EXPECT_TRUE(f.status().startsWith(u"Importação concluída."_s)) << f.status().toStdString();
    EXPECT_EQ(accountTables(*f.backend), before);
}

TEST(BackupsPage, SaveAsOutsideTheUserFolderIsRefused)
{
    BackupsFixture f;
    const QString folder = f.page()->userFolder();
    QTemporaryDir elsewhere;
    // sub is a real folder inside the user folder; escape is a symlink inside it that points
    // outside.
    ASSERT_TRUE(QDir().mkpath(QDir(folder).filePath(u"sub"_s)));
    // A path through escape looks as if it is in the folder, but resolves outside it.
    ASSERT_TRUE(QFile::link(elsewhere.path(), QDir(folder).filePath(u"escape"_s)));
    const struct {
        QString chosen;
        bool kept;
    } cases[] = {
        {elsewhere.filePath(u"x.lumedra.json"_s), false},
        {QDir(folder).filePath(u"../x.lumedra.json"_s), false},
        {QDir(folder).filePath(u"escape/x.lumedra.json"_s), false},
        {QDir(folder).filePath(u"sub/mine.lumedra.json"_s), true},
    };
    // A plain outside path, a ../ path and a path through the symlink must be refused; a real
    // subfolder must be accepted.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        f.desktop.answerNextSaveFile(c.chosen);
        f.click(u"saveAsButton"_s);
        ASSERT_TRUE(f.idle());
        const QString written = f.status().section(u'\n', 1);
        if (c.kept) {
            // Canonical paths are compared so that any symlinks in the temp or user folder paths
            // do not cause a false mismatch.
            EXPECT_EQ(QFileInfo(written).canonicalFilePath(), QFileInfo(c.chosen).canonicalFilePath());
        } else {
            // A refused choice is still written, but directly in the user folder, and a notice
            // says so.
            EXPECT_EQ(QFileInfo(written).absolutePath(), QFileInfo(folder).absoluteFilePath());
            EXPECT_TRUE(f.desktop.noticeTexts().last().startsWith(u"Por segurança, o backup é guardado na pasta do utilizador: "_s));
        }
    }
    // None of the refused choices may write anything outside.
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty()) << "nothing was written outside";
}

TEST(BackupsPage, CleanupKeepsTheNewestNAndTheHistoryShowsTwelve)
{
    BackupsFixture f;
    const QString folder = f.page()->userFolder();
    const QDateTime base(QDate(2026, 1, 1), QTime(8, 0));
    // Thirty files, each one day newer than the last; x_29 is the newest.
    for (int i = 0; i < 30; ++i) {
        QFile file(QDir(folder).filePath(u"lumedra_backup_x_%1.lumedra.json"_s.arg(i, 2, 10, QChar(u'0'))));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{}");
        file.flush();
        file.setFileTime(base.addDays(i), QFileDevice::FileModificationTime);
    }
    QLineEdit *keep = f.w<QLineEdit>(u"keepLastEdit"_s);
    const struct {
        QString typed;
        int kept;
    } cases[] = {{u"abc"_s, 20}, {u"500"_s, 200}, {u"25"_s, 25}, {u"0"_s, 1}, {u"20"_s, 20}};
    f.click(u"refreshHistoryButton"_s);
    EXPECT_EQ(f.backups().size(), 20) << "cleanup is on by default, keeping 20";
    for (const auto &c : cases) {
        keep->setText(c.typed);
        // Emits editingFinished directly, as pressing Enter or leaving the field would.
        QMetaObject::invokeMethod(keep, "editingFinished");
        EXPECT_EQ(f.page()->settings().keepLastN, c.kept) << c.typed.toStdString();
        EXPECT_EQ(keep->text(), QString::number(c.kept));
    }
    // Raising the keep count after a keep of 1 cannot bring back the files already deleted.
    EXPECT_EQ(f.backups().size(), 1) << "a keep of 1 went through";
    EXPECT_EQ(f.backups().front().name, u"lumedra_backup_x_29.lumedra.json"_s);

    // Thirty again, kept twenty: the history shows twelve and says so.
    for (int i = 0; i < 29; ++i) {
        QFile file(QDir(folder).filePath(u"lumedra_auto_backup_y_%1.lumedra.json"_s.arg(i, 2, 10, QChar(u'0'))));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.setFileTime(base.addDays(i).addSecs(60), QFileDevice::FileModificationTime);
    }
    f.click(u"refreshHistoryButton"_s);
    EXPECT_EQ(f.backups().size(), 20);
    auto *history = f.w<BackupHistoryList>(u"backupHistoryList"_s);
    // The history shows at most twelve entries, and a note tells that more exist.
    EXPECT_EQ(history->findChildren<Card *>().size(), 12);
    EXPECT_TRUE(f.w<QLabel>(u"historyMoreNote"_s)->isVisible());
    // The last value typed, 20, is saved in the settings file.
    EXPECT_EQ(QSettings(f.ctx.settingsFile, QSettings::IniFormat).value(u"backup_keep_last_n"_s).toInt(), 20);
}

TEST(BackupsPage, DeletingABackupAsksAndChecksTheAccountPassword)
{
    BackupsFixture f;
    const QString file = f.createBackup();
    for (const bool rightPassword : {false, true}) {
        // Accepts the yes/no question, after which the account password dialog opens.
        f.desktop.answerNextConfirm(true);
        QTest::mouseClick(f.w<QToolButton>(u"backupDeleteButton_0"_s), Qt::LeftButton);
        answerAccountPassword(f.window(), rightPassword ? kPassword : u"errada"_s);
        // The wrong password adds one notice and the right one adds a second, so it waits for 1
        // and then 2 notices.
        EXPECT_TRUE(waitUntil([&] { return f.desktop.noticeTexts().size() >= (rightPassword ? 2 : 1); }));
        // The file survives a wrong password and is gone after the right one.
        EXPECT_EQ(QFileInfo::exists(file), !rightPassword);
    }
    EXPECT_EQ(f.desktop.noticeTexts(), (QStringList{u"Password inválida."_s, u"Backup eliminado."_s}));
    EXPECT_EQ(f.desktop.confirmRequests().first().text,
              u"Tens a certeza que queres eliminar este ficheiro?\n"_s + QFileInfo(file).fileName());
}

TEST(BackupsPage, TheLanguageChangesTheTextsAndKeepsWhatWasTyped)
{
    BackupsFixture f;
    auto *keep = f.w<QLineEdit>(u"keepLastEdit"_s);
    // Typed but not committed: no editingFinished, so only the field holds 33.
    keep->setText(u"33"_s);
    EXPECT_EQ(f.w<BusyButton>(u"createBackupButton"_s)->text(), u"Criar backup"_s);
    f.app->setLang(AppLang::en);
    EXPECT_EQ(f.w<BusyButton>(u"createBackupButton"_s)->text(), u"Create backup"_s);
    EXPECT_EQ(f.w<QLabel>(u"historyEmptyLabel"_s)->text(), u"No backups found in this folder."_s);
    // Changing language relabels the page without clearing what was typed.
    EXPECT_EQ(keep->text(), u"33"_s);
}

// ---- the weekly backup, run by the shell --------------------------------------------------------

TEST(WeeklyBackupFromTheShell, RunsAtStartWhenAWeekHasPassedAndNotBefore)
{
    // Eight days ago is more than a week, so a backup runs at start; six days ago is less, so none
    // runs.
    for (const qint64 daysAgo : {8, 6}) {
        SCOPED_TRACE(daysAgo);
        const qint64 last = QDateTime::currentDateTime().addDays(-daysAgo).toMSecsSinceEpoch();
        // The last-run time is stored in milliseconds before start, so the shell's check at start
        // sees it.
        BackupsFixture f([last](QSettings &s) {
            s.setValue(u"backup_auto_weekly"_s, true);
            s.setValue(u"backup_last_auto_ms"_s, last);
        });
        const auto autoFiles = [&] {
            int n = 0;
            for (const BackupFileEntry &e : f.backups())
                n += e.name.startsWith(u"lumedra_auto_backup_"_s);
            return n;
        };
        if (daysAgo > 7) {
            EXPECT_TRUE(waitUntil([&] { return autoFiles() == 1; }));
            EXPECT_TRUE(waitUntil([&] {
                return QSettings(f.ctx.settingsFile, QSettings::IniFormat).value(u"backup_last_auto_ms"_s).toLongLong() > last;
            }));
        } else {
            // When no backup is expected there is nothing to wait for, so a short pause gives a
            // wrong run time to show up.
            QTest::qWait(300);
            EXPECT_EQ(autoFiles(), 0);
        }
        // The check runs at start in both cases; only what it does differs.
        EXPECT_GE(f.shell()->autoBackupRuns(), 1);
        // A normal weekly backup, or a skipped one, shows no notice.
        EXPECT_TRUE(f.desktop.noticeTexts().isEmpty());
    }
}

TEST(WeeklyBackupFromTheShell, AnEncryptedSettingWithoutARememberedPasswordSkipsWithTheNotice)
{
    // Encryption is on and remembering the password is on, but no password is stored, so the
    // weekly backup cannot run.
    BackupsFixture f([](QSettings &s) {
        s.setValue(u"backup_auto_weekly"_s, true);
        s.setValue(u"backup_encrypt_enabled"_s, true);
        s.setValue(u"backup_remember_password"_s, true);
    });
    ASSERT_TRUE(waitUntil([&] { return !f.desktop.noticeTexts().isEmpty(); }));
    EXPECT_TRUE(f.desktop.noticeTexts().first().startsWith(u"Backup automático não feito: a encriptação está ativa"_s));
    EXPECT_TRUE(f.backups().isEmpty());
    // A skipped run does not record a last-run time, so the next check tries again.
    EXPECT_FALSE(QSettings(f.ctx.settingsFile, QSettings::IniFormat).contains(u"backup_last_auto_ms"_s));

    // The next check says nothing more; once the password is remembered, the backup is made.
    QCoro::waitFor(f.shell()->autoBackupCheck());
    // The repeated check stays silent, so the notice appears only once.
    EXPECT_EQ(f.desktop.noticeTexts().size(), 1);
    // The password is placed straight into the in-memory store under the key the backup reads.
    f.secrets.secrets.insert(u"backup_saved_password"_s, u"cofre"_s);
    QCoro::waitFor(f.shell()->autoBackupCheck());
    ASSERT_TRUE(waitUntil([&] { return f.backups().size() == 1; }));
    // The file it writes is an encrypted envelope, not plain JSON.
    EXPECT_TRUE(isBackupEnvelope(*parseJson(readBytes(f.backups().front().path))));
}

TEST(WeeklyBackupFromTheShell, TurningItOnWithEncryptionAndNoPasswordSaysItNeedsOne)
{
    // Only encryption is on beforehand; the weekly switch is turned on through the page.
    BackupsFixture f([](QSettings &s) { s.setValue(u"backup_encrypt_enabled"_s, true); });
    f.click(u"autoWeeklySwitch"_s);
    EXPECT_EQ(f.w<QLabel>(u"autoWeeklyHint"_s)->text(),
              u"Nota: com encriptação ativa, o backup automático só funciona se guardares a password nas definições."_s);
    // The setting is saved even though the hint says it will not work without a stored password.
    EXPECT_TRUE(QSettings(f.ctx.settingsFile, QSettings::IniFormat).value(u"backup_auto_weekly"_s).toBool());
}
