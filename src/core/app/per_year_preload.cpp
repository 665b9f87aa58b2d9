// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/app/per_year_preload.h"

#include "core/entry/per_year_data.h"

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

QString perYearTableName(PerYearTable table)
{
    switch (table) {
    case PerYearTable::pessoal: return u"pessoal_por_ano"_s;
    case PerYearTable::pressupostos: return u"pressupostos_por_ano"_s;
    case PerYearTable::carteira: return u"carteira_digital_por_ano"_s;
    }
    // Reached only for a value outside the three enumerators, such as one cast from an integer;
    // any warning built from it then starts with an empty table name.
    return {};
}

bool yearInMemory(const Cliente &cliente, PerYearTable table, int ano)
{
    switch (table) {
    case PerYearTable::pessoal: return cliente.pessoalPorAno.contains(ano);
    case PerYearTable::pressupostos: return cliente.pressupostosPorAnoMes.contains(ano);
    case PerYearTable::carteira: return cliente.carteiraPorAno.contains(ano);
    }
    return false;
}

PerYearRowReader::PerYearRowReader(QList<Cliente> &clientes, PerYearTable table, QDateTime now, Keep keep)
    : m_clientes(clientes)
    , m_table(table)
    , m_now(std::move(now))
    , m_keep(std::move(keep))
{
}

// Rows that are not objects, name an unknown client or lack a year above 0 give an empty answer,
// as do rows the keep callback claims; only a failing apply function yields text.
QString PerYearRowReader::apply(const Json &row)
{
    if (!row.is_object())
        return {};
    // The index is built here, not in the constructor, so it reflects the list at the first row;
    // walking from the end lets an earlier duplicate overwrite a later one, e.g. ids [a, b, a]
    // leave a mapped to 0.
    if (!m_indexed) {
        // The first client of an id, as a search of the list would find it.
        for (qsizetype i = m_clientes.size() - 1; i >= 0; --i)
            m_byId.insert(m_clientes[i].id, i);
        m_indexed = true;
    }
    const auto found = m_byId.constFind(jsonToText(jsonMember(row, "cliente_id")));
    // A missing or unreadable year reads as 0 and is then rejected together with negative years.
    const int ano = jsonToInt(jsonMember(row, "ano"), 0);
    if (found == m_byId.constEnd() || ano <= 0)
        return {};
    Cliente &cliente = m_clientes[*found];
    // The keep callback is consulted only after the client and the year have been found valid.
    if (m_keep && m_keep(cliente, ano))
        return {};
    const auto it = row.find("data");
    // A missing data member reaches the apply function as a null pointer, leaving it to decide
    // what an absent payload means.
    const Json *data = it == row.end() ? nullptr : &*it;
    QString error;
    switch (m_table) {
    case PerYearTable::pessoal: error = applyPessoalData(cliente, ano, data); break;
    case PerYearTable::pressupostos: error = applyPressupostosData(cliente, ano, data, m_now); break;
    case PerYearTable::carteira: error = applyCarteiraData(cliente, ano, data, m_now); break;
    }
    if (error.isEmpty())
        return {};
    // The table name and client id fill %1 and %2 together; the year and the error are then
    // substituted in turn, e.g. "pessoal_por_ano (cliente=c1, ano=7): …".
    return u"%1 (cliente=%2, ano=%3): %4"_s.arg(perYearTableName(m_table), cliente.id).arg(ano).arg(error);
}

QStringList applyPerYearRows(QList<Cliente> &clientes, PerYearTable table, const Json &rows, const QDateTime &now,
                             const std::function<bool(const QString &, int)> &keep)
{
    QStringList warnings;
    // A non-array answer gives no warnings, the same as an empty array.
    if (!rows.is_array())
        return warnings;
    PerYearRowReader::Keep byId;
    if (keep)
        byId = [&keep](const Cliente &cliente, int ano) { return keep(cliente.id, ano); };
    PerYearRowReader reader(clientes, table, now, std::move(byId));
    for (const Json &row : rows) {
        if (QString error = reader.apply(row); !error.isEmpty())
            warnings << error;
    }
    return warnings;
}

} // namespace lumedra
