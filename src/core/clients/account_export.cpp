// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/clients/account_export.h"

#include "core/entry/per_year_data.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Chooses which per-year apply function lerTabela calls for each row.
enum class Tabela { pessoal, pressupostos, carteira };

void lerTabela(AccountExport &out, const Json &doc, const char *key, Tabela tabela, const QDateTime &now)
{
    // A null member returns without a warning. Any other value that is not an array adds one
    // warning, and the whole table is skipped.
    const Json &rows = jsonMember(doc, key);
    if (!rows.is_array()) {
        if (!rows.is_null())
            out.warnings << u"%1: not an array, ignored"_s.arg(QString::fromLatin1(key));
        return;
    }
    int index = 0;
    for (const Json &row : rows) {
        // Positions count every row, including skipped ones, so a warning such as
        // "pessoal_por_ano[3]" points to the row's place in the file.
        const QString where = u"%1[%2]"_s.arg(QString::fromLatin1(key)).arg(index++);
        if (!row.is_object()) {
            out.warnings << where + u": not an object"_s;
            continue;
        }
        const QString clienteId = jsonToText(jsonMember(row, "cliente_id"));
        // A missing or unreadable year falls back to 0, and like any year ≤ 0 it skips the row.
        const int ano = jsonToInt(jsonMember(row, "ano"), 0);
        if (ano <= 0) {
            out.warnings << where + u": no valid year"_s;
            continue;
        }
        Cliente *cliente = nullptr;
        // The search is linear and the first match wins, so rows for a duplicated id all go to the
        // first client. out.clientes is not resized in this loop, so the pointer stays valid.
        for (Cliente &c : out.clientes) {
            if (c.id == clienteId) {
                cliente = &c;
                break;
            }
        }
        if (!cliente) {
            out.warnings << where + u": unknown client \"%1\""_s.arg(clienteId);
            continue;
        }
        const auto it = row.find("data");
        // A row without "data" passes null, and the apply function decides what that means.
        const Json *data = it == row.end() ? nullptr : &*it;
        QString error;
        switch (tabela) {
        case Tabela::pessoal:
            error = applyPessoalData(*cliente, ano, data);
            break;
        case Tabela::pressupostos:
            error = applyPressupostosData(*cliente, ano, data, now);
            break;
        case Tabela::carteira:
            error = applyCarteiraData(*cliente, ano, data, now);
            break;
        }
        // Errors from an apply function become warnings naming the table position, client and
        // year. Other rows still go on.
        if (!error.isEmpty())
            out.warnings << u"%1 (client %2, year %3): %4"_s.arg(where, clienteId).arg(ano).arg(error);
    }
}

} // namespace

AccountExportResult readAccountExport(const Json &doc, const QDateTime &now)
{
    AccountExportResult result;
    // These two checks are the only hard errors: value stays empty and only error is set.
    if (!doc.is_object()) {
        result.error = u"The account export is not a JSON object."_s;
        return result;
    }
    const Json &clientes = jsonMember(doc, "clientes");
    if (!clientes.is_array()) {
        result.error = u"The account export has no \"clientes\" array."_s;
        return result;
    }
    AccountExport out;
    out.exportedAt = jsonToText(jsonMember(doc, "exported_at"));
    out.email = jsonToText(jsonMember(doc, "email"));
    out.ownerId = jsonToText(jsonMember(doc, "owner_id"));
    // The current year is the fallback year list for clients whose anos yield nothing.
    const int currentYear = now.date().year();
    int index = 0;
    for (const Json &row : clientes) {
        // Rows that are not objects are skipped with a warning; index still advances, so later
        // warnings keep file positions.
        if (row.is_object())
            out.clientes.append(Cliente::fromDb(row, currentYear));
        else
            out.warnings << u"clientes[%1]: not an object"_s.arg(index);
        ++index;
    }
    // Clients must be read first, because each per-year row finds its client in out.clientes.
    lerTabela(out, doc, "pessoal_por_ano", Tabela::pessoal, now);
    lerTabela(out, doc, "pressupostos_por_ano", Tabela::pressupostos, now);
    lerTabela(out, doc, "carteira_digital_por_ano", Tabela::carteira, now);
    // A result with warnings still counts as read: value is set and error stays empty.
    result.value = std::move(out);
    return result;
}

AccountExportResult readAccountExportFile(const QString &path, const QDateTime &now)
{
    AccountExportResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = u"Cannot open %1: %2"_s.arg(path, file.errorString());
        return result;
    }
    QString parseError;
    const std::optional<Json> doc = parseJson(file.readAll(), &parseError);
    if (!doc) {
        result.error = u"%1 is not valid JSON: %2"_s.arg(path, parseError);
        return result;
    }
    return readAccountExport(*doc, now);
}

} // namespace lumedra
