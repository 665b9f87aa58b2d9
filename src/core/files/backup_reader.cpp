// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/files/backup_reader.h"

#include "core/files/backup_envelope.h"
#include "core/files/backup_payload.h"

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// Only parses the text. A protected root is returned still encrypted, with `isProtected` set, for
// decryptBackupRoot to open.
BackupFileOpen openBackupFile(const QByteArray &fileText, AppLang lang)
{
    BackupFileOpen out;
    auto root = parseJson(fileText);
    if (!root || !root->is_object()) {
        out.error = _t(lang, u"Formato inválido de backup."_s, u"Invalid backup format."_s);
        return out;
    }
    out.isProtected = isBackupEnvelope(*root);
    out.root = std::move(*root);
    return out;
}

namespace {

// This is the common tail of both decrypt routes. A decryption error passes through with its own
// text, and the plaintext must parse to an object.
BackupFileOpen parseDecrypted(const EnvelopeResult &plain, AppLang lang)
{
    BackupFileOpen out;
    if (!plain.ok()) {
        out.error = plain.error;
        return out;
    }
    auto root = parseJson(plain.bytes);
    if (!root || !root->is_object()) {
        out.error = _t(lang, u"Falha ao ler o backup desencriptado."_s, u"Failed to read decrypted backup."_s);
        return out;
    }
    out.root = std::move(*root);
    return out;
}

} // namespace

BackupFileOpen decryptBackupFile(const QByteArray &fileText, const QString &password, AppLang lang)
{
    return parseDecrypted(decryptJsonEnvelopeToPlaintext(fileText, password), lang);
}

BackupFileOpen decryptBackupRoot(const Json &envelope, const QString &password, AppLang lang)
{
    // readBackup uses this route so the file text is not parsed a second time.
    return parseDecrypted(decryptJsonEnvelope(envelope, password), lang);
}

BackupContentsResult readBackupContents(Json root, AppLang lang)
{
    BackupContentsResult out;
    BackupContents &c = out.contents;
    bool ok = false;
    // The schema is read through its text form, so 1 and "1" both pass. An unreadable value
    // becomes 0 and is refused with "schema=0" in the message.
    c.schema = jsonToText(jsonMember(root, "schema")).toInt(&ok);
    if (!ok)
        c.schema = 0;
    if (c.schema != 1) {
        const QString n = QString::number(c.schema);
        out.error = _t(lang, u"Backup incompatível (schema="_s + n + u")."_s,
                       u"Incompatible backup (schema="_s + n + u")."_s);
        return out;
    }
    c.exportedAt = jsonToText(jsonMember(root, "exported_at"));
    const Json &mode = jsonMember(root, "mode");
    // Any non-null `mode` is taken as text. Without it, only the boolean true in the legacy
    // `incremental` flag gives "incremental"; the string "true" gives "full".
    if (!mode.is_null()) {
        c.mode = jsonToText(mode);
    } else {
        const Json &incremental = jsonMember(root, "incremental");
        c.mode = incremental.is_boolean() && incremental.get<bool>() ? u"incremental"_s : u"full"_s;
    }
    c.since = jsonToText(jsonMember(root, "since"));
    const Json &years = jsonMember(root, "years");
    if (years.is_array()) {
        for (const Json &y : years) {
            // Years that do not read as integers are skipped. Order and duplicates are kept as
            // written.
            if (const auto year = backupYearOf(y))
                c.years.append(*year);
        }
    }
    // `root` is taken by value, so the client rows are moved out rather than copied.
    if (Json &clientes = root["clientes"]; clientes.is_array())
        c.clientes = std::move(clientes);
    for (const QString &table : backupYearTables()) {
        const std::string key = toStd(table);
        // The presence check comes first so an absent table is not inserted into `root` by
        // operator[].
        if (!root.contains(key))
            continue;
        if (Json &rows = root[key]; rows.is_array())
            c.yearRows[key] = std::move(rows);
    }
    const Json &settings = jsonMember(root, "settings");
    // Settings are copied only when they are an object. Otherwise they stay nullopt.
    if (settings.is_object())
        c.settings = settings;
    return out;
}

BackupContentsResult readBackup(const QByteArray &fileText, const std::optional<QString> &password, AppLang lang)
{
    BackupFileOpen file = openBackupFile(fileText, lang);
    // An empty password is refused the same way as a missing one. A plain file ignores the
    // password.
    if (file.ok() && file.isProtected) {
        if (!password || password->isEmpty())
            return {{}, _t(lang, u"Password em falta."_s, u"Missing password."_s)};
        file = decryptBackupRoot(file.root, *password, lang);
    }
    // This covers both a failed open and a failed decryption.
    if (!file.ok())
        return {{}, file.error};
    return readBackupContents(std::move(file.root), lang);
}

} // namespace lumedra
