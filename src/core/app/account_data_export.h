// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/json_read.h"

#include <QDateTime>
#include <QString>

namespace lumedra {

/// The four tables an account export copies, in the order they are read.
struct AccountExportRows {
    Json clientes = Json::array();
    Json pessoalPorAno = Json::array();
    Json pressupostosPorAno = Json::array();
    Json carteiraDigitalPorAno = Json::array();
};

/**
 * "lumedra_export_{name}_{time}.json": {name} is the e-mail lower-cased (or "user" when there is
 * none) with every character other than A–Z, a–z, 0–9, "_" and "-" turned into "_"; {time} is
 * @p localNow in ISO-8601 with fractional seconds and every ":" turned into "-". The result is
 * always a plain file name, never a path.
 */
QString accountExportFileName(const QString &email, const QDateTime &localNow);

/**
 * The export object: exported_at (@p nowUtc, ISO-8601 with "Z"), email, owner_id and the four
 * tables' rows exactly as the back end returned them, keys in that order.
 */
Json buildAccountExport(const QDateTime &nowUtc, const QString &email, const QString &ownerId,
                        const AccountExportRows &rows);

} // namespace lumedra
