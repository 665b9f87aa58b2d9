// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "clients/cliente.h"
#include "common/json_read.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace lumedra {

/// The three per-year tables the sign-in preload reads.
enum class PerYearTable { pessoal, pressupostos, carteira };

/// "pessoal_por_ano", "pressupostos_por_ano", "carteira_digital_por_ano".
QString perYearTableName(PerYearTable table);

/**
 * Applies one row of a per-year table to @p cliente (the row's client) by the data pages'
 * reading rules; answers why the row could not be read, or nothing. A row without a valid year
 * leaves memory alone.
 */
QString applyPerYearRow(Cliente &cliente, PerYearTable table, const Json &row, const QDateTime &now);

/**
 * Applies the rows of one per-year table (each with `cliente_id`, `ano` and `data`) to the
 * matching clients' in-memory maps by the data pages' reading rules. Rows of unknown clients,
 * without a valid year, or for which @p keep answers true (a year already edited in this
 * session) leave memory alone. Returns one line per row that could not be read.
 */
QStringList applyPerYearRows(QList<Cliente> &clientes, PerYearTable table, const Json &rows,
                             const QDateTime &now,
                             const std::function<bool(const QString &clienteId, int ano)> &keep = {});

} // namespace lumedra
