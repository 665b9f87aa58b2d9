// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/client_rows.h"

#include "core/common/iso8601.h"

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

QCoro::Task<Json> selectClientRows(Backend &backend, std::optional<QDateTime> since)
{
    const QString uid = backend.currentUserId();
    if (uid.isEmpty())
        co_return Json::array();
    const auto query = [&](const QString &column) {
        TableQuery q = backend.from(u"clientes"_s).select(u"*"_s).eq(u"owner_id"_s, toStd(uid));
        if (since)
            q.gte(column, toStd(toIsoString(since->toUTC())));
        return q.order(column, true, true).execute();
    };
    if (!since)
        co_return co_await query(u"created_at"_s);
    try {
        co_return co_await query(u"updated_at"_s);
    } catch (const BackendError &) {
        // Older tables have no updated_at; fall through to created_at.
    }
    co_return co_await query(u"created_at"_s);
}

} // namespace lumedra
