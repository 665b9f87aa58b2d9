// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/files/backup_rows.h"

#include "core/files/backup_payload.h"
#include "storage/client_rows.h"
#include "storage/files/paged_select.h"

#include <set>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

QCoro::Task<BackupRows> selectBackupRows(Backend &backend, std::optional<QDateTime> since)
{
    BackupRows out;
    const QString uid = backend.currentUserId();
    // With no signed-in user, the result is an empty client array and an empty table object, not
    // an exception.
    if (uid.isEmpty())
        co_return out;
    out.clientes = co_await selectClientRows(backend, since);

    // Ids of the clients already selected; year rows whose client is missing from this set are
    // gathered below.
    std::set<std::string> present;
    for (const Json &row : out.clientes)
        present.insert(toStd(jsonToText(jsonMember(row, "id"))));
    std::set<std::string> wanted;
    for (const QString &table : backupYearTables()) {
        const std::optional<QString> sinceText = since ? std::optional(backupTimeText(*since)) : std::nullopt;
        // selectInPages calls this once per page, so the owner filter and the since filter are
        // applied to every page. Paging by (cliente_id, ano) relies on that pair being unique
        // within each per-year table.
        std::function<TableQuery()> base = [&backend, table, uid, sinceText] {
            TableQuery read = backend.from(table).select(u"*"_s).eq(u"owner_id"_s, toStd(uid));
            if (sinceText)
                read.gte(u"updated_at"_s, toStd(*sinceText));
            return read;
        };
        Json rows = co_await selectInPages(std::move(base), u"cliente_id"_s, u"ano"_s);
        for (const Json &row : rows) {
            // Ids are compared as std::string text, the same form the present set uses.
            const std::string id = toStd(jsonToText(jsonMember(row, "cliente_id")));
            if (!present.contains(id))
                wanted.insert(id);
        }
        out.yearRows[toStd(table)] = std::move(rows);
    }
    // For a full backup, every client is already present, so wanted stays empty and no second
    // client read is made.
    if (!wanted.empty()) {
        // Clients unchanged themselves whose years changed: the backup needs them too.
        const Json all = co_await selectClientRows(backend);
        // Clients added here come after the changed clients, so out.clientes is the changed
        // clients in query order, followed by these clients.
        for (const Json &row : all) {
            if (wanted.contains(toStd(jsonToText(jsonMember(row, "id")))))
                out.clientes.push_back(row);
        }
    }
    co_return out;
}

} // namespace lumedra
