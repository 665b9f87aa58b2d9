// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/files/backup_restore_plan.h"
#include "storage/backend.h"

#include <functional>

namespace lumedra {

/// Rows done so far and rows in all.
using RestoreProgress = std::function<void(int done, int total)>;

/// Rows per upsert request.
inline constexpr int kRestoreBatchRows = 50;

/**
 * Writes @p plan with upserts, clients first and then each per-year table (their keys point at
 * the clients), @p batchRows rows per request, returning to the event loop between requests.
 * Stops at the first failed request: the rows of earlier requests stay written, that request's
 * rows and every later one are not touched, and the report names both. Never deletes a row.
 */
QCoro::Task<RestoreReport> restoreBackupRows(Backend &backend, RestorePlan plan, RestoreProgress progress = {},
                                             int batchRows = kRestoreBatchRows);

} // namespace lumedra
