// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/json_read.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace lumedra {

/// One filter of a table request. Values are scalars (text, number, bool).
struct TableFilter {
    enum class Op { Eq, Gte };
    QString column;
    Op op = Op::Eq;
    Json value;
};

/// One ordering term.
struct TableOrder {
    QString column;
    bool ascending = true;
    bool nullsLast = true;
};

/**
 * A table request as the query builder (TableQuery) collects it; each back end turns it into
 * its own form (REST query, bound SQL). Plain data, copied into every coroutine that runs it.
 */
struct TableRequest {
    enum class Kind { Select, Insert, Upsert, Update, Delete };

    QString table;
    Kind kind = Kind::Select;
    QString columns;            ///< select list ("data, updated_at"); empty or "*" for all
    bool returning = false;     ///< writes: return the written rows (a select() was chained)
    QList<TableFilter> filters;
    QList<TableOrder> order;
    std::optional<int> limit;
    Json payload;               ///< insert/upsert: a row object or an array of them; update: the values
    /// The payload when the caller keeps it for later (read instead of payload when set).
    std::shared_ptr<const Json> sharedPayload;
    QString onConflict;         ///< upsert: comma-separated conflict columns; empty: the primary key
    /// Select: when set, a back end may hand the rows over here one at a time as it reads
    /// them, and then answers an empty array, so a large answer never sits in memory whole.
    /// Called on the caller's thread; it must not call the back end.
    std::function<void(Json &&row)> eachRow;

    const Json &rows() const { return sharedPayload ? *sharedPayload : payload; }
};

} // namespace lumedra
