// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/files/csv_writer.h"

#include "core/common/iso8601.h"
#include "core/files/atomic_write.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// Works on one UTF-16 unit at a time, so the result always has the input's length. Letters outside
// ASCII are replaced as well: "Relatório final" becomes "Relat_rio_final", and a surrogate pair
// becomes two underscores.
QString safeBaseName(const QString &name)
{
    QString out = name;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        const bool keep = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
            || u == u'_' || u == u'-';
        if (!keep)
            c = u'_';
    }
    return out;
}

QString csvEscape(const QVariant &cell)
{
    // An invalid QVariant and a null one both give an empty cell. Such a cell is never quoted, so
    // it shows only as nothing between two separators.
    if (!cell.isValid() || cell.isNull())
        return {};
    QString text = cell.toString();
    // The quotes are doubled before the check below, so a cell with a quote in it is still
    // enclosed. For example, a"b becomes a""b and then "a""b".
    text.replace(u'"', u"\"\""_s);
    // A comma also forces quoting even though cells are split on ";". A reader that splits on
    // commas then keeps the cell whole.
    if (text.contains(u';') || text.contains(u',') || text.contains(u'\n') || text.contains(u'"'))
        return u'"' + text + u'"';
    return text;
}

QByteArray csvText(const QStringList &header, const QList<QVariantList> &rows)
{
    QString out;
    const auto appendLine = [&out](const QVariantList &cells) {
        QStringList escaped;
        escaped.reserve(cells.size());
        for (const QVariant &c : cells)
            escaped.append(csvEscape(c));
        out += escaped.join(u';') + u'\n';
    };
    // The header strings are wrapped as QVariants so that they go through the same escaping as the
    // data rows.
    QVariantList headerCells;
    for (const QString &h : header)
        headerCells.append(h);
    appendLine(headerCells);
    for (const QVariantList &row : rows)
        appendLine(row);
    // Converted to UTF-8 with no byte-order mark in front.
    return out.toUtf8();
}

QString csvFileStem(const QString &baseName, const QDateTime &now)
{
    // The time is made local before formatting. ':' is forbidden in Windows file names, so it
    // becomes '-'.
    QString stamp = toIsoString(now.toLocalTime());
    stamp.replace(u':', u'-');
    return safeBaseName(baseName) + u'_' + stamp;
}

PathResult writeCsv(const QString &baseName, const QStringList &header, const QList<QVariantList> &rows,
                     const QString &folder, const QDateTime &now)
{
    // Creates the folder first. An empty reason means success, and any reason is passed to the
    // caller unchanged.
    if (const QString why = ensureFolder(folder); !why.isEmpty())
        return {{}, why};
    // The name depends only on the base name and the time. Two calls with the same stamp target
    // one path, and the later write replaces the earlier file.
    const QString path = QDir(folder).filePath(csvFileStem(baseName, now) + u".csv"_s);
    if (const QString why = writeFileAtomically(path, csvText(header, rows)); !why.isEmpty())
        return {{}, why};
    return {QDir::toNativeSeparators(path), {}};
}

} // namespace lumedra
