// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <optional>

namespace lumedra {

/**
 * Who an exported report is credited to: the signed-in user's e-mail (trimmed; empty when nobody
 * is signed in) and whether that is the configured owner address (compared ignoring case).
 */
struct ExportIdentity {
    QString email;
    bool isOwner = false;

    /// The identity of @p email against the configured @p ownerEmail.
    static ExportIdentity make(const QString &email, const QString &ownerEmail);

    /// "Autor: {e-mail}", or "Autor: (não autenticado)".
    QString authorLine() const;

    /// The e-mail as a file-name tag ("ana_at_x_pt"), or "autor_desconhecido".
    QString authorTag() const;
};

/**
 * The diagnosis export folder: {profile}/Documents/Lumedra/Diagnosticos when the profile holds a
 * Documents folder, else {profile}/Lumedra/Diagnosticos. The profile is USERPROFILE, else HOME,
 * else the current folder. Not created here.
 */
QString defaultExportDir(const QProcessEnvironment &env);

/// The file name a report is saved under: the product word becomes "relatorio" for non-owners.
QString reportFileName(const QString &name, const ExportIdentity &identity);

/**
 * Saves @p text as UTF-8 in @p folder (created) under reportFileName(@p name); anyone but the
 * owner gets the author line and a blank line first. The path, or nothing on any failure.
 */
std::optional<QString> saveTxtReport(const QString &name, const QString &text, const ExportIdentity &identity,
                                      const QString &folder);

/**
 * Saves the one-page PDF of @p text like saveTxtReport; its first line is the product banner for
 * the owner and the author line for anyone else.
 */
std::optional<QString> savePdfReport(const QString &name, const QString &text, const ExportIdentity &identity,
                                      const QString &folder);

} // namespace lumedra
