// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"
#include "core/common/json_read.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace lumedra {

/// A backup file opened as JSON: the root object and whether it is a password envelope.
struct BackupFileOpen {
    Json root;
    bool isProtected = false;
    QString error; ///< "Formato inválido de backup." when the text is not a JSON object

    bool ok() const { return error.isEmpty(); }
};

/// What a restore confirms and imports.
struct BackupContents {
    int schema = 0;
    QString exportedAt;           ///< as written; empty when absent
    QString mode;                 ///< "full" or "incremental" (legacy `incremental` flag honoured)
    QString since;                ///< empty when absent
    QList<int> years;
    Json clientes = Json::array(); ///< the rows; empty when the file has no list
    Json yearRows = Json::object(); ///< per-year table name → its rows (tables the file holds as lists)
    std::optional<Json> settings;  ///< only when it is an object
};

struct BackupContentsResult {
    BackupContents contents;
    QString error;

    bool ok() const { return error.isEmpty(); }
};

/// Parses a whole backup file; protected when its `enc` is 1 or "1".
BackupFileOpen openBackupFile(const QByteArray &fileText, AppLang lang);

/**
 * Decrypts a protected file (the complete text) with @p password and parses the plaintext, which
 * must again be an object. A decryption failure keeps its own text; a plaintext that is not an
 * object gives "Falha ao ler o backup desencriptado.".
 */
BackupFileOpen decryptBackupFile(const QByteArray &fileText, const QString &password, AppLang lang);

/// The same from the envelope already parsed by openBackupFile.
BackupFileOpen decryptBackupRoot(const Json &envelope, const QString &password, AppLang lang);

/// Reads the fields of a plain backup object (its rows are moved out); any schema but 1 is refused.
BackupContentsResult readBackupContents(Json root, AppLang lang);

/**
 * The whole read: open, decrypt when protected (nothing in @p password: "Password em falta."),
 * read the contents.
 */
BackupContentsResult readBackup(const QByteArray &fileText, const std::optional<QString> &password, AppLang lang);

} // namespace lumedra
