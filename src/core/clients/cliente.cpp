// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/clients/cliente.h"

#include "core/common/json_fields.h"

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

Json textOrNull(const QString &s)
{
    // Empty text becomes JSON null, so optional columns are stored as null rather than "".
    return s.isEmpty() ? Json(nullptr) : Json(toStd(s));
}

} // namespace

Json Cliente::toDb(const QString &ownerId) const
{
    Json row = Json::object();
    row["id"] = toStd(id);
    // The owner id comes from the caller; Cliente itself does not hold it.
    row["owner_id"] = toStd(ownerId);
    row["nome"] = toStd(nome);
    row["nif"] = textOrNull(nif);
    row["responsavel"] = textOrNull(responsavel);
    row["email"] = textOrNull(email);
    row["telemovel"] = textOrNull(telemovel);
    row["tipo_cliente"] = toStd(tipoCliente);
    row["idioma_preferido"] = toStd(appLangCode(idiomaPreferido));
    Json a = Json::array();
    // Years are written in their stored order, including any duplicates.
    for (int y : anos)
        a.push_back(y);
    row["anos"] = std::move(a);
    return row;
}

Cliente Cliente::fromDb(const Json &row, int currentYear)
{
    enum Key : std::size_t { kId, kNome, kNif, kResponsavel, kEmail, kTelemovel, kTipo, kIdioma, kAnos, kLang, kKeys };
    static constexpr JsonFields<kKeys>::Names kNames = {
        "id", "nome", "nif", "responsavel", "email", "telemovel", "tipo_cliente", "idioma_preferido", "anos", "lang"};
    const JsonFields<kKeys> m(row, kNames);
    Cliente c;
    // `lang` is read only when `idioma_preferido` reads as null.
    const Json &lang = m[kIdioma].is_null() ? m[kLang] : m[kIdioma];
    // The code is lowercased, so "EN" gives en. Any other code, known or not, gives pt.
    const QString code = lang.is_null() ? u"pt"_s : jsonToText(lang).toLower();
    c.idiomaPreferido = code == u"en" ? AppLang::en : AppLang::pt;

    const Json &anos = m[kAnos];
    if (anos.is_array()) {
        for (const Json &e : anos) {
            bool ok = false;
            // Each element is read as text and then as an integer, so both 2024 and "2024" are
            // kept. Zero and negatives are dropped, and duplicates are kept.
            const int y = jsonToText(e).toInt(&ok);
            if (ok && y > 0)
                c.anos.append(y);
        }
    }
    // If anos is not an array or no element survives, the list falls back to the current year, so
    // it is never empty after fromDb.
    if (c.anos.isEmpty())
        c.anos.append(currentYear);

    c.id = jsonToText(m[kId]);
    c.nome = jsonToText(m[kNome]);
    c.nif = jsonToText(m[kNif]);
    c.responsavel = jsonToText(m[kResponsavel]);
    c.email = jsonToText(m[kEmail]);
    c.telemovel = jsonToText(m[kTelemovel]);
    const Json &tipo = m[kTipo];
    // Only null gives the default; any other value is kept as text and is not checked against
    // "consultoria" or "software".
    c.tipoCliente = tipo.is_null() ? u"consultoria"_s : jsonToText(tipo);
    return c;
}

QString Cliente::novoId(const QDateTime &now)
{
    // Two calls within the same millisecond give the same id.
    return QString::number(now.toMSecsSinceEpoch());
}

Cliente *findCliente(QList<Cliente> &clientes, const QString &id)
{
    for (Cliente &c : clientes) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

const Cliente *findCliente(const QList<Cliente> &clientes, const QString &id)
{
    // Reuses the mutable search; the pointer goes back as const, so callers cannot change the list
    // through it.
    return findCliente(const_cast<QList<Cliente> &>(clientes), id);
}

} // namespace lumedra
