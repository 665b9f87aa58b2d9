// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/files/folder_rules.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>

#include <vector>

namespace lumedra {

/// The bytes of a simulator's CSV table whose first line is the header (";", LF, UTF-8).
QByteArray simCsvBytes(const std::vector<QStringList> &lines);

/// Exports the table as "{safe base}_{time}.csv" into @p folder, replacing a file of that name.
PathResult writeSimCsv(const QString &baseName, const std::vector<QStringList> &lines, const QString &folder,
                       const QDateTime &now);

/// Writes the table for printing into a shared folder (the temporary one) as a new file only the
/// user can read; a taken name gets a "-2", "-3"… suffix.
PathResult writeSimCsvForPrint(const QString &baseName, const std::vector<QStringList> &lines,
                               const QString &folder, const QDateTime &now);

} // namespace lumedra
