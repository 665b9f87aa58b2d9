// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "storage/backend_error.h"
#include "storage/table_request.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace lumedra {

/// One query key and its value, both still to be encoded.
using QueryItem = std::pair<QString, QString>;

/**
 * Percent-encodes every byte outside RFC 3986's unreserved set. The hosted REST server reads
 * "+" as a space, so "+" (ISO offsets, e-mails "a+b@") must travel as "%2B"; a form encoder
 * that leaves it raw would change the value.
 */
QByteArray encodeQueryComponent(const QString &value);

/// "k1=v1&k2=v2" with both sides encoded by encodeQueryComponent.
QByteArray encodeQuery(const QList<QueryItem> &items);

/// A filter value as the REST server expects it after "eq." / "gte.": text as it stands,
/// numbers in their JSON form, true/false.
QString restFilterValue(const Json &value);

/// The query keys of a table request: select, filters, order, limit, on_conflict, columns.
QList<QueryItem> restQueryItems(const TableRequest &request);

/// The Prefer header of a table request (empty for reads).
QByteArray restPreferHeader(const TableRequest &request);

/// True for a table name the REST path may carry (letters, digits, underscores).
bool isPlainTableName(const QString &name);

/**
 * The error of a non-2xx answer, read from its JSON body whichever server generation wrote it:
 * the message from "msg", "message", "error_description" or "error"; the code from "code" (when
 * text), "error_code" or "error"; details and hint when present. A body that is not JSON gives
 * "HTTP <status>" followed by the body text.
 */
BackendError backendErrorFrom(int httpStatus, const QByteArray &body);

/// True for the REST answer to an expired access token (401 "JWT expired").
bool isJwtExpired(const BackendError &error);

/// A PKCE pair: a fresh random verifier and its S256 challenge (Base64url of SHA-256).
struct PkcePair {
    QString verifier;
    QString challenge;
};
PkcePair makePkcePair();
QString pkceChallengeFor(const QString &verifier);

/**
 * The parameters of text pasted from a recovery e-mail or browser: trimmed, one leading "#"
 * dropped, then read as a URL whose query and fragment both count (fragment values win); text
 * that is not a URL is read as a query string. Unreadable text gives no parameters.
 */
QList<QueryItem> pastedLinkParameters(const QString &text);

/// The value of @p key among @p items, or an empty text.
QString queryItemValue(const QList<QueryItem> &items, const QString &key);

} // namespace lumedra
