// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "app/per_year_preload.h"

#include "entry/per_year_data.h"

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// An enum value outside the three cases falls through to an empty name.
QString perYearTableName(PerYearTable table)
{
    switch (table) {
    case PerYearTable::pessoal: return u"pessoal_por_ano"_s;
    case PerYearTable::pressupostos: return u"pressupostos_por_ano"_s;
    case PerYearTable::carteira: return u"carteira_digital_por_ano"_s;
    }
    return {};
}

QString applyPerYearRow(Cliente &cliente, PerYearTable table, const Json &row, const QDateTime &now)
{
    // A missing or unreadable "ano" reads as 0, and a non-object row is refused too, so both
    // return no error and change nothing.
    const int ano = jsonToInt(jsonMember(row, "ano"), 0);
    if (ano <= 0 || !row.is_object())
        return {};
    const auto it = row.find("data");
    // Null when the row has no "data" member; each apply function gets that null.
    const Json *data = it == row.end() ? nullptr : &*it;
    QString error;
    switch (table) {
    case PerYearTable::pessoal: error = applyPessoalData(cliente, ano, data); break;
    case PerYearTable::pressupostos: error = applyPressupostosData(cliente, ano, data, now); break;
    case PerYearTable::carteira: error = applyCarteiraData(cliente, ano, data, now); break;
    }
    if (error.isEmpty())
        return {};
    // For example: "pessoal_por_ano (cliente=<id>, ano=<year>): <reason>".
    return u"%1 (cliente=%2, ano=%3): %4"_s.arg(perYearTableName(table), cliente.id).arg(ano).arg(error);
}

QStringList applyPerYearRows(QList<Cliente> &clientes, PerYearTable table, const Json &rows, const QDateTime &now,
                             const std::function<bool(const QString &, int)> &keep)
{
    QStringList warnings;
    if (!rows.is_array())
        return warnings;
    for (const Json &row : rows) {
        if (!row.is_object())
            continue;
        const QString clienteId = jsonToText(jsonMember(row, "cliente_id"));
        const int ano = jsonToInt(jsonMember(row, "ano"), 0);
        // keep is asked before any client is matched, so a kept year is skipped for every client.
        if (ano <= 0 || (keep && keep(clienteId, ano)))
            continue;
        // The loop does not stop at the first match, so every client with that id gets the row.
        for (Cliente &c : clientes) {
            if (c.id != clienteId)
                continue;
            if (QString error = applyPerYearRow(c, table, row, now); !error.isEmpty())
                warnings << error;
        }
    }
    return warnings;
}

} // namespace lumedra
