// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "dev_settings.h"
#include "http_types.h"
#include "jwt.h"
#include "pg.h"

#include <QHash>

namespace lumedra::devserver {

/// The REST table interface under /rest/v1: each call runs in its own transaction as the
/// caller's role with the caller's claims, so row-level security decides what it may touch.
class RestApi {
public:
    /// @p db is a connection of the login role that may switch to anon and authenticated.
    RestApi(PgConnection &db, const DevSettings &settings, const Jwt &jwt);

    /// Reads table and column names of the public schema (call again after schema changes).
    void loadSchema();

    /// @p table is the path segment after /rest/v1/.
    Response handle(const Request &request, const QString &table);

private:
    struct Table {
        QStringList columns;
        QStringList primaryKey;
    };
    struct Query;

    Response pgError(const class PgError &e, bool authenticated) const;

    PgConnection &m_db;
    const DevSettings &m_settings;
    const Jwt &m_jwt;
    QHash<QString, Table> m_tables;
};

/// PostgREST's error body.
Response restError(int status, const QByteArray &code, const QString &message, const QString &details = {},
                   const QString &hint = {});

} // namespace lumedra::devserver
