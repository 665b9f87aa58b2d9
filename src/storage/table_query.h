// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "storage/table_request.h"

#include <QCoro/QCoroTask>

#include <utility>

namespace lumedra {

class Backend;

/**
 * The query builder of Backend::from(), after the hosted client's own:
 *
 *     co_await backend.from(u"pessoal_por_ano"_s).select(u"data"_s)
 *                     .eq(u"owner_id"_s, uid).eq(u"ano"_s, 2026).maybeSingle();
 *     co_await backend.from(u"clientes"_s).upsert(row, clientesConflictTarget).execute();
 *     co_await backend.from(u"clientes"_s).remove().eq(u"id"_s, id).eq(u"owner_id"_s, uid).execute();
 *
 * Each call returns the builder; execute() and maybeSingle() take the collected request along
 * (a temporary builder hands it over, a named one is copied), so the builder may be a temporary.
 * Rows are lumedra::Json objects.
 */
class TableQuery
{
public:
    TableQuery(Backend &backend, QString table);

    /// Reads these columns ("*" or empty: all). After a write: return the written rows.
    TableQuery &select(const QString &columns = QStringLiteral("*")) &;
    TableQuery &&select(const QString &columns = QStringLiteral("*")) && { return std::move(select(columns)); }
    /// Inserts a row object or an array of rows.
    TableQuery &insert(Json rows) &;
    TableQuery &&insert(Json rows) && { return std::move(insert(std::move(rows))); }
    /// Inserts, or on a clash of @p onConflict (comma-separated columns; empty: the primary
    /// key) merges the given columns into the existing row.
    TableQuery &upsert(Json rows, const QString &onConflict = {}) &;
    TableQuery &&upsert(Json rows, const QString &onConflict = {}) && { return std::move(upsert(std::move(rows), onConflict)); }
    /// The same with rows the caller keeps (to send them again, say), shared instead of copied.
    TableQuery &upsert(std::shared_ptr<const Json> rows, const QString &onConflict = {}) &;
    TableQuery &&upsert(std::shared_ptr<const Json> rows, const QString &onConflict = {}) &&
    {
        return std::move(upsert(std::move(rows), onConflict));
    }
    /// Sets these columns on the rows the filters select.
    TableQuery &update(Json values) &;
    TableQuery &&update(Json values) && { return std::move(update(std::move(values))); }
    /// Deletes the rows the filters select.
    TableQuery &remove() &;
    TableQuery &&remove() && { return std::move(remove()); }

    TableQuery &eq(const QString &column, Json value) &;
    TableQuery &&eq(const QString &column, Json value) && { return std::move(eq(column, std::move(value))); }
    TableQuery &gte(const QString &column, Json value) &;
    TableQuery &&gte(const QString &column, Json value) && { return std::move(gte(column, std::move(value))); }
    TableQuery &order(const QString &column, bool ascending = true, bool nullsLast = true) &;
    TableQuery &&order(const QString &column, bool ascending = true, bool nullsLast = true) && { return std::move(order(column, ascending, nullsLast)); }
    TableQuery &limit(int count) &;
    TableQuery &&limit(int count) && { return std::move(limit(count)); }

    /// Runs the request. A select answers the array of rows; a write the written rows when a
    /// select() was chained, otherwise an empty array. Throws BackendError.
    QCoro::Task<Json> execute() const &;
    /// The same on a temporary builder, whose request (and rows) move instead of being copied.
    QCoro::Task<Json> execute() &&;
    /// Runs a select expecting at most one row: null for none, the row object for one; more
    /// than one row throws BackendError (406, "PGRST116").
    QCoro::Task<Json> maybeSingle() const &;
    QCoro::Task<Json> maybeSingle() &&;
    /// Runs a select and hands each row to @p sink as it comes, instead of answering them all
    /// at once: for reads too large to hold whole. @p sink must not call the back end.
    QCoro::Task<> forEach(std::function<void(Json &&row)> sink) const &;
    QCoro::Task<> forEach(std::function<void(Json &&row)> sink) &&;

    const TableRequest &request() const { return m_request; }

private:
    Backend *m_backend;
    TableRequest m_request;
};

} // namespace lumedra
