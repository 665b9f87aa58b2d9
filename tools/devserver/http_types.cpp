// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "http_types.h"

namespace lumedra::devserver {

// Returns the first exactly matching key. A key repeated in the query yields only its first value.
// A key written without '=' yields an empty string, not nullopt.
std::optional<QString> Request::queryValue(const QString &key) const
{
    for (const auto &[k, v] : query) {
        if (k == key)
            return v;
    }
    return std::nullopt;
}

// Returns the first case-insensitive match. An absent header and an empty one give the same empty
// result.
QByteArray Request::header(const QByteArray &name) const
{
    for (const auto &[k, v] : headers) {
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    }
    return {};
}

// Empty segments are skipped, and each pair is split at its first '=' only. For example,
// "a=1+2&b&&c=%3D=x" gives (a,"1 2"), (b,""), (c,"==x"). '+' is replaced before percent decoding,
// so "%2B" stays '+'.
QList<std::pair<QString, QString>> decodeQuery(const QByteArray &rawQuery)
{
    QList<std::pair<QString, QString>> out;
    const auto decode = [](QByteArray part) {
        part.replace('+', ' ');
        return QString::fromUtf8(QByteArray::fromPercentEncoding(part));
    };
    for (const QByteArray &pair : rawQuery.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        if (eq < 0)
            out.append({decode(pair), QString()});
        else
            out.append({decode(pair.left(eq)), decode(pair.mid(eq + 1))});
    }
    return out;
}

Response Response::json(int status, const Json &value)
{
    return raw(status, dumpJson(value));
}

Response Response::raw(int status, QByteArray jsonText)
{
    Response r;
    r.status = status;
    r.body = std::move(jsonText);
    // Every raw response is labelled JSON; callers that send other text replace the headers.
    r.headers.emplaceBack("Content-Type", "application/json; charset=utf-8");
    return r;
}

Response Response::empty(int status)
{
    Response r;
    r.status = status;
    return r;
}

Response &Response::withHeader(QByteArray name, QByteArray value)
{
    headers.emplaceBack(std::move(name), std::move(value));
    return *this;
}

} // namespace lumedra::devserver
