// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/files/backup_restore.h"

#include <QCoro/QCoroTimer>

#include <chrono>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// Tables are written in the order the plan lists them, in batches of step rows. Each batch's
// client ids are gathered before its request so that a failure can report them. Clientes rows are
// keyed by "id"; rows of every other table are keyed by "cliente_id".
QCoro::Task<RestoreReport> restoreBackupRows(Backend &backend, RestorePlan plan, RestoreProgress progress,
                                             int batchRows)
{
    RestoreReport report;
    // A batch size of zero or less becomes one row per request.
    const int step = std::max(1, batchRows);
    // Distinct (cliente_id, ano) pairs across every non-client table. For example, a row for
    // client A, year 2023 in two different tables counts as one year.
    std::set<std::pair<QString, int>> years;
    int done = 0;
    // Progress starts at (0, total) before any request, so a listener can size its bar.
    if (progress)
        progress(0, plan.rows);
    for (const RestoreTable &table : plan.tables) {
        const bool isClientes = table.table == u"clientes"_s;
        const auto count = int(table.rows.size());
        // For example, 120 rows with step 50 give the batches [0,50), [50,100) and [100,120).
        for (int from = 0; from < count; from += step) {
            const int to = std::min(count, from + step);
            Json batch = Json::array();
            QStringList ids;
            for (int i = from; i < to; ++i) {
                const Json &row = table.rows[std::size_t(i)];
                ids.append(jsonToText(jsonMember(row, isClientes ? "id" : "cliente_id")));
                batch.push_back(row);
            }
            try {
                co_await backend.from(table.table).upsert(std::move(batch), table.onConflict).execute();
            } catch (const std::exception &e) {
                report.error = QString::fromUtf8(e.what());
                report.failedTable = table.table;
                // failedIds holds only the distinct client ids of the failed batch; rows from
                // earlier batches are already counted in report.
                ids.removeDuplicates();
                report.failedIds = ids;
                co_return report;
            }
            // Counters change only after the upsert has succeeded, so the report never counts rows
            // from the failed batch.
            for (int i = from; i < to; ++i) {
                const Json &row = table.rows[std::size_t(i)];
                if (isClientes) {
                    ++report.clientes;
                    report.writtenClienteIds.append(jsonToText(jsonMember(row, "id")));
                } else {
                    years.insert({jsonToText(jsonMember(row, "cliente_id")), jsonToInt(jsonMember(row, "ano"), 0)});
                }
            }
            report.rows += to - from;
            report.years = int(years.size());
            done += to - from;
            if (progress)
                progress(done, plan.rows);
            // The embedded store answers without returning to the event loop; let the window
            // paint its progress between requests.
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        }
    }
    co_return report;
}

} // namespace lumedra
