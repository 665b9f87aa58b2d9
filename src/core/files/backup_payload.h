// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/json_read.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumedra {

/// The backup settings a payload carries as its snapshot.
struct BackupSettingsSnapshot {
    QString backupFolder;        ///< the base folder, normalised
    QString userEmail;           ///< as the caller wants it stored (the page lower-cases it)
    QString userFolder;          ///< the user folder name
    QString effectiveFolder;     ///< base joined with the user folder (page form only)
    bool autoWeekly = false;
    bool autoCleanup = true;
    int keepLastN = 20;
    bool encryptEnabled = false;
    bool rememberPassword = false;
    std::optional<QDateTime> exportLastAt; ///< page form only

    /// The backup page's snapshot: every key, in file order.
    Json toPageJson() const;
    /// The automatic backup's shorter snapshot.
    Json toAutoJson() const;
};

/// The per-year tables a backup carries beside `clientes`, in the order a restore writes them.
const QStringList &backupYearTables();

/**
 * The one text form of a backup time: the local wall-clock time in ISO 8601 with milliseconds
 * and no zone ("2026-03-01T08:00:00.000"), as `exported_at` and `since` are written and as the
 * per-year rows keep their `updated_at`.
 */
QString backupTimeText(const QDateTime &t);

/**
 * The same local time with its offset from UTC ("2026-03-01T08:00:00.000+09:00"): for a column
 * that holds instants (`clientes.updated_at`), where a time without a zone is read as UTC.
 */
QString backupInstantText(const QDateTime &t);

/// One read of `clientes` for a backup: an optional "at or after" filter and the order column.
struct ClientesBackupQuery {
    QString filterColumn; ///< empty: no filter
    QString sinceIso;     ///< the `since` instant (backupInstantText), with filterColumn
    QString orderColumn;  ///< ascending
};

/**
 * The reads to try, in order, until one succeeds: without @p since all rows by creation time;
 * with it the rows changed since then by `updated_at`, falling back to `created_at` for a table
 * without that column.
 */
QList<ClientesBackupQuery> clientesBackupQueries(const std::optional<QDateTime> &since);

/// What the payload builder needs besides the rows.
struct BackupPayloadInput {
    Json rows = Json::array();                  ///< `clientes` rows in query order
    Json yearRows = Json::object();             ///< per-year table name → its rows
    Json settings = Json::object();             ///< the snapshot
    QString ownerEmail;                         ///< as the backend reports it
    std::optional<QList<int>> selectedYears;    ///< nothing: every year
    std::optional<QDateTime> since;             ///< previous export, for an incremental backup
    bool incremental = false;
    QDateTime exportedAt;                       ///< now, local time
};

/**
 * The plain backup object: schema 1, app, exported_at, mode, since, years, owner_email, settings,
 * clientes, then one array per per-year table. Each client row is copied with `anos` reduced to
 * the elements that read as integers (and, with a selection, to the selected ones; a row with
 * none left is dropped unless the selection is empty). A per-year row is kept when its client is
 * and its `ano` is selected. `years` is the sorted selection, or the distinct years of the kept
 * client rows.
 */
Json buildClientesBackupPayload(BackupPayloadInput input);

/// The file text of a plain backup: two-space indentation, UTF-8.
QByteArray serializeBackupPayload(const Json &payload);

/// The text form of a JSON value read as an integer ("2024" and 2024 alike); nothing otherwise.
std::optional<int> backupYearOf(const Json &value);

} // namespace lumedra
