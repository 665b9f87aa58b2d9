// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The remembered backup password in the real secure store: run under a private D-Bus session
// with an unlocked keyring (../with-keyring.sh), and once without any.
#include "support/await_task.h"
#include "storage/client_rows.h"

#include "core/files/backup_envelope.h"
#include "core/files/backup_files.h"
#include "core/files/backup_settings.h"
#include "core/files/folder_rules.h"
#include "storage/files/auto_backup.h"
#include "storage/files/secret_store.h"
#include "storage/local/local_backend.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace lumedra::test {
namespace {

/// A signed-in account with one client and an encrypted weekly backup that relies on the
/// remembered password.
struct EncryptedWeekly {
    // The temporary directory holds the database, the profile folder and the settings file.
    QTemporaryDir dir;
    std::unique_ptr<LocalBackend> backend;
    QProcessEnvironment env;
    QString settingsFile;

    EncryptedWeekly()
    {
        LocalBackend::Options options;
        options.databasePath = dir.filePath(u"store.sqlite3"_s);
        options.passwordIterations = 1000;
        backend = std::make_unique<LocalBackend>(std::move(options));
        await(backend->signUp(u"ana@example.pt"_s, u"segredo-ana"_s, Json::object(), {}));
        // Signs in only when sign-up did not already leave a session.
        if (!backend->currentSession())
            await(backend->signInWithPassword(u"ana@example.pt"_s, u"segredo-ana"_s));
        // The client row is written as raw JSON carrying the current user's id as owner_id.
        Json row = {{"id", "51"}, {"owner_id", toStd(backend->currentUserId())}, {"nome", "Café"}, {"anos", {2026}}};
        await(backend->from(u"clientes"_s).upsert(row, clientesConflictTarget).execute());
        // USERPROFILE puts the default backup folder under the temporary directory; userFolder
        // derives its path from the same environment.
        env.insert(u"USERPROFILE"_s, dir.filePath(u"perfil"_s));
        settingsFile = dir.filePath(u"settings.ini"_s);
        QSettings s(settingsFile, QSettings::IniFormat);
        // Weekly, encrypted and relying on a remembered password, so each run needs the password
        // from the secret store.
        s.setValue(BackupKeys::autoWeekly, true);
        s.setValue(BackupKeys::encryptEnabled, true);
        s.setValue(BackupKeys::rememberPassword, true);
    }

    AutoBackupResult run(SecretStore &secrets)
    {
        AutoBackupSetup setup;
        setup.backend = backend.get();
        setup.settingsFile = settingsFile;
        setup.secrets = &secrets;
        // A fixed moment, so the run does not depend on the real clock.
        setup.now = QDateTime(QDate(2026, 5, 4), QTime(9, 0));
        setup.env = env;
        return await(runAutoBackupIfDue(std::move(setup)));
    }

    QString userFolder() const { return backupFolderForUser(defaultBackupFolderPath(env), u"ana@example.pt"_s); }
};

TEST(BackupPasswordKeychain, TheWeeklyBackupReadsTheRememberedPasswordFromTheSecureStore)
{
    // Fails instead of skipping when the wrapper script did not set this variable.
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("LUMEDRA_TEST_KEYRING")) << "run through with-keyring.sh";
    KeychainSecretStore secrets(u"LumedraTest"_s);
    // Clears any password left by an earlier run, so the first run finds none.
    await(secrets.remove(BackupKeys::savedPassword));
    EXPECT_FALSE(await(secrets.read(BackupKeys::savedPassword)));

    EncryptedWeekly weekly;
    EXPECT_EQ(weekly.run(secrets).outcome, AutoBackupOutcome::noPassword);

    await(secrets.write(BackupKeys::savedPassword, u"palavra do cofre"_s));
    // Another store object, as at the next start of the program.
    const AutoBackupResult written = weekly.run(*std::make_unique<KeychainSecretStore>(u"LumedraTest"_s));
    ASSERT_EQ(written.outcome, AutoBackupOutcome::written) << written.error.toStdString();
    QFile file(written.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Decrypting with the stored password shows the backup was encrypted with it.
    const EnvelopeResult plain = decryptJsonEnvelopeToPlaintext(file.readAll(), u"palavra do cofre"_s);
    ASSERT_TRUE(plain.ok()) << plain.error.toStdString();
    EXPECT_TRUE(plain.bytes.contains("\"nome\": \"Café\""));

    await(secrets.remove(BackupKeys::savedPassword));
    EXPECT_FALSE(await(secrets.read(BackupKeys::savedPassword)));
    // Removing a password that is absent completes without throwing.
    await(secrets.remove(BackupKeys::savedPassword)); // forgetting nothing is not an error
}

TEST(BackupPasswordKeychain, WithoutASecureStoreTheEncryptedBackupIsSkipped)
{
    // Points the D-Bus session at a socket that does not exist, before the store is made, so the
    // keyring cannot be reached.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/lumedra-test-bus");
    KeychainSecretStore secrets(u"LumedraTest"_s);
    EncryptedWeekly weekly;
    const AutoBackupResult r = weekly.run(secrets);
    EXPECT_EQ(r.outcome, AutoBackupOutcome::noSecureStore);
    EXPECT_FALSE(r.error.isEmpty());
    // No file of any kind is written in the user's backup folder, so the backup is not saved
    // unencrypted instead.
    EXPECT_TRUE(listBackupFiles(weekly.userFolder()).isEmpty()) << "never written without encryption";
}

} // namespace
} // namespace lumedra::test
