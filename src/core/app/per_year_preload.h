// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/clients/cliente.h"
#include "core/common/json_read.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace lumedra {

/// The three per-year tables the sign-in preload reads.
enum class PerYearTable { pessoal, pressupostos, carteira };

/// "pessoal_por_ano", "pressupostos_por_ano", "carteira_digital_por_ano".
QString perYearTableName(PerYearTable table);

/// Whether @p cliente already holds year @p ano of @p table in memory (loaded or edited by a
/// page), which the sign-in read must then leave as it is.
bool yearInMemory(const Cliente &cliente, PerYearTable table, int ano);

/**
 * Applies the rows of one per-year table (each with `cliente_id`, `ano` and `data`) one at a
 * time, as they arrive, to the matching clients' in-memory maps by the data pages' reading
 * rules. Rows of unknown clients, without a valid year, or for which @p keep answers true leave
 * memory alone. The clients are indexed by id at the first row: the list must not change while
 * rows are applied.
 */
class PerYearRowReader
{
public:
    using Keep = std::function<bool(const Cliente &cliente, int ano)>;

    PerYearRowReader(QList<Cliente> &clientes, PerYearTable table, QDateTime now, Keep keep = {});

    /// Applies @p row; answers why it could not be read, or nothing.
    QString apply(const Json &row);

private:
    QList<Cliente> &m_clientes;
    PerYearTable m_table;
    QDateTime m_now;
    Keep m_keep;
    QHash<QString, qsizetype> m_byId;
    bool m_indexed = false;
};

/// PerYearRowReader over a whole answer; one line per row that could not be read.
QStringList applyPerYearRows(QList<Cliente> &clientes, PerYearTable table, const Json &rows,
                             const QDateTime &now,
                             const std::function<bool(const QString &clienteId, int ano)> &keep = {});

} // namespace lumedra
