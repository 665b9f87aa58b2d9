// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/simulators/sim_csv.h"

#include "core/files/csv_writer.h"
#include "core/files/exclusive_file.h"

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Converts every line after the first into a row of QVariant cells, each holding that cell's
// QString. The loop starts at index 1 so the header line is skipped. An empty table, or one with
// only a header, gives no rows.
QList<QVariantList> bodyRows(const std::vector<QStringList> &lines)
{
    QList<QVariantList> rows;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        QVariantList cells;
        for (const QString &cell : lines[i])
            cells.append(cell);
        rows.append(cells);
    }
    return rows;
}

QStringList header(const std::vector<QStringList> &lines)
{
    // An empty table yields an empty header instead of calling front() on an empty vector.
    return lines.empty() ? QStringList() : lines.front();
}

} // namespace

QByteArray simCsvBytes(const std::vector<QStringList> &lines)
{
    return csvText(header(lines), bodyRows(lines));
}

PathResult writeSimCsv(const QString &baseName, const std::vector<QStringList> &lines, const QString &folder,
                       const QDateTime &now)
{
    return writeCsv(baseName, header(lines), bodyRows(lines), folder, now);
}

PathResult writeSimCsvForPrint(const QString &baseName, const std::vector<QStringList> &lines,
                               const QString &folder, const QDateTime &now)
{
    // Takes a different path from writeSimCsv: the same bytes simCsvBytes builds go through
    // writeNewPrivateFile, under the stem csvFileStem makes from the base name and the time.
    return writeNewPrivateFile(folder, csvFileStem(baseName, now), u".csv"_s, simCsvBytes(lines));
}

} // namespace lumedra
