// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/table_query.h"

#include "storage/backend.h"

#include <utility>

namespace lumedra {

TableQuery::TableQuery(Backend &backend, QString table)
    : m_backend(&backend)
{
    m_request.table = std::move(table);
}

TableQuery &TableQuery::select(const QString &columns) &
{
    m_request.columns = columns;
    // Also marks writes as returning, so a chained insert, upsert, update or delete answers its
    // written rows; calling it before or after the write setter gives the same request.
    m_request.returning = true;
    return *this;
}

TableQuery &TableQuery::insert(Json rows) &
{
    // Each write setter replaces only kind and payload; filters, order and limit already collected
    // stay, and the last setter called wins.
    m_request.kind = TableRequest::Kind::Insert;
    m_request.payload = std::move(rows);
    return *this;
}

TableQuery &TableQuery::upsert(Json rows, const QString &onConflict) &
{
    m_request.kind = TableRequest::Kind::Upsert;
    m_request.payload = std::move(rows);
    m_request.onConflict = onConflict;
    return *this;
}

TableQuery &TableQuery::upsert(std::shared_ptr<const Json> rows, const QString &onConflict) &
{
    m_request.kind = TableRequest::Kind::Upsert;
    // The inline payload is emptied so the rows live only behind the shared pointer, which
    // TableRequest::rows() reads first when set.
    m_request.payload = Json();
    m_request.sharedPayload = std::move(rows);
    m_request.onConflict = onConflict;
    return *this;
}

TableQuery &TableQuery::update(Json values) &
{
    m_request.kind = TableRequest::Kind::Update;
    m_request.payload = std::move(values);
    return *this;
}

TableQuery &TableQuery::remove() &
{
    m_request.kind = TableRequest::Kind::Delete;
    return *this;
}

TableQuery &TableQuery::eq(const QString &column, Json value) &
{
    // Filters accumulate in call order; calling eq twice on one column adds a second filter rather
    // than replacing the first.
    m_request.filters.append({column, TableFilter::Op::Eq, std::move(value)});
    return *this;
}

TableQuery &TableQuery::gte(const QString &column, Json value) &
{
    m_request.filters.append({column, TableFilter::Op::Gte, std::move(value)});
    return *this;
}

TableQuery &TableQuery::order(const QString &column, bool ascending, bool nullsLast) &
{
    m_request.order.append({column, ascending, nullsLast});
    return *this;
}

TableQuery &TableQuery::limit(int count) &
{
    m_request.limit = count;
    return *this;
}

QCoro::Task<Json> TableQuery::execute() const &
{
    // The back end receives a copy of the request, so a named builder can be run again; false asks
    // for the array answer.
    return m_backend->run(m_request, false);
}

QCoro::Task<Json> TableQuery::execute() &&
{
    return m_backend->run(std::move(m_request), false);
}

QCoro::Task<Json> TableQuery::maybeSingle() const &
{
    // true asks the back end for the at-most-one-row answer: null, one object, or a throw.
    return m_backend->run(m_request, true);
}

QCoro::Task<Json> TableQuery::maybeSingle() &&
{
    return m_backend->run(std::move(m_request), true);
}

QCoro::Task<> TableQuery::forEach(std::function<void(Json &&row)> sink) const &
{
    // A named builder is copied into a temporary so the rvalue overload can move that copy's
    // request, leaving this builder usable.
    return TableQuery(*this).forEach(std::move(sink));
}

QCoro::Task<> TableQuery::forEach(std::function<void(Json &&row)> sink) &&
{
    // The request is moved out, so after this call the temporary builder holds no request to run
    // again.
    return m_backend->runEach(std::move(m_request), std::move(sink));
}

} // namespace lumedra
