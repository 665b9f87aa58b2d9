// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"
#include "storage/backend.h"

#include <QDateTime>

namespace lumedra {

/// Table names and the conflict target of the per-year rows.
namespace YearTables {
inline const QString pessoal = QStringLiteral("pessoal_por_ano");
inline const QString pressupostos = QStringLiteral("pressupostos_por_ano");
inline const QString carteira = QStringLiteral("carteira_digital_por_ano");
inline const QString eniLda = QStringLiteral("eni_lda_por_ano");
inline const QString conflictTarget = QStringLiteral("owner_id,cliente_id,ano");
} // namespace YearTables

/**
 * The `data` of the signed-in user's row of @p table for the client and year, or null when
 * there is no row or no signed-in user. Two rows for the triple throw BackendError.
 */
QCoro::Task<Json> selectYearData(Backend &backend, QString table, QString clienteId, int ano);

/**
 * The per-year row as every write sends it: owner_id, cliente_id, ano, data and updated_at (the
 * local wall-clock time @p now in ISO-8601 without a zone).
 */
Json yearRow(const QString &ownerId, const QString &clienteId, int ano, Json data, const QDateTime &now);

/// Upserts the row on (owner_id, cliente_id, ano). Nothing without a signed-in user. Throws.
QCoro::Task<> upsertYearRow(Backend &backend, QString table, QString clienteId, int ano, Json data,
                            QDateTime now = {});

/// Deletes the signed-in user's rows of @p table for the client and year. Throws.
QCoro::Task<> deleteYearRows(Backend &backend, QString table, QString clienteId, int ano);

/// True when an upsert error says the table lacks the UNIQUE key the conflict target needs.
bool needsUniqueFallback(const QString &errorText);

/**
 * The staff write: upsert on the triple; when the table lacks the UNIQUE key (the error says
 * "on conflict", "no unique" or "unique constraint"), delete the triple's rows and insert the
 * row with a fresh updated_at. Nothing without a signed-in user. Throws the final error.
 */
QCoro::Task<> upsertStaffRow(Backend &backend, QString clienteId, int ano, Json data,
                             std::function<QDateTime()> clock = {});

/// The staff page's words for a load or save error (session, missing table, missing key), or
/// the error's own text.
QString humanizeStaffError(const QString &errorText, AppLang lang);

} // namespace lumedra
