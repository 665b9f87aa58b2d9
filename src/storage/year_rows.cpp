// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/year_rows.h"

#include "core/common/iso8601.h"

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

QDateTime localNow(const std::function<QDateTime()> &clock)
{
    // A null clock means the system clock; either way the time is turned into local time.
    return (clock ? clock() : QDateTime::currentDateTime()).toLocalTime();
}

} // namespace

QCoro::Task<Json> selectYearData(Backend &backend, QString table, QString clienteId, int ano)
{
    const QString uid = backend.currentUserId();
    // No signed-in user: null, the same answer as for no row, without asking the back end.
    if (uid.isEmpty())
        co_return Json(nullptr);
    // Filters on the user, cliente and year; maybeSingle answers null for no row and throws if
    // more than one row matches.
    const Json row = co_await backend.from(table)
                         .select(u"data"_s)
                         .eq(u"owner_id"_s, toStd(uid))
                         .eq(u"cliente_id"_s, toStd(clienteId))
                         .eq(u"ano"_s, ano)
                         .maybeSingle();
    // Only an object answer is a row; null passes through as null.
    co_return row.is_object() ? jsonMember(row, "data") : Json(nullptr);
}

Json yearRow(const QString &ownerId, const QString &clienteId, int ano, Json data, const QDateTime &now)
{
    Json row = Json::object();
    // Room for every member first: a growing object copies (not moves) the members it holds,
    // and "data" may be a whole year's staff.
    row.get_ref<Json::object_t &>().reserve(5);
    // Ids go out as strings and the year as a number, matching the filters used to read and delete
    // the row.
    row["owner_id"] = toStd(ownerId);
    row["cliente_id"] = toStd(clienteId);
    row["ano"] = ano;
    row["data"] = std::move(data);
    // The wall-clock time of the write, without a zone, as the rows have always carried it.
    QDateTime local = now.isValid() ? now.toLocalTime() : QDateTime::currentDateTime();
    local.setTimeSpec(Qt::LocalTime);
    row["updated_at"] = toStd(toIsoString(local));
    return row;
}

QCoro::Task<> upsertYearRow(Backend &backend, QString table, QString clienteId, int ano, Json data,
                            QDateTime now)
{
    const QString uid = backend.currentUserId();
    if (uid.isEmpty())
        co_return;
    // An invalid now is replaced here too, so yearRow always gets a usable time; the conflict
    // target lets a second save of the same key replace the row instead of adding one.
    co_await backend.from(table)
        .upsert(yearRow(uid, clienteId, ano, std::move(data), now.isValid() ? now : QDateTime::currentDateTime()),
                YearTables::conflictTarget)
        .execute();
}

QCoro::Task<> deleteYearRows(Backend &backend, QString table, QString clienteId, int ano)
{
    const QString uid = backend.currentUserId();
    if (uid.isEmpty())
        co_return;
    // Also filters on the signed-in user, so only that user's rows for this cliente and year are
    // removed.
    co_await backend.from(table)
        .remove()
        .eq(u"owner_id"_s, toStd(uid))
        .eq(u"cliente_id"_s, toStd(clienteId))
        .eq(u"ano"_s, ano)
        .execute();
}

bool needsUniqueFallback(const QString &errorText)
{
    // Case-insensitive substring tests, so e.g. "Unique Constraint violated" and a message naming
    // ON CONFLICT both count.
    const QString lower = errorText.toLower();
    return lower.contains(u"on conflict"_s) || lower.contains(u"no unique"_s)
        || lower.contains(u"unique constraint"_s);
}

QCoro::Task<> upsertStaffRow(Backend &backend, QString clienteId, int ano, Json data,
                             std::function<QDateTime()> clock)
{
    const QString uid = backend.currentUserId();
    if (uid.isEmpty())
        co_return;
    // Shared with the call rather than copied: the fallback below needs the staff again, and a
    // year's staff is the largest tree the program sends.
    const auto row = std::make_shared<const Json>(yearRow(uid, clienteId, ano, std::move(data), localNow(clock)));
    // Only a flag is set in the handler: co_await may not appear inside a catch block, so the
    // recovery runs after the try.
    bool fallback = false;
    try {
        co_await backend.from(YearTables::pessoal).upsert(row, YearTables::conflictTarget).execute();
    } catch (const BackendError &error) {
        // Any other back-end error reaches the caller unchanged.
        if (!needsUniqueFallback(error.text()))
            throw;
        fallback = true;
    }
    if (!fallback)
        co_return;
    // Without a usable unique constraint the upsert cannot replace, so this year's old rows are
    // removed before the plain insert.
    co_await deleteYearRows(backend, YearTables::pessoal, clienteId, ano);
    co_await backend.from(YearTables::pessoal)
        .insert(yearRow(uid, clienteId, ano, jsonMember(*row, "data"), localNow(clock)))
        .execute();
}

QString humanizeStaffError(const QString &errorText, AppLang lang)
{
    const QString lower = errorText.toLower();
    // Tests run in order, so an auth message wins even when it also names the table.
    if (lower.contains(u"jwt"_s) || lower.contains(u"unauthorized"_s)) {
        return _t(lang, u"Sessão expirada/ inválida. Faz logout e login e tenta novamente."_s,
                  u"Session expired/invalid. Sign out and sign in again, then try again."_s);
    }
    // Needs both words; a message naming the table without "relation" falls through to the next
    // tests.
    if (lower.contains(u"relation"_s) && lower.contains(u"pessoal_por_ano"_s)) {
        return _t(lang, u"A tabela \"pessoal_por_ano\" não existe no Supabase (ou não tens permissões)."_s,
                  u"The table \"pessoal_por_ano\" does not exist in Supabase (or you lack permissions)."_s);
    }
    // The same test that sends upsertStaffRow to its fallback, so this hint covers the errors that
    // trigger it.
    if (needsUniqueFallback(errorText)) {
        return _t(lang,
                  u"A tabela \"pessoal_por_ano\" precisa de uma UNIQUE em (owner_id, cliente_id, ano) para o upsert funcionar."_s,
                  u"Table \"pessoal_por_ano\" needs a UNIQUE constraint on (owner_id, cliente_id, ano) for upsert to work."_s);
    }
    // Text matching none of the tests is returned as is, in whatever language the back end used.
    return errorText;
}

} // namespace lumedra
