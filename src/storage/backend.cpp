// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/backend.h"

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

Backend::Backend(QObject *parent)
    : QObject(parent)
{
}

Backend::~Backend() = default;

QString Backend::currentUserId() const
{
    // Each helper asks currentSession() afresh, so it follows sign-in and sign-out; when signed
    // out it gives an empty text.
    const auto session = currentSession();
    return session ? session->user.id : QString();
}

QString Backend::currentUserEmail() const
{
    const auto session = currentSession();
    return session ? session->user.email : QString();
}

QCoro::Task<> Backend::deleteAccount()
{
    // The co_return makes this a coroutine, so the exception travels through the task to whoever
    // awaits it.
    throw BackendError(501, u"not_supported"_s, u"This back end cannot delete accounts."_s);
    co_return;
}

TableQuery Backend::from(const QString &table)
{
    return TableQuery(*this, table);
}

QCoro::Task<Json> Backend::run(TableRequest request, bool maybeSingle)
{
    using Kind = TableRequest::Kind;
    // The hosted service refuses unfiltered updates and deletes; both back ends do the same so
    // a missing filter never wipes a table.
    if ((request.kind == Kind::Update || request.kind == Kind::Delete) && request.filters.isEmpty()) {
        // Status 400 with code "21000" and the wording the hosted service uses, so both back ends
        // fail alike.
        throw BackendError(400, u"21000"_s,
                           request.kind == Kind::Update ? u"UPDATE requires a WHERE clause"_s
                                                        : u"DELETE requires a WHERE clause"_s);
    }
    if (maybeSingle && request.kind != Kind::Select)
        throw BackendError(400, u"PGRST100"_s, u"maybeSingle is only valid on a select"_s);
    if (request.limit && *request.limit < 0)
        throw BackendError(400, u"PGRST100"_s, u"limit must not be negative"_s);

    // The request is moved into the realisation and is not used again here.
    Json rows = co_await executeTable(std::move(request));
    if (!maybeSingle)
        co_return rows;
    // With maybeSingle, a non-array or empty answer gives JSON null rather than an error.
    if (!rows.is_array() || rows.empty())
        co_return Json(nullptr);
    if (rows.size() > 1) {
        // Two or more rows throw 406 "PGRST116"; for 3 rows the details read "Results contain 3
        // rows, …".
        throw BackendError(406, u"PGRST116"_s,
                           u"JSON object requested, multiple (or no) rows returned"_s,
                           u"Results contain %1 rows, application/vnd.pgrst.object+json requires 1 row"_s
                               .arg(rows.size()));
    }
    // Exactly one row: the row object itself is returned, not a one-element array.
    co_return rows.front();
}

QCoro::Task<> Backend::runEach(TableRequest request, std::function<void(Json &&row)> sink)
{
    // Only a select can hand rows over; any other kind throws 400 before anything runs.
    if (request.kind != TableRequest::Kind::Select)
        throw BackendError(400, u"PGRST100"_s, u"rows can be handed over only from a select"_s);
    // Attaching the sink lets a realisation that reads row by row hand each row over as it reads;
    // the answer is still processed below.
    request.eachRow = sink;
    Json rows = co_await run(std::move(request));
    // A non-array answer hands nothing more to the sink.
    if (!rows.is_array())
        co_return;
    // Whatever the realisation answered whole is handed over too, each row freed as it goes.
    for (Json &row : rows)
        sink(std::move(row));
}

} // namespace lumedra
