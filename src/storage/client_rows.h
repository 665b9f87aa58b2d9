// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "storage/backend.h"

#include <QDateTime>

#include <optional>

namespace lumedra {

/// The upsert target of `clientes`: a client id is unique within its owner's rows only, so two
/// accounts may hold the same id.
inline const QString clientesConflictTarget = QStringLiteral("owner_id,id");

/**
 * The signed-in user's `clientes` rows, all columns. Without @p since: every row, ordered by
 * created_at. With @p since: the rows changed since then (updated_at ≥ since, in that order);
 * when that request fails for any reason (a table without updated_at, any other error), the
 * rows created since then instead. The time is sent as the backup writes it, local wall-clock
 * time, with its offset from UTC. Rows are read in pages (selectInPages). With no signed-in
 * user the answer is an empty array and nothing is asked.
 */
QCoro::Task<Json> selectClientRows(Backend &backend, std::optional<QDateTime> since = std::nullopt);

} // namespace lumedra
