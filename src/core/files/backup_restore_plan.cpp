// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/files/backup_restore_plan.h"

#include "core/files/backup_payload.h"

#include <set>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

/// At most @p max ids, then "…".
QString someIds(const QStringList &ids, qsizetype max = 10)
{
    // With 12 ids, the first 10 are joined by ", " and then ", …" is added. With exactly 10 ids,
    // no ellipsis is added.
    QString out = ids.mid(0, max).join(u", "_s);
    if (ids.size() > max)
        out += u", …"_s;
    return out;
}

} // namespace

RestorePlan planRestore(BackupContents contents, const QString &ownerId, const QList<int> &selectedYears)
{
    // The rows move into the plan: a large backup's rows are never held twice.
    RestorePlan plan;
    const std::set<int> selected(selectedYears.cbegin(), selectedYears.cend());
    const std::string owner = toStd(ownerId);

    RestoreTable clientes{u"clientes"_s, {}, Json::array()};
    std::set<std::string> ids;
    if (contents.clientes.is_array()) {
        for (Json &row : contents.clientes) {
            if (!row.is_object())
                continue;
            const QString id = jsonToText(jsonMember(row, "id"));
            // A row without id text, or whose name is blank after trimming, is skipped before
            // anything else.
            if (id.isEmpty() || jsonToText(jsonMember(row, "nome")).trimmed().isEmpty())
                continue;
            Json copy = std::move(row);
            // Whatever owner the backup held, the row is written into the restoring account.
            copy["owner_id"] = owner;
            const Json &anos = jsonMember(copy, "anos");
            // The year filter applies only when `anos` is a list. A row without one is kept as it
            // is.
            if (anos.is_array()) {
                Json kept = Json::array();
                for (const Json &y : anos) {
                    if (const auto year = backupYearOf(y); year && selected.contains(*year))
                        kept.push_back(*year);
                }
                // Skipping the client here also drops its per-year rows, because its id never
                // enters `ids`.
                if (kept.empty())
                    continue;
                copy["anos"] = std::move(kept);
            }
            // A backup may list a client twice (an incremental on top of a full one merged by
            // hand); one upsert may not touch a row twice, so the later copy wins.
            const std::string key = toStd(id);
            // The later copy replaces the earlier one in place, which keeps the first position.
            // `clienteIds` is not appended again, so `clientes` counts distinct clients. Each
            // duplicate costs a scan of the kept rows.
            if (ids.contains(key)) {
                for (Json &earlier : clientes.rows) {
                    if (jsonToText(jsonMember(earlier, "id")) == id)
                        earlier = std::move(copy);
                }
                continue;
            }
            ids.insert(key);
            plan.clienteIds.append(id);
            clientes.rows.push_back(std::move(copy));
        }
    }
    plan.clientes = int(clientes.rows.size());
    plan.rows = plan.clientes;
    // The client table goes first so that per-year rows find their clients already written.
    plan.tables.append(std::move(clientes));

    std::set<std::pair<std::string, int>> clienteYears;
    for (const QString &table : backupYearTables()) {
        const std::string key = toStd(table);
        // `eni_lda_por_ano` gets an empty conflict target, meaning its primary key. The other
        // tables match on the owner, client and year triple.
        RestoreTable t{table, table == u"eni_lda_por_ano"_s ? QString() : u"owner_id,cliente_id,ano"_s, Json::array()};
        if (!contents.yearRows.is_object() || !contents.yearRows.contains(key))
            continue;
        Json &rows = contents.yearRows[key];
        if (!rows.is_array())
            continue;
        std::set<std::pair<std::string, int>> seen;
        for (Json &row : rows) {
            if (!row.is_object())
                continue;
            const std::string cliente = toStd(jsonToText(jsonMember(row, "cliente_id")));
            const auto ano = backupYearOf(jsonMember(row, "ano"));
            // A row is skipped when its year is not an integer, its client was not taken, its year
            // is not selected, or the same (client, year) pair already appeared in this table.
            // Within a per-year table the first copy wins, unlike clients.
            if (!ano || !ids.contains(cliente) || !selected.contains(*ano) || !seen.insert({cliente, *ano}).second)
                continue;
            Json copy = std::move(row);
            copy.erase("id");
            copy["owner_id"] = owner;
            // The year is written back as an integer, so "2024" becomes 2024.
            copy["ano"] = *ano;
            // The set spans all tables. For example, client A with 2023 in two tables and 2024 in
            // one adds up to years = 2.
            clienteYears.insert({cliente, *ano});
            t.rows.push_back(std::move(copy));
        }
        // Tables with no rows kept are left out of the plan entirely.
        if (t.rows.empty())
            continue;
        plan.rows += int(t.rows.size());
        plan.tables.append(std::move(t));
    }
    plan.years = int(clienteYears.size());
    return plan;
}

int countExistingClientes(const RestorePlan &plan, const QSet<QString> &accountClienteIds)
{
    int n = 0;
    for (const QString &id : plan.clienteIds) {
        // `clienteIds` is already deduplicated, so each client counts once.
        if (accountClienteIds.contains(id))
            ++n;
    }
    return n;
}

QString restoreSummary(const RestoreReport &r, AppLang lang)
{
    const QString counts = _t(lang, u"Anos: %1 • Linhas: %2"_s, u"Years: %1 • Rows: %2"_s).arg(r.years).arg(r.rows);
    if (r.ok()) {
        return _t(lang, u"Importação concluída. Clientes restaurados/atualizados: "_s,
                  u"Import completed. Clients restored/updated: "_s)
               + QString::number(r.clientes) + u'\n' + counts;
    }
    QString out = _t(lang, u"Falhou a importação: "_s, u"Import failed: "_s) + r.error;
    out += u'\n'
           + _t(lang, u"Escrito antes da falha: %1 clientes, %2 anos, %3 linhas."_s,
                u"Written before the failure: %1 clients, %2 years, %3 rows."_s)
                 .arg(r.clientes)
                 .arg(r.years)
                 .arg(r.rows);
    if (!r.writtenClienteIds.isEmpty())
        out += u'\n' + _t(lang, u"Clientes escritos: "_s, u"Clients written: "_s) + someIds(r.writtenClienteIds);
    // When the failed batch had no ids, "—" is shown instead.
    if (!r.failedTable.isEmpty()) {
        out += u'\n' + _t(lang, u"Não escrito (%1): "_s, u"Not written (%1): "_s).arg(r.failedTable)
               + (r.failedIds.isEmpty() ? u"—"_s : someIds(r.failedIds));
    }
    out += u'\n'
           + _t(lang, u"O resto da conta ficou como estava."_s, u"The rest of the account was left as it was."_s);
    return out;
}

} // namespace lumedra
