// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/hosted/supabase_wire.h"

#include <QRegularExpression>

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QSet>
#include <QUrl>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// Every byte outside the unreserved set is escaped, so "a+b@x" travels as "a%2Bb%40x".
QByteArray encodeQueryComponent(const QString &value)
{
    // toPercentEncoding keeps only ALPHA / DIGIT / "-" / "." / "_" / "~" unencoded.
    return QUrl::toPercentEncoding(value);
}

// The "&" goes only between pairs, so an empty list gives an empty text; a repeated key is written
// once per entry, in list order.
QByteArray encodeQuery(const QList<QueryItem> &items)
{
    QByteArray out;
    for (const auto &[key, value] : items) {
        if (!out.isEmpty())
            out += '&';
        out += encodeQueryComponent(key) + '=' + encodeQueryComponent(value);
    }
    return out;
}

// Strings go without the quotes dump() would add ("abc" gives abc), while numbers, null, arrays
// and objects give their JSON text (3.5 gives 3.5, null gives null).
QString restFilterValue(const Json &value)
{
    if (value.is_string())
        return toQ(value.get_ref<const std::string &>());
    if (value.is_boolean())
        return value.get<bool>() ? u"true"_s : u"false"_s;
    return toQ(value.dump());
}

namespace {

/// A column list without the white space the server would take as part of a name.
QString compactColumns(const QString &columns)
{
    // A double quote flips the quoted state and is kept itself, so white space survives only
    // between quotes: ` id, "my col" ` becomes `id,"my col"`.
    QString out;
    bool quoted = false;
    for (const QChar c : columns) {
        if (c == u'"')
            quoted = !quoted;
        if (!quoted && c.isSpace())
            continue;
        out += c;
    }
    return out;
}

} // namespace

// Items come out in a fixed order: select, columns, on_conflict, filters, order, limit. A write
// gets "select" only when it asks for its rows back.
QList<QueryItem> restQueryItems(const TableRequest &request)
{
    using Kind = TableRequest::Kind;
    QList<QueryItem> items;
    const QString columns = compactColumns(request.columns);
    if (request.kind == Kind::Select)
        items.append({u"select"_s, columns.isEmpty() ? u"*"_s : columns});
    else if (request.returning)
        items.append({u"select"_s, columns.isEmpty() ? u"*"_s : columns});

    // Keys are gathered in first-seen order across the rows; uniformity compares key sets, not
    // their order. Rows that are not objects are skipped. Rows {a,b} and {a,c} give
    // columns="a","b","c"; rows that all share one key set add no "columns" item.
    if ((request.kind == Kind::Insert || request.kind == Kind::Upsert) && request.rows().is_array()) {
        // Rows with different keys: name the union, so absent keys read as null instead of
        // the server refusing the whole batch.
        QStringList keys;
        QSet<QString> seen;
        std::optional<QSet<QString>> firstKeys;
        bool uniform = true;
        for (const Json &row : request.rows()) {
            if (!row.is_object())
                continue;
            QSet<QString> rowKeys;
            for (auto it = row.begin(); it != row.end(); ++it) {
                const QString key = toQ(it.key());
                rowKeys.insert(key);
                if (!seen.contains(key)) {
                    seen.insert(key);
                    keys.append(key);
                }
            }
            if (!firstKeys)
                firstKeys = rowKeys;
            else if (rowKeys != *firstKeys)
                uniform = false;
        }
        if (!uniform) {
            QStringList quoted;
            for (const QString &k : keys)
                quoted.append(u'"' + k + u'"');
            items.append({u"columns"_s, quoted.join(u',')});
        }
    }
    // A blank or all-space conflict target adds nothing, and the key is written only for upserts.
    if (request.kind == Kind::Upsert && !request.onConflict.trimmed().isEmpty())
        items.append({u"on_conflict"_s, compactColumns(request.onConflict)});

    // Only an Eq filter on null becomes "is.null"; every other operator is written as "gte.", so
    // {age, Gte, 18} gives ("age", "gte.18"). Column names pass as they stand and are encoded
    // later with the rest of the query.
    for (const TableFilter &f : request.filters) {
        if (f.op == TableFilter::Op::Eq && f.value.is_null())
            items.append({f.column, u"is.null"_s});
        else
            items.append({f.column, (f.op == TableFilter::Op::Eq ? u"eq."_s : u"gte."_s) + restFilterValue(f.value)});
    }
    // Each term names its null placement explicitly, e.g. "created_at.desc.nullslast", and all
    // terms join into one "order" item.
    if (!request.order.isEmpty()) {
        QStringList terms;
        for (const TableOrder &o : request.order)
            terms.append(o.column + (o.ascending ? u".asc"_s : u".desc"_s)
                         + (o.nullsLast ? u".nullslast"_s : u".nullsfirst"_s));
        items.append({u"order"_s, terms.join(u',')});
    }
    // The limit is written whenever it is set.
    if (request.limit)
        items.append({u"limit"_s, QString::number(*request.limit)});
    return items;
}

// An upsert that wants its rows back gives "return=representation,resolution=merge-duplicates"; a
// plain insert without them gives "return=minimal".
QByteArray restPreferHeader(const TableRequest &request)
{
    using Kind = TableRequest::Kind;
    if (request.kind == Kind::Select)
        return {};
    QByteArray prefer = request.returning ? "return=representation" : "return=minimal";
    if (request.kind == Kind::Upsert)
        prefer += ",resolution=merge-duplicates";
    return prefer;
}

// Letters and digits must be ASCII, so "é" or any punctuation other than "_" refuses the name, as
// does the empty name.
bool isPlainTableName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_')
            return false;
    }
    return true;
}

namespace {

/**
 * The first line of text in an answer that is not the server's JSON (a proxy's or gateway's
 * page), without markup and at most 120 characters: it becomes part of a message the user
 * reads, not a page of HTML.
 */
QString firstPlainLine(const QByteArray &body)
{
    // The first alternative drops a script or style element with all its content (the
    // back-reference matches its own closing tag). The second drops any other tag. Each match
    // becomes a line break, so the texts of separate elements never run together on one line.
    static const QRegularExpression markup(u"<(script|style)[^>]*>.*?</\\1>|<[^>]*>"_s,
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    QString text = QString::fromUtf8(body);
    text.replace(markup, u"\n"_s);
    for (const QString &line : text.split(u'\n')) {
        QString plain = line.simplified();
        if (plain.isEmpty())
            continue;
        // 119 characters plus the ellipsis keep the line at exactly 120.
        if (plain.size() > 120)
            plain = plain.left(119) + u'…';
        return plain;
    }
    return {};
}

} // namespace

// A body that is not a JSON object, an array included, is read as text: a 502 page "<h1>Bad
// Gateway</h1>" gives "HTTP 502: Bad Gateway".
BackendError backendErrorFrom(int httpStatus, const QByteArray &body)
{
    const auto parsed = parseJson(body);
    if (!parsed || !parsed->is_object()) {
        const QString text = firstPlainLine(body);
        return BackendError(httpStatus, QString(),
                            text.isEmpty() ? u"HTTP %1"_s.arg(httpStatus) : u"HTTP %1: %2"_s.arg(httpStatus).arg(text));
    }
    const Json &o = *parsed;
    // The first key holding a non-empty string wins; numbers and other non-text values are passed
    // over.
    const auto firstText = [&o](std::initializer_list<const char *> keys) {
        for (const char *key : keys) {
            const Json &v = jsonMember(o, key);
            if (v.is_string() && !v.get_ref<const std::string &>().empty())
                return toQ(v.get_ref<const std::string &>());
        }
        return QString();
    };
    QString message = firstText({"msg", "message", "error_description", "error"});
    QString code = firstText({"code", "error_code"});
    // For {"error":"invalid_grant","error_description":"Invalid refresh token"} the message is the
    // description and the code is "invalid_grant". When "error" already became the message, the
    // code stays empty rather than repeating it.
    if (code.isEmpty() && jsonMember(o, "error").is_string() && message != jsonToText(jsonMember(o, "error")))
        code = jsonToText(jsonMember(o, "error"));
    if (message.isEmpty())
        message = u"HTTP %1"_s.arg(httpStatus);
    return BackendError(httpStatus, code, message, jsonToText(jsonMember(o, "details")),
                        jsonToText(jsonMember(o, "hint")));
}

// Both the 401 status and the text must match; the text is compared without regard to case.
bool isJwtExpired(const BackendError &error)
{
    return error.httpStatus() == 401 && error.message().contains(u"JWT expired"_s, Qt::CaseInsensitive);
}

// SHA-256 gives 32 bytes, and unpadded Base64url turns them into 43 characters.
QString pkceChallengeFor(const QString &verifier)
{
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// 48 bytes are filled as 12 32-bit words; as a multiple of 3, they encode to 64 Base64url
// characters with no padding to drop.
PkcePair makePkcePair()
{
    QByteArray raw(48, Qt::Uninitialized);
    // The system generator: the verifier is the only secret of the flow.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(raw.data()), raw.size() / 4);
    PkcePair pair;
    pair.verifier = QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    pair.challenge = pkceChallengeFor(pair.verifier);
    return pair;
}

namespace {

// A key already present has every entry holding it overwritten, so values read later win. This is
// how fragment values override query values, and how a later duplicate in one string replaces an
// earlier one.
void addQueryString(QList<QueryItem> &items, const QString &query)
{
    const QUrlQuery q(query);
    for (const auto &[key, value] : q.queryItems(QUrl::FullyDecoded)) {
        bool replaced = false;
        for (auto &item : items) {
            if (item.first == key) {
                item.second = value;
                replaced = true;
            }
        }
        if (!replaced)
            items.append({key, value});
    }
}

} // namespace

QList<QueryItem> pastedLinkParameters(const QString &text)
{
    QString t = text.trimmed();
    if (t.startsWith(u'#'))
        t.remove(0, 1);
    QList<QueryItem> items;
    const QUrl url(t, QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty()) {
        addQueryString(items, url.query(QUrl::FullyEncoded));
        if (url.hasFragment())
            addQueryString(items, url.fragment(QUrl::FullyEncoded));
        return items;
    }
    if (t.contains(u'='))
        addQueryString(items, t);
    return items;
}

// The first matching entry counts; an absent key and an empty value both give an empty text.
QString queryItemValue(const QList<QueryItem> &items, const QString &key)
{
    for (const auto &[k, v] : items) {
        if (k == key)
            return v;
    }
    return {};
}

} // namespace lumedra
