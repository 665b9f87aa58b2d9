// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/client_rows.h"

#include "core/files/backup_payload.h"
#include "storage/files/paged_select.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

/// One of the reads: all of it, in pages by id, then in the order the read names.
QCoro::Task<Json> readClientes(Backend &backend, QString uid, ClientesBackupQuery q)
{
    std::function<TableQuery()> base = [&backend, uid, q] {
        TableQuery read = backend.from(u"clientes"_s).select(u"*"_s).eq(u"owner_id"_s, toStd(uid));
        if (!q.filterColumn.isEmpty())
            read.gte(q.filterColumn, toStd(q.sinceIso));
        return read;
    };
    Json rows = co_await selectInPages(std::move(base), u"id"_s);
    const std::string order = toStd(q.orderColumn);
    auto &list = rows.get_ref<Json::array_t &>();
    std::stable_sort(list.begin(), list.end(), [&order](const Json &a, const Json &b) {
        return jsonToText(jsonMember(a, order.c_str())) < jsonToText(jsonMember(b, order.c_str()));
    });
    co_return rows;
}

} // namespace

QCoro::Task<Json> selectClientRows(Backend &backend, std::optional<QDateTime> since)
{
    const QString uid = backend.currentUserId();
    if (uid.isEmpty())
        co_return Json::array();
    const QList<ClientesBackupQuery> queries = clientesBackupQueries(since);
    for (qsizetype i = 0; i + 1 < queries.size(); ++i) {
        try {
            co_return co_await readClientes(backend, uid, queries[i]);
        } catch (const std::exception &) {
            // Whatever the reason (a table without updated_at, a reply that is not rows), the
            // next read is tried; only the last one's failure reaches the caller.
        }
    }
    co_return co_await readClientes(backend, uid, queries.back());
}

} // namespace lumedra
