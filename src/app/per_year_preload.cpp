// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "app/per_year_preload.h"

#include "entry/per_year_data.h"

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

QString perYearTableName(PerYearTable table)
{
    switch (table) {
    case PerYearTable::pessoal: return u"pessoal_por_ano"_s;
    case PerYearTable::pressupostos: return u"pressupostos_por_ano"_s;
    case PerYearTable::carteira: return u"carteira_digital_por_ano"_s;
    }
    return {};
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
        if (ano <= 0 || (keep && keep(clienteId, ano)))
            continue;
        const auto it = row.find("data");
        const Json *data = it == row.end() ? nullptr : &*it;
        for (Cliente &c : clientes) {
            if (c.id != clienteId)
                continue;
            QString error;
            switch (table) {
            case PerYearTable::pessoal: error = applyPessoalData(c, ano, data); break;
            case PerYearTable::pressupostos: error = applyPressupostosData(c, ano, data, now); break;
            case PerYearTable::carteira: error = applyCarteiraData(c, ano, data, now); break;
            }
            if (!error.isEmpty())
                warnings << u"%1 (cliente=%2, ano=%3): %4"_s.arg(perYearTableName(table), clienteId).arg(ano).arg(error);
        }
    }
    return warnings;
}

} // namespace lumedra
