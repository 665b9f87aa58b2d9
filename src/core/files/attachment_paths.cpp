// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/files/attachment_paths.h"

#include "core/files/atomic_write.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

QString AttachmentPaths::currentUserEmailLower(const AttachmentContext &ctx)
{
    return ctx.userEmail.trimmed().toLower();
}

QString AttachmentPaths::userTag(const AttachmentContext &ctx)
{
    const QString email = currentUserEmailLower(ctx);
    // With nobody signed in, every such session shares the "unknown_user" tag.
    return sanitizeForWindows(email.isEmpty() ? u"unknown_user"_s : email);
}

QString AttachmentPaths::sanitizeForWindows(const QString &text, int maxLen)
{
    return sanitizeFolderName(text, maxLen, u"item"_s);
}

QString AttachmentPaths::normalizeBackupBaseFolder(const QString &folder, const QString &tag)
{
    return lumedra::normalizeBackupBaseFolder(folder, tag);
}

PathResult AttachmentPaths::resolveUserAnexosRoot(const AttachmentContext &ctx)
{
    const QString tag = userTag(ctx);
    // The setting is trimmed, and a last segment equal to the tag is dropped. A base chosen as
    // ".../T" for tag T therefore gives ".../T/Anexos", not ".../T/T/Anexos".
    const QString base = normalizeBackupBaseFolder(ctx.backupFolderSetting.trimmed(), tag);
    if (!base.isEmpty() && QFileInfo(base).isDir()) {
        const QString root = QDir(base).filePath(tag + u"/Anexos"_s);
        // When the base folder is missing, or the Anexos folder cannot be created there, the code
        // falls through to the profile folder instead of failing.
        if (ensureFolder(root).isEmpty())
            return {QDir::toNativeSeparators(root), {}};
    }
    const QDir profile(profileFolder(ctx.env));
    const QString documents = profile.filePath(u"Documents"_s);
    // Documents inside the profile when it exists, otherwise the profile folder itself.
    const QDir parent = QFileInfo(documents).isDir() ? QDir(documents) : profile;
    const QString root = parent.filePath(u"Lumedra/Anexos/"_s + tag);
    if (const QString why = ensureFolder(root); !why.isEmpty())
        return {{}, why};
    return {QDir::toNativeSeparators(root), {}};
}

PathResult AttachmentPaths::resolveClientAnoDir(const AttachmentContext &ctx, int year, const QString &clientId,
                                                const QString &clientName, const QString &subfolder)
{
    const PathResult root = resolveUserAnexosRoot(ctx);
    if (!root.ok())
        return root;
    // Name and id are sanitised apart, so the "_" between them is always there. The year is
    // appended as its decimal text.
    QString folder = QDir(root.path).filePath(sanitizeForWindows(clientName) + u'_' + sanitizeForWindows(clientId)
                                              + u'/' + QString::number(year));
    // A blank subfolder adds nothing; otherwise its sanitised name is cut to 50 characters.
    if (!subfolder.trimmed().isEmpty())
        folder = QDir(folder).filePath(sanitizeForWindows(subfolder, 50));
    if (const QString why = ensureFolder(folder); !why.isEmpty())
        return {{}, why};
    return {QDir::toNativeSeparators(folder), {}};
}

} // namespace lumedra
