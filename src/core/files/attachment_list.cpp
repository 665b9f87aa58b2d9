// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/files/attachment_list.h"

#include "core/common/iso8601.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

QString two(int n)
{
    // Pads to two digits: 7 gives "07" and 12 stays "12".
    return QString::number(n).rightJustified(2, u'0');
}

/// The whole file, or nothing when it cannot be read.
std::optional<QByteArray> readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

} // namespace

QList<AttachmentFile> listAttachmentFiles(const QString &folder)
{
    QList<AttachmentFile> out;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return out;
    const QString base = dir.absolutePath();
    // Hidden files are listed, links are skipped, and subfolders at every depth are walked.
    QDirIterator it(base, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // Names starting with "~$" are lock files that sit beside an open document, so they are
        // left out.
        if (info.fileName().startsWith(u"~$"_s))
            continue;
        AttachmentFile f;
        f.path = info.absoluteFilePath();
        f.name = info.fileName();
        f.modified = info.lastModified();
        f.size = info.size();
        // The path below base with its leading "/" dropped: base "C:/a" and file "C:/a/x/y.pdf"
        // give "x/y.pdf" and then "x\y.pdf". A file directly inside gives just its name, which
        // inSubfolder reads as not in a subfolder.
        QString rel = f.path.startsWith(base + u'/') ? f.path.mid(base.size() + 1) : f.name;
        rel.replace(u'/', u'\\');
        f.relativePath = rel;
        out.append(std::move(f));
    }
    // Newest first, and equal times fall back to the relative path in ascending order, so the
    // order is fixed.
    std::stable_sort(out.begin(), out.end(), [](const AttachmentFile &a, const AttachmentFile &b) {
        if (a.modified != b.modified)
            return a.modified > b.modified;
        return a.relativePath < b.relativePath;
    });
    return out;
}

QList<AttachmentFile> joinFiledDocuments(QList<AttachmentFile> files, const Json &rows)
{
    if (!rows.is_array())
        return files;
    QList<AttachmentFile> missing;
    for (const Json &row : rows) {
        if (!row.is_object())
            continue;
        // A missing id or size reads as -1. A size of -1 equals no file's size, so such a row
        // always becomes a missing entry.
        const qint64 id = qint64(jsonToDouble(jsonMember(row, "id"), -1));
        const qint64 size = qint64(jsonToDouble(jsonMember(row, "size"), -1));
        const QByteArray b64 = toStd(jsonToText(jsonMember(row, "bytes_base64"))).c_str();
        // Sizes first: only a file of the same length is read and compared.
        const auto sameDocument = [&](const AttachmentFile &f) {
            if (f.missing || f.size != size)
                return false;
            const auto bytes = readAll(f.path);
            return bytes && bytes->toBase64() == b64;
        };
        // find_if takes the first matching file, so several rows with the same bytes all land in
        // that one entry's rowIds.
        const auto match = std::find_if(files.begin(), files.end(), sameDocument);
        if (match != files.end()) {
            match->rowIds.append(id);
            continue;
        }
        AttachmentFile gone;
        gone.name = jsonToText(jsonMember(row, "title"));
        gone.relativePath = gone.name;
        // An absent size (-1) shows as 0.
        gone.size = std::max<qint64>(size, 0);
        // An absent or unparsable created_at leaves modified invalid.
        if (const auto t = parseIsoDateTime(jsonToText(jsonMember(row, "created_at"))))
            gone.modified = *t;
        gone.missing = true;
        gone.rowIds.append(id);
        missing.append(std::move(gone));
    }
    // Missing entries follow every file, in row order, and are not re-sorted by time.
    files.append(missing);
    return files;
}

AttachmentKind attachmentKind(const QString &fileName)
{
    // Lower-cased first, so "Report.PDF" matches ".pdf".
    const QString n = fileName.toLower();
    const auto endsWithAny = [&n](std::initializer_list<const char16_t *> endings) {
        return std::any_of(endings.begin(), endings.end(), [&n](const char16_t *e) { return n.endsWith(QStringView(e)); });
    };
    if (n.endsWith(u".pdf"_s))
        return AttachmentKind::pdf;
    if (endsWithAny({u".xlsx", u".xls", u".csv"}))
        return AttachmentKind::table;
    if (endsWithAny({u".png", u".jpg", u".jpeg", u".webp"}))
        return AttachmentKind::image;
    if (endsWithAny({u".txt", u".md"}))
        return AttachmentKind::text;
    return AttachmentKind::other;
}

QString formatAttachmentDate(const QDateTime &t)
{
    const QDateTime l = t.toLocalTime();
    // Local time, with the year padded to four digits: day 5, month 3, hour 9 and minute 7 come
    // out as "05/03/", the year, then " 09:07".
    return two(l.date().day()) + u'/' + two(l.date().month()) + u'/'
           + QString::number(l.date().year()).rightJustified(4, u'0') + u' ' + two(l.time().hour()) + u':'
           + two(l.time().minute());
}

QString formatAttachmentSize(qint64 bytes)
{
    // Below 1024 the count is in whole bytes. 1536 gives "1.5 KB", 3 * 1024 * 1024 gives "3.0 MB",
    // and from 1024 MB on the size is in GB with two decimals.
    if (bytes < 1024)
        return QString::number(bytes) + u" B"_s;
    double v = double(bytes) / 1024.0;
    if (v < 1024)
        return QString::number(v, 'f', 1) + u" KB"_s;
    v /= 1024.0;
    if (v < 1024)
        return QString::number(v, 'f', 1) + u" MB"_s;
    return QString::number(v / 1024.0, 'f', 2) + u" GB"_s;
}

QString attachmentSubtitle(const AttachmentFile &file, AppLang lang)
{
    QString out = formatAttachmentDate(file.modified) + u" • "_s + formatAttachmentSize(file.size);
    // A missing entry returns here, so its relative path is never appended.
    if (file.missing)
        return out + u" • "_s + _t(lang, u"em falta no disco"_s, u"missing on disk"_s);
    if (file.inSubfolder())
        out += u" • "_s + file.relativePath;
    return out;
}

} // namespace lumedra
