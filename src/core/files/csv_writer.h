// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/files/folder_rules.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QVariant>

namespace lumedra {

/// Every character other than an ASCII letter, a digit, "_" or "-" becomes "_" (no collapsing).
QString safeBaseName(const QString &name);

/**
 * One CSV cell: an invalid/null QVariant is empty, anything else its text; quotes are doubled,
 * and a cell holding ";", ",", LF or a quote is enclosed in quotes.
 */
QString csvEscape(const QVariant &cell);

/// The CSV text: ";" between cells, LF after every line (the last included).
QByteArray csvText(const QStringList &header, const QList<QVariantList> &rows);

/// "{safe base}_{local time, ':' as '-'}": the name of a CSV file without its ".csv".
QString csvFileStem(const QString &baseName, const QDateTime &now);

/**
 * Writes "{safe base}_{local time, ':' as '-'}.csv" into @p folder (UTF-8, no byte-order mark),
 * replacing a file of that name. Numbers reach here already formatted by the caller.
 */
PathResult writeCsv(const QString &baseName, const QStringList &header, const QList<QVariantList> &rows,
                     const QString &folder, const QDateTime &now);

} // namespace lumedra
