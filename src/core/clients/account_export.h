// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/clients/cliente.h"
#include "core/common/json_read.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumedra {

/// The clients of an account data export, with their per-year maps filled.
struct AccountExport
{
    QString exportedAt; ///< `exported_at` as written
    QString email;
    QString ownerId;
    QList<Cliente> clientes; ///< in the file's order
    /// Rows that were skipped, one line each (unknown client, bad year, a year that failed to read).
    QStringList warnings;
};

/// An export that was read, or the reason it could not be.
struct AccountExportResult
{
    std::optional<AccountExport> value;
    QString error;
};

/**
 * Reads an account data export object: `clientes` rows by the client-row rules, then the rows
 * of `pessoal_por_ano`, `pressupostos_por_ano` and `carteira_digital_por_ano` (each row's
 * `cliente_id`, `ano` and `data`) into the matching client's maps by the same rules as the
 * data pages' loads. A file that is not an object or whose `clientes` is not an array is an
 * error; a missing per-year array counts as empty; a bad per-year row is skipped with a warning.
 * @p now supplies the current year and the defaults of the tolerant reads.
 */
AccountExportResult readAccountExport(const Json &doc, const QDateTime &now);

/// Reads the file at @p path (UTF-8 JSON) with readAccountExport; I/O and JSON errors are reported.
AccountExportResult readAccountExportFile(const QString &path, const QDateTime &now);

} // namespace lumedra
