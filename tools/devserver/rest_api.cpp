// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "rest_api.h"

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

namespace lumedra::devserver {

namespace {

/// A request that cannot be served; carries the answer.
struct Refused {
    // The answer is built where the request is refused and carried out as an exception. This lets
    // the column check and buildQuery, both lambdas, abort handle from deep inside; the catch at
    // its end returns the answer.
    Response response;
};

[[noreturn]] void refuse(int status, const QByteArray &code, const QString &message, const QString &details = {})
{
    throw Refused{restError(status, code, message, details)};
}

// Query keys that are never read as filters. buildQuery skips them, so a column named, say,
// "limit" cannot be filtered on.
const QStringList kReserved = {u"select"_s, u"order"_s, u"limit"_s, u"offset"_s, u"on_conflict"_s,
                               u"columns"_s, u"apikey"_s};

QStringList splitList(const QString &value)
{
    // Empty parts are kept, only trimmed: "a, ,b" gives "a", "" and "b". The callers then reject
    // the empty item or fail to find it as a column.
    QStringList out;
    for (const QString &part : value.split(u','))
        out.append(part.trimmed());
    return out;
}

/// Items of an in.(...) list: split on commas, double quotes keep commas and parentheses,
/// backslash escapes inside quotes.
QStringList parseInList(const QString &raw, bool &ok)
{
    // The operand must be wrapped in parentheses; otherwise ok is false and the list is empty.
    ok = raw.size() >= 2 && raw.front() == u'(' && raw.back() == u')';
    QStringList out;
    if (!ok)
        return out;
    const QString inner = raw.mid(1, raw.size() - 2);
    // "()" gives an empty list with ok true, which buildQuery turns into the condition false.
    if (inner.isEmpty())
        return out;
    QString item;
    bool quoted = false;
    // Example: (a,"b,c","d\"e") gives a, then b,c, then d"e. Outside quotes every character is
    // kept as it is, so (a, b) gives "a" and " b" with its leading space.
    for (qsizetype i = 0; i < inner.size(); ++i) {
        const QChar c = inner.at(i);
        if (quoted) {
            if (c == u'\\' && i + 1 < inner.size())
                item += inner.at(++i);
            else if (c == u'"')
                quoted = false;
            else
                item += c;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            out.append(item);
            item.clear();
        } else {
            item += c;
        }
    }
    // The last item is appended even when it is empty: "(a,)" gives "a" and "".
    out.append(item);
    // A quote left open at the end makes the whole list invalid.
    ok = !quoted;
    return out;
}

struct Prefer {
    bool representation = false;
    QString resolution;
};

Prefer readPrefer(const Request &r)
{
    Prefer p;
    for (const QByteArray &headerValue : {r.header("Prefer")}) {
        for (const QString &item : splitList(QString::fromLatin1(headerValue))) {
            // Items other than these two are ignored. "resolution=" is 11 characters long, so
            // mid(11) takes the value: "resolution=merge-duplicates" gives "merge-duplicates".
            if (item == u"return=representation"_s)
                p.representation = true;
            else if (item.startsWith(u"resolution="_s))
                p.resolution = item.mid(11);
        }
    }
    return p;
}

} // namespace

Response restError(int status, const QByteArray &code, const QString &message, const QString &details,
                   const QString &hint)
{
    // Errors use the shape code, details, hint, message; an empty details or hint is sent as JSON
    // null.
    const auto orNull = [](const QString &s) { return s.isEmpty() ? Json(nullptr) : Json(toStd(s)); };
    return Response::json(status, Json{{"code", code.toStdString()},
                                       {"details", orNull(details)},
                                       {"hint", orNull(hint)},
                                       {"message", toStd(message)}});
}

// The WHERE clause, its bound values, the ORDER BY text, and the LIMIT/OFFSET text built by
// buildQuery. filtered is kept separately because PATCH and DELETE refuse to run without a
// condition.
struct RestApi::Query {
    QByteArray where;
    std::vector<PgParam> params;
    QByteArray order;
    QByteArray limit;
    bool filtered = false;
};

RestApi::RestApi(PgConnection &db, const DevSettings &settings, const Jwt &jwt)
    : m_db(db), m_settings(settings), m_jwt(jwt)
{
}

void RestApi::loadSchema()
{
    // The cache is rebuilt from scratch, so dropped tables disappear. The first query takes public
    // tables, partitioned tables and views (relkind r, p, v) with their columns in attnum order.
    // attnum > 0 skips system columns, and dropped columns are left out.
    m_tables.clear();
    const PgResult cols = m_db.exec(
        "select c.relname, a.attname from pg_class c join pg_namespace n on n.oid = c.relnamespace "
        "join pg_attribute a on a.attrelid = c.oid where n.nspname = 'public' and c.relkind in ('r', 'p', 'v') "
        "and a.attnum > 0 and not a.attisdropped order by c.relname, a.attnum");
    for (int i = 0; i < cols.rows(); ++i)
        m_tables[cols.text(i, 0)].columns.append(cols.text(i, 1));
    // Primary-key columns in key order: array_position keeps a composite key (b, a) as b then a.
    // Views have no primary key, so their list stays empty.
    const PgResult keys = m_db.exec(
        "select c.relname, a.attname from pg_index i join pg_class c on c.oid = i.indrelid "
        "join pg_namespace n on n.oid = c.relnamespace join pg_attribute a on a.attrelid = c.oid "
        "and a.attnum = any(i.indkey) where i.indisprimary and n.nspname = 'public' "
        "order by c.relname, array_position(i.indkey::int2[], a.attnum)");
    for (int i = 0; i < keys.rows(); ++i)
        m_tables[keys.text(i, 0)].primaryKey.append(keys.text(i, 1));
}

Response RestApi::pgError(const PgError &e, bool authenticated) const
{
    const QByteArray &s = e.sqlState;
    // Maps SQLSTATE to HTTP status. Unique and foreign-key violations give 409. Insufficient
    // privilege gives 401 to anon and 403 to anyone else. An undefined table or function gives
    // 404. Classes 08 and 53 and 57P01 give 503, and class XX gives 500. Everything else is 400.
    int status = 400;
    if (s == "23505" || s == "23503")
        status = 409;
    else if (s == "42501")
        status = authenticated ? 403 : 401;
    else if (s == "42P01" || s == "42883")
        status = 404;
    else if (s.startsWith("08") || s.startsWith("53") || s == "57P01")
        status = 503;
    else if (s.startsWith("XX"))
        status = 500;
    return restError(status, s, e.message, e.detail, e.hint);
}

Response RestApi::handle(const Request &r, const QString &tableName)
{
    // Any notification on this connection, from the pgrst LISTEN, reloads the cache before the
    // table lookup. Tables created after startup thus become visible without a restart.
    if (m_db.takeNotifications())
        loadSchema();
    const auto tableIt = m_tables.constFind(tableName);
    if (tableIt == m_tables.cend())
        return restError(404, "PGRST205", u"Could not find the table 'public.%1' in the schema cache"_s.arg(tableName));
    const Table &table = *tableIt;

    // Who is calling: the bearer token, else the project key the gateway puts in its place.
    QByteArray token = r.header("Authorization");
    // A bearer Authorization header comes first, then the apikey header, then the apikey query
    // parameter. An Authorization header without the Bearer prefix is ignored.
    if (token.startsWith("Bearer ") || token.startsWith("bearer "))
        token = token.mid(7).trimmed();
    else
        token = r.header("apikey");
    if (token.isEmpty())
        token = r.queryValue(u"apikey"_s).value_or(QString()).toUtf8();
    const auto verified = m_jwt.verify(token, QDateTime::currentSecsSinceEpoch());
    if (verified.check != Jwt::Check::valid) {
        const bool expired = verified.check == Jwt::Check::expired;
        // Parts are counted as dots plus one: the token "abc" or an empty token gives 1, and the
        // message reads "Expected 3 parts in JWT; got 1".
        const int parts = int(token.count('.')) + 1;
        const QString message = expired ? u"JWT expired"_s
                                : verified.check == Jwt::Check::malformed && parts != 3
                                    ? u"Expected 3 parts in JWT; got %1"_s.arg(parts)
                                    : u"No suitable key or wrong key type"_s;
        Response out = restError(401, expired ? "PGRST303" : "PGRST301", message);
        out.withHeader("WWW-Authenticate",
                       "Bearer error=\"invalid_token\", error_description=\"" + message.toUtf8() + '"');
        return out;
    }
    const Json &roleClaim = jsonMember(verified.claims, "role");
    // A token without a string "role" claim is served as anon.
    const QByteArray role = roleClaim.is_string() ? toBytes(roleClaim.get_ref<const std::string &>()) : "anon";
    if (role != "anon" && role != "authenticated" && role != "service_role")
        return restError(401, "PGRST301", u"JWT role is not served here"_s);
    // service_role counts as authenticated. The flag only decides 401 versus 403 in pgError.
    const bool authenticated = role != "anon";

    const auto column = [&](const QString &name) -> QByteArray {
        // Every column name taken from the request is checked against the cached list before it is
        // quoted. An unknown name is refused with 42703, so only known column names reach the SQL
        // text.
        if (!table.columns.contains(name))
            refuse(400, "42703", u"column %1.%2 does not exist"_s.arg(tableName, name));
        return m_db.quoteIdentifier(name.toUtf8());
    };
    const QByteArray qtable = "public." + m_db.quoteIdentifier(tableName.toUtf8());

    try {
        // Selected columns; "*" is spelled out so every statement names its columns.
        QList<QByteArray> selected;
        const QString select = r.queryValue(u"select"_s).value_or(u"*"_s);
        // A missing or empty select means every column. Renaming (a:b) and embedding (x(...)) are
        // refused, and so is an empty item as in "a,,b".
        for (const QString &item : splitList(select.isEmpty() ? u"*"_s : select)) {
            if (item == u"*"_s) {
                for (const QString &c : table.columns)
                    selected.append(m_db.quoteIdentifier(c.toUtf8()));
            } else if (item.contains(u':') || item.contains(u'(') || item.isEmpty()) {
                refuse(400, "PGRST100", u"failed to parse select parameter (%1)"_s.arg(select));
            } else {
                selected.append(column(item));
            }
        }

        // firstParam sets the number of the first placeholder. PATCH passes 2 because $1 carries
        // the body; GET and DELETE pass 1.
        const auto buildQuery = [&](int firstParam) {
            Query q;
            QList<QByteArray> conditions;
            for (const auto &[key, value] : r.query) {
                if (kReserved.contains(key))
                    continue;
                if (key == u"or"_s || key == u"and"_s)
                    refuse(400, "PGRST100", u"logic trees are not served here"_s);
                // Columns are qualified with _t, the alias every statement below gives the target
                // table.
                const QByteArray col = "_t." + column(key);
                QString rest = value;
                bool negate = false;
                if (rest.startsWith(u"not."_s)) {
                    negate = true;
                    rest = rest.mid(4);
                }
                // The value has the form [not.]op.operand: "not.eq.5" gives negate, op eq and
                // operand "5". Only the first dot after the prefix splits, so "eq.a.b" compares
                // with "a.b".
                const qsizetype dot = rest.indexOf(u'.');
                if (dot < 0)
                    refuse(400, "PGRST100", u"failed to parse filter (%1)"_s.arg(value));
                const QString op = rest.left(dot);
                const QString operand = rest.mid(dot + 1); // taken verbatim, as the hosted server does
                const auto param = [&](const QString &v) -> QByteArray {
                    q.params.push_back(v.toUtf8());
                    // Numbers run on from firstParam: with firstParam 2, the first value becomes
                    // $2 and the next $3.
                    return "$" + QByteArray::number(firstParam + int(q.params.size()) - 1);
                };
                QByteArray cond;
                static const QHash<QString, QByteArray> comparisons = {
                    {u"eq"_s, "="}, {u"neq"_s, "<>"}, {u"gt"_s, ">"}, {u"gte"_s, ">="},
                    {u"lt"_s, "<"}, {u"lte"_s, "<="}, {u"like"_s, "like"}, {u"ilike"_s, "ilike"}};
                if (comparisons.contains(op)) {
                    QString v = operand;
                    // * stands for the SQL wildcard in like and ilike patterns: "like.ab*" binds
                    // "ab%".
                    if (op.endsWith(u"like"_s))
                        v.replace(u'*', u'%');
                    cond = col + ' ' + comparisons.value(op) + ' ' + param(v);
                } else if (op == u"is"_s) {
                    static const QHash<QString, QByteArray> is = {{u"null"_s, "is null"},
                                                                  {u"not_null"_s, "is not null"},
                                                                  {u"true"_s, "is true"},
                                                                  {u"false"_s, "is false"},
                                                                  {u"unknown"_s, "is unknown"}};
                    // The operand is matched without regard to case, and the SQL is taken from the
                    // fixed table, never bound. "is.NULL" gives "is null".
                    if (!is.contains(operand.toLower()))
                        refuse(400, "PGRST100", u"failed to parse filter (%1)"_s.arg(value));
                    cond = col + ' ' + is.value(operand.toLower());
                } else if (op == u"in"_s) {
                    bool ok = false;
                    const QStringList items = parseInList(operand, ok);
                    if (!ok)
                        refuse(400, "PGRST100", u"failed to parse filter (%1)"_s.arg(value));
                    if (items.isEmpty()) {
                        // An empty list matches no row.
                        cond = "false";
                    } else {
                        QList<QByteArray> ps;
                        for (const QString &item : items)
                            ps.append(param(item));
                        cond = col + " in (" + ps.join(", ") + ')';
                    }
                } else {
                    refuse(400, "PGRST100", u"failed to parse filter (%1)"_s.arg(value));
                }
                conditions.append(negate ? "not (" + cond + ')' : cond);
            }
            q.filtered = !conditions.isEmpty();
            if (q.filtered)
                q.where = " where " + conditions.join(" and ");

            if (const auto order = r.queryValue(u"order"_s)) {
                QList<QByteArray> terms;
                for (const QString &item : splitList(*order)) {
                    const QStringList bits = item.split(u'.');
                    // An item such as "name.desc.nullslast" becomes _t."name" desc nulls last. A
                    // missing column name, as in ".asc", reads as empty and is refused by the
                    // column check.
                    QByteArray term = "_t." + column(bits.value(0));
                    for (qsizetype i = 1; i < bits.size(); ++i) {
                        if (bits[i] == u"asc"_s)
                            term += " asc";
                        else if (bits[i] == u"desc"_s)
                            term += " desc";
                        else if (bits[i] == u"nullsfirst"_s)
                            term += " nulls first";
                        else if (bits[i] == u"nullslast"_s)
                            term += " nulls last";
                        else
                            refuse(400, "PGRST100", u"failed to parse order (%1)"_s.arg(*order));
                    }
                    terms.append(term);
                }
                q.order = " order by " + terms.join(", ");
            }
            for (const char *key : {"limit", "offset"}) {
                if (const auto v = r.queryValue(QString::fromLatin1(key))) {
                    bool ok = false;
                    const qlonglong n = v->toLongLong(&ok);
                    // Only a non-negative integer passes, and it is written back with
                    // QByteArray::number, so only digits go into the SQL. LIMIT is added before
                    // OFFSET.
                    if (!ok || n < 0)
                        refuse(400, "PGRST100", u"failed to parse %1 parameter (%2)"_s.arg(QLatin1StringView(key), *v));
                    q.limit += ' ' + QByteArray(key) + ' ' + QByteArray::number(n);
                }
            }
            return q;
        };

        // The object media type asks for one JSON object instead of an array. The request then
        // fails with 406 unless exactly one row results.
        const bool singular = r.header("Accept").contains("application/vnd.pgrst.object+json");
        const Prefer prefer = readPrefer(r);
        QList<QByteArray> projected;
        for (const QByteArray &c : selected)
            projected.append("_w." + c);
        // Turns each row of _w into JSON text, keeping only the selected columns. The answer is
        // assembled from column 0 of each result row.
        const QByteArray asJson = "(select row_to_json(_x) from (select " + projected.join(", ") + ") _x)::text";

        const auto returning = [&](bool rows) -> QByteArray {
            // Without a representation, nothing of the row is read back; one null per affected row
            // only keeps the count right.
            return rows ? " returning _t.*) select " + asJson + " from _w" : QByteArray(" returning 1) select null from _w");
        };

        QByteArray sql;
        std::vector<PgParam> params;
        enum class Kind { read, insert, upsert, update, remove } kind = Kind::read;

        switch (r.method) {
        case Method::get:
        case Method::head: {
            Query q = buildQuery(1);
            params = q.params;
            sql = "with _w as (select * from " + qtable + " _t" + q.where + q.order + q.limit + ") select " + asJson
                  + " from _w";
            break;
        }
        case Method::post: {
            const auto body = parseJson(r.body);
            if (!body || !(body->is_object() || body->is_array()))
                refuse(400, "PGRST102", u"Empty or invalid json"_s);
            const Json rows = body->is_array() ? *body : Json::array({*body});
            // An empty array is answered with 201 without touching the database.
            if (rows.empty())
                return Response::raw(201, prefer.representation ? "[]" : "").withHeader("Content-Range", "*/0");
            QStringList keys;
            if (const auto columnsParam = r.queryValue(u"columns"_s)) {
                // The columns parameter fixes the inserted columns, and surrounding double quotes
                // are stripped. A key that is missing from a row reaches json_populate_recordset
                // as null for that column.
                for (QString c : splitList(*columnsParam)) {
                    if (c.size() >= 2 && c.front() == u'"' && c.back() == u'"')
                        c = c.mid(1, c.size() - 2);
                    keys.append(c);
                }
            } else {
                // Without the columns parameter, every row must be an object with the same key set
                // as the first; key order may differ. {"a":1} followed by {"b":2} is refused.
                for (const auto &row : rows) {
                    if (!row.is_object())
                        refuse(400, "PGRST102", u"All object keys must match"_s);
                    QStringList rowKeys;
                    for (auto it = row.begin(); it != row.end(); ++it)
                        rowKeys.append(toQ(it.key()));
                    if (keys.isEmpty() && &row == &rows.front())
                        keys = rowKeys;
                    else if (QSet<QString>(rowKeys.cbegin(), rowKeys.cend()) != QSet<QString>(keys.cbegin(), keys.cend()))
                        refuse(400, "PGRST102", u"All object keys must match"_s);
                }
            }
            QList<QByteArray> cols;
            for (const QString &k : keys) {
                if (!table.columns.contains(k))
                    refuse(400, "PGRST204",
                           u"Could not find the '%1' column of '%2' in the schema cache"_s.arg(k, tableName));
                cols.append(m_db.quoteIdentifier(k.toUtf8()));
            }
            const QByteArray colList = cols.join(", ");
            // json_populate_recordset turns the JSON array in $1 into rows of the table's type.
            // Only the listed columns are inserted, so the others take their defaults.
            sql = "with _w as (insert into " + qtable + " as _t (" + colList + ") select " + colList
                  + " from json_populate_recordset(null::" + qtable + ", $1::json)";
            // Any other resolution value, or none at all, gives a plain insert.
            const bool upsert = prefer.resolution == u"merge-duplicates"_s || prefer.resolution == u"ignore-duplicates"_s;
            if (upsert) {
                QList<QByteArray> target;
                if (const auto onConflict = r.queryValue(u"on_conflict"_s)) {
                    for (const QString &c : splitList(*onConflict))
                        target.append(column(c));
                } else {
                    for (const QString &c : table.primaryKey)
                        target.append(m_db.quoteIdentifier(c.toUtf8()));
                }
                // Without on_conflict and without a primary key, as with a view, there is no
                // conflict target to use.
                if (target.isEmpty())
                    refuse(400, "42P10", u"there is no unique or exclusion constraint matching the ON CONFLICT specification"_s);
                sql += " on conflict (" + target.join(", ") + ')';
                if (prefer.resolution == u"ignore-duplicates"_s) {
                    sql += " do nothing";
                } else {
                    QList<QByteArray> sets;
                    // merge-duplicates overwrites every inserted column with the incoming value.
                    for (const QByteArray &c : cols)
                        sets.append(c + " = excluded." + c);
                    sql += " do update set " + sets.join(", ");
                }
            }
            kind = upsert ? Kind::upsert : Kind::insert;
            // A single object is wrapped in brackets, so $1 is always a JSON array.
            const QByteArray payload = body->is_array() ? r.body : '[' + r.body + ']';
            params.push_back(payload);
            // Without a representation nothing is read back, so tables that may only be written
            // (no select grant or policy) still accept rows.
            const QByteArray flag = upsert ? "(_t.xmax = 0) as _lumedra_inserted" : "true as _lumedra_inserted";
            if (prefer.representation || singular)
                sql += " returning _t.*, " + flag + ") select " + asJson + ", _w._lumedra_inserted from _w";
            else
                sql += " returning " + flag + ") select null, _w._lumedra_inserted from _w";
            break;
        }
        case Method::patch: {
            kind = Kind::update;
            const auto body = parseJson(r.body);
            if (!body || !body->is_object())
                refuse(400, "PGRST102", u"Empty or invalid json"_s);
            // $1 is the body, so the filter values are numbered from $2.
            Query q = buildQuery(2);
            if (!q.filtered)
                refuse(400, "21000", u"UPDATE requires a WHERE clause"_s);
            // Checked after the filter guard, so an unfiltered empty PATCH is still refused. A
            // filtered one answers 204 without running a statement.
            if (body->empty())
                return Response::empty(204);
            QList<QByteArray> sets;
            for (auto it = body->begin(); it != body->end(); ++it) {
                const QString k = toQ(it.key());
                if (!table.columns.contains(k))
                    refuse(400, "PGRST204",
                           u"Could not find the '%1' column of '%2' in the schema cache"_s.arg(k, tableName));
                const QByteArray c = m_db.quoteIdentifier(k.toUtf8());
                // json_populate_record makes the body into row _p. Only keys present in the body
                // are set, so other columns keep their values.
                sets.append(c + " = _p." + c);
            }
            params.push_back(r.body);
            params.insert(params.end(), q.params.begin(), q.params.end());
            sql = "with _w as (update " + qtable + " as _t set " + sets.join(", ") + " from json_populate_record(null::"
                  + qtable + ", $1::json) as _p" + q.where + returning(prefer.representation || singular);
            break;
        }
        case Method::del: {
            kind = Kind::remove;
            Query q = buildQuery(1);
            if (!q.filtered)
                refuse(400, "21000", u"DELETE requires a WHERE clause"_s);
            params = q.params;
            sql = "with _w as (delete from " + qtable + " as _t" + q.where + returning(prefer.representation || singular);
            break;
        }
        default:
            return restError(405, "PGRST117", u"Unsupported HTTP method"_s);
        }

        PgTransaction tx(m_db);
        // With is_local true, set_config lasts only until the transaction ends, so role and claims
        // apply to this request alone. Every method other than GET, HEAD included, is reported as
        // WRITE.
        m_db.exec("select set_config('role', $1, true), set_config('request.jwt.claims', $2, true), "
                  "set_config('request.method', $3, true), set_config('request.path', $4, true)",
                  {role, dumpJson(verified.claims), r.method == Method::get ? QByteArray("GET") : QByteArray("WRITE"),
                   r.path.toUtf8()});
        const PgResult result = m_db.exec(sql, params);
        const int n = result.rows();
        // The transaction is still open when this returns, so its destructor rolls back. A PATCH
        // that hit 3 rows with the object Accept header answers 406 and changes nothing.
        if (singular && n != 1)
            return restError(406, "PGRST116", u"Cannot coerce the result to a single JSON object"_s,
                             u"The result contains %1 rows"_s.arg(n));
        tx.commit();

        QByteArray array = "[";
        for (int i = 0; i < n; ++i) {
            if (i)
                array += ',';
            array += result.value(i, 0);
        }
        array += ']';
        const QByteArray range = n ? QByteArray("0-" + QByteArray::number(n - 1) + "/*") : QByteArray("*/0");
        switch (kind) {
        case Kind::read:
            return Response::raw(200, singular ? result.value(0, 0) : array).withHeader("Content-Range", range);
        case Kind::insert:
        case Kind::upsert: {
            bool anyInserted = kind == Kind::insert;
            for (int i = 0; i < n && !anyInserted; ++i)
                anyInserted = result.value(i, 1) == "t";
            // All rows merged into existing ones: 200, as the hosted server answers upserts.
            const int status = anyInserted || n == 0 ? 201 : 200;
            if (!prefer.representation && !singular)
                return Response::empty(status).withHeader("Content-Range", "*/*");
            return Response::raw(status, singular ? result.value(0, 0) : array).withHeader("Content-Range", range);
        }
        case Kind::update:
        case Kind::remove:
            if (!prefer.representation && !singular)
                return Response::empty(204).withHeader("Content-Range", range);
            return Response::raw(200, singular ? result.value(0, 0) : array).withHeader("Content-Range", range);
        }
    } catch (const Refused &refused) {
        // Refusals from any branch or lambda end here, and database errors are mapped by pgError.
        // Other exceptions propagate to the caller.
        return refused.response;
    } catch (const PgError &e) {
        return pgError(e, authenticated);
    }
    return restError(500, "PGRST000", u"unreachable"_s);
}

} // namespace lumedra::devserver
