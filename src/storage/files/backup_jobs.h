// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"
#include "core/files/backup_payload.h"
#include "core/files/backup_reader.h"
#include "core/files/backup_restore_plan.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace lumedra {

/// A backup file to build and write.
struct BackupWriteRequest {
    BackupPayloadInput payload;
    QString path;
    std::optional<QString> password;  ///< encrypt with it when given
    bool skipWhenNoClients = false;   ///< an incremental backup with nothing in it writes nothing
};

struct BackupWriteResult {
    int clientes = 0;     ///< client rows in the payload
    bool written = false;
    qint64 bytes = 0;
    QString error;

    bool ok() const { return error.isEmpty(); }
};

/**
 * Builds the payload, serialises it, encrypts it when a password is given and writes it through
 * QSaveFile, readable by the owner alone; all of it on a worker thread, so the caller's window
 * stays responsive. A failure leaves any earlier file of that name as it was.
 */
QCoro::Task<BackupWriteResult> writeBackupInBackground(BackupWriteRequest request);

/// Backup files above this size are refused before they are read.
inline constexpr qint64 kMaxBackupFileBytes = 512LL * 1024 * 1024;

/// A backup file read and parsed (not yet decrypted).
struct OpenedBackupFile {
    QString path;         ///< canonical
    Json root;            ///< the backup, or the envelope of a protected one
    bool isProtected = false;
    QString error;

    bool ok() const { return error.isEmpty(); }
};

/**
 * Reads and parses the backup at @p path on a worker thread. The path is resolved to its
 * canonical form and must name a regular file of at most kMaxBackupFileBytes: "Ficheiro não
 * encontrado." otherwise; text that is not a JSON object (truncated, not JSON): "Formato inválido
 * de backup.".
 */
QCoro::Task<OpenedBackupFile> openBackupInBackground(QString path, AppLang lang);

/**
 * The contents of an opened file, decrypting a protected one with @p password on a worker
 * thread ("Password em falta." without one). Errors as readBackup.
 */
QCoro::Task<BackupContentsResult> readBackupInBackground(OpenedBackupFile file, std::optional<QString> password,
                                                         AppLang lang);

/// planRestore on a worker thread: a large backup's rows are sorted out away from the window.
QCoro::Task<RestorePlan> planRestoreInBackground(BackupContents contents, QString ownerId, QList<int> selectedYears);

} // namespace lumedra
