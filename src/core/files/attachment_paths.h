// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/files/folder_rules.h"

#include <QProcessEnvironment>
#include <QString>

namespace lumedra {

/// What the attachment folders depend on, read by the caller from the session and settings.
struct AttachmentContext {
    QString userEmail;            ///< the signed-in user's e-mail; empty when nobody is signed in
    QString backupFolderSetting;  ///< the stored `backup_folder`; empty when none was chosen
    QProcessEnvironment env;      ///< for the profile folder
};

/**
 * The per-client, per-year document folders below the user's base folder. Every folder on the
 * returned path exists afterwards. Paths use the system's separators.
 */
class AttachmentPaths
{
public:
    /// The e-mail trimmed and lower-cased.
    static QString currentUserEmailLower(const AttachmentContext &ctx);

    /// The user's folder tag: sanitizeForWindows of the e-mail, or of "unknown_user".
    static QString userTag(const AttachmentContext &ctx);

    /**
     * A safe folder name: forbidden characters and runs of white space become one "_", no "_" at
     * either end, at most @p maxLen characters, "item" when nothing is left. Case is kept.
     */
    static QString sanitizeForWindows(const QString &text, int maxLen = 80);

    /// The base folder without a trailing segment equal (ignoring case) to @p tag.
    static QString normalizeBackupBaseFolder(const QString &folder, const QString &tag);

    /**
     * The attachments root: {base}/{tag}/Anexos when a chosen base folder exists, otherwise
     * {profile}/Documents/Lumedra/Anexos/{tag} ({profile} itself when it has no Documents).
     */
    static PathResult resolveUserAnexosRoot(const AttachmentContext &ctx);

    /**
     * {root}/{name}_{id}/{year}, and inside it the sanitised @p subfolder (50 characters) when one
     * is given and not blank.
     */
    static PathResult resolveClientAnoDir(const AttachmentContext &ctx, int year, const QString &clientId,
                                          const QString &clientName, const QString &subfolder = {});
};

} // namespace lumedra
