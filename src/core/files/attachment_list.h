// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"
#include "core/common/json_read.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace lumedra {

/// The look of an attachment's icon, by the file name's ending.
enum class AttachmentKind { pdf, table, image, text, other };

/// One entry of the attachments list: a file of the folder, or a filed document whose file is gone.
struct AttachmentFile {
    QString path;          ///< absolute; for a missing one, where it was expected (may be empty)
    QString name;          ///< the last path segment, or the filed document's title
    QDateTime modified;
    qint64 size = 0;
    QString relativePath;  ///< below the client/year folder, with "\" between segments
    bool missing = false;  ///< filed in `cliente_anexos` but not on disk
    QList<qint64> rowIds;  ///< the `cliente_anexos` rows that record this file

    bool inSubfolder() const { return relativePath != name; }
};

/// The attachment actions, in menu order.
enum class AttachmentAction { open, print, showInFolder, remove };

/**
 * The files below @p folder (all depths, links not followed), lock files ("~$…") left out,
 * newest first. Nothing when the folder does not exist.
 */
QList<AttachmentFile> listAttachmentFiles(const QString &folder);

/**
 * Joins the `cliente_anexos` rows of the client and year to @p files: a row whose document has
 * the same bytes as a file is recorded on that file; a row whose document matches no file is
 * appended as a missing entry (named by its title). Rows need `id`, `title`, `size`,
 * `bytes_base64` and `created_at`.
 */
QList<AttachmentFile> joinFiledDocuments(QList<AttachmentFile> files, const Json &rows);

AttachmentKind attachmentKind(const QString &fileName);

/// dd/MM/yyyy HH:mm in local time.
QString formatAttachmentDate(const QDateTime &t);

/// "812 B", "1.5 KB", "3.2 MB", "1.25 GB".
QString formatAttachmentSize(qint64 bytes);

/// The second line of an entry: date • size, and • the relative path for a file in a subfolder.
QString attachmentSubtitle(const AttachmentFile &file, AppLang lang);

} // namespace lumedra
