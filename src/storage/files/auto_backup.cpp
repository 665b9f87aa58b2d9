// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/files/auto_backup.h"

#include "core/files/atomic_write.h"
#include "core/files/backup_files.h"
#include "core/files/backup_payload.h"
#include "core/files/backup_settings.h"
#include "core/files/folder_rules.h"
#include "storage/files/backup_jobs.h"
#include "storage/files/backup_rows.h"
#include "storage/files/secret_store.h"

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

std::unique_ptr<QSettings> openLocalSettings(const QString &file)
{
    // An empty name opens the application's default settings; any other name opens that path as an
    // INI file.
    if (file.isEmpty())
        return std::make_unique<QSettings>();
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

namespace {

// Every early end uses this: the outcome, no file path and an optional error text.
AutoBackupResult ended(AutoBackupOutcome outcome, QString error = {})
{
    return {outcome, {}, std::move(error)};
}

} // namespace

QCoro::Task<AutoBackupResult> runAutoBackupIfDue(AutoBackupSetup setup)
{
    // Any std::exception thrown by the steps below becomes a failed outcome with its message
    // instead of leaving the task.
    try {
        Backend &backend = *setup.backend;
        // The checks run in order (signed in, weekly on, due, folder, password); the first one
        // that fails names the outcome and nothing is read or written.
        if (backend.currentUserId().isEmpty())
            co_return ended(AutoBackupOutcome::notSignedIn);
        const QString email = backend.currentUserEmail();
        const QString userFolderName = sanitizeEmailForWindowsName(email);
        const BackupSettings settings = readBackupSettings(*openLocalSettings(setup.settingsFile), userFolderName);
        if (!settings.autoWeekly)
            co_return ended(AutoBackupOutcome::off);
        const qint64 nowMs = setup.now.toMSecsSinceEpoch();
        // nowMs is compared with the last stored run; it is stored again only after a successful
        // write.
        if (!isAutoBackupDue(settings.lastAutoMs, nowMs))
            co_return ended(AutoBackupOutcome::notDue);
        const QString folder = backupFolderForUser(effectiveBaseFolder(settings, setup.env), userFolderName).trimmed();
        if (folder.isEmpty())
            co_return ended(AutoBackupOutcome::noFolder);

        std::optional<QString> password;
        if (settings.encryptEnabled) {
            // Encryption without a remembered password cannot run unattended, so the backup ends
            // as noPassword.
            if (!settings.rememberPassword)
                co_return ended(AutoBackupOutcome::noPassword);
            if (!setup.secrets)
                co_return ended(AutoBackupOutcome::noSecureStore);
            std::optional<QString> kept;
            try {
                kept = co_await setup.secrets->read(BackupKeys::savedPassword);
            } catch (const std::exception &e) {
                co_return ended(AutoBackupOutcome::noSecureStore, QString::fromUtf8(e.what()));
            }
            // A missing password or one of only whitespace counts as none; otherwise the trimmed
            // value is used.
            if (!kept || kept->trimmed().isEmpty())
                co_return ended(AutoBackupOutcome::noPassword);
            password = kept->trimmed();
        }

        // ensurePrivateFolder() answers an empty string on success and the reason otherwise.
        if (const QString why = ensurePrivateFolder(folder); !why.isEmpty())
            co_return ended(AutoBackupOutcome::failed, why);
        const auto path = fileInsideFolder(folder, autoBackupFileName(userFolderName, setup.now));
        if (!path)
            co_return ended(AutoBackupOutcome::failed, u"invalid file name"_s);

        // Rows are read only after every check has passed, so an early end asks the back end
        // nothing.
        BackupRows rows = co_await selectBackupRows(backend);
        BackupSettingsSnapshot snapshot;
        // The snapshot records the base folder, not the per-user folder the file goes into.
        snapshot.backupFolder = effectiveBaseFolder(settings, setup.env);
        snapshot.userEmail = email;
        snapshot.userFolder = userFolderName;
        snapshot.autoWeekly = settings.autoWeekly;
        snapshot.autoCleanup = settings.autoCleanup;
        snapshot.keepLastN = settings.keepLastN;
        snapshot.encryptEnabled = settings.encryptEnabled;
        snapshot.rememberPassword = settings.rememberPassword;

        BackupWriteRequest request;
        request.payload.rows = std::move(rows.clientes);
        request.payload.yearRows = std::move(rows.yearRows);
        request.payload.settings = snapshot.toAutoJson();
        request.payload.ownerEmail = email;
        request.payload.exportedAt = setup.now;
        request.path = *path;
        request.password = password;
        // The file is written away from this thread; a result that is not ok ends as failed with
        // its error text.
        const BackupWriteResult written = co_await writeBackupInBackground(std::move(request));
        if (!written.ok())
            co_return ended(AutoBackupOutcome::failed, written.error);

        {
            // The settings are reopened in their own scope, so the object is destroyed, and
            // QSettings writes its changes, before cleanup starts.
            const auto store = openLocalSettings(setup.settingsFile);
            store->setValue(BackupKeys::lastAutoMs, nowMs);
        }
        // Cleanup runs only after a successful write, over the files listed in the user's folder,
        // keeping keepLastN of them.
        if (settings.autoCleanup)
            cleanupBackupFiles(listBackupFiles(folder), settings.keepLastN);
        // Success carries the written file's path and no error.
        co_return AutoBackupResult{AutoBackupOutcome::written, *path, {}};
    } catch (const std::exception &e) {
        co_return ended(AutoBackupOutcome::failed, QString::fromUtf8(e.what()));
    }
}

} // namespace lumedra
