// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/client_rows.h"

#include "core/files/backup_payload.h"

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

QCoro::Task<Json> selectClientRows(Backend &backend, std::optional<QDateTime> since)
{
    const QString uid = backend.currentUserId();
    if (uid.isEmpty())
        co_return Json::array();
    const QList<ClientesBackupQuery> queries = clientesBackupQueries(since);
    for (qsizetype i = 0; i < queries.size(); ++i) {
        const ClientesBackupQuery &q = queries[i];
        TableQuery read = backend.from(u"clientes"_s).select(u"*"_s).eq(u"owner_id"_s, toStd(uid));
        if (!q.filterColumn.isEmpty())
            read.gte(q.filterColumn, toStd(q.sinceIso));
        read.order(q.orderColumn, true, true);
        if (i + 1 == queries.size())
            co_return co_await read.execute();
        try {
            co_return co_await read.execute();
        } catch (const std::exception &) {
            // Whatever the reason (a table without updated_at, a reply that is not rows), the
            // next read is tried; only the last one's failure reaches the caller.
        }
    }
    co_return Json::array();
}

} // namespace lumedra
