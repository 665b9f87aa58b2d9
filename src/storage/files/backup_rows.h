// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "storage/backend.h"

#include <QDateTime>

#include <optional>

namespace lumedra {

/// The account's rows a backup is built from.
struct BackupRows {
    Json clientes = Json::array();  ///< in query order
    Json yearRows = Json::object(); ///< per-year table name → its rows
};

/**
 * The signed-in user's rows for a backup. Without @p since: every client (by creation time) and
 * every per-year row. With it: the clients changed since then (selectClientRows) and the
 * per-year rows whose `updated_at` is at or after it (their local wall-clock text), together with
 * the clients of those rows, so an incremental backup always restores onto its clients.
 * Throws BackendError.
 */
QCoro::Task<BackupRows> selectBackupRows(Backend &backend, std::optional<QDateTime> since = std::nullopt);

} // namespace lumedra
