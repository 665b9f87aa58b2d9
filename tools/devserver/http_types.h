// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/json_read.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace lumedra::devserver {

enum class Method { get, post, put, patch, del, head, options, other };

/// One request as the handlers see it. The query is decoded the way the hosted REST server
/// decodes it: '+' is a space, then percent escapes.
struct Request {
    Method method = Method::other;
    QString path;
    QList<std::pair<QString, QString>> query;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    std::optional<QString> queryValue(const QString &key) const;
    QByteArray header(const QByteArray &name) const; ///< case-insensitive; empty when absent
};

/// Splits a raw (still percent-encoded) query string into decoded pairs.
QList<std::pair<QString, QString>> decodeQuery(const QByteArray &rawQuery);

struct Response {
    int status = 200;
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers;

    static Response json(int status, const Json &value);
    static Response raw(int status, QByteArray jsonText);
    static Response empty(int status);
    Response &withHeader(QByteArray name, QByteArray value);
};

} // namespace lumedra::devserver
