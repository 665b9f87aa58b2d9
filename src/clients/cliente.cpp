// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "clients/cliente.h"

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// An empty QString becomes JSON null, so optional columns such as nif and email hold null rather
// than an empty text.
Json textOrNull(const QString &s)
{
    return s.isEmpty() ? Json(nullptr) : Json(toStd(s));
}

} // namespace

// The owner id comes from the caller, not the object; anos goes out as a JSON number array in list
// order, e.g. {2023, 2024} gives [2023,2024].
Json Cliente::toDb(const QString &ownerId) const
{
    Json row = Json::object();
    row["id"] = toStd(id);
    row["owner_id"] = toStd(ownerId);
    row["nome"] = toStd(nome);
    row["nif"] = textOrNull(nif);
    row["responsavel"] = textOrNull(responsavel);
    row["email"] = textOrNull(email);
    row["telemovel"] = textOrNull(telemovel);
    row["tipo_cliente"] = toStd(tipoCliente);
    row["idioma_preferido"] = toStd(appLangCode(idiomaPreferido));
    Json a = Json::array();
    for (int y : anos)
        a.push_back(y);
    row["anos"] = std::move(a);
    return row;
}

Cliente Cliente::fromDb(const Json &row, int currentYear)
{
    Cliente c;
    // jsonMember gives null both for an absent key and a null value, so either case falls back to
    // the lang key.
    Json lang = jsonMember(row, "idioma_preferido");
    if (lang.is_null())
        lang = jsonMember(row, "lang");
    const QString code = lang.is_null() ? u"pt"_s : jsonToText(lang).toLower();
    // Any code other than "en" after lowering, unknown ones included, gives pt: "EN" gives en,
    // "es" gives pt.
    c.idiomaPreferido = code == u"en" ? AppLang::en : AppLang::pt;

    const Json &anos = jsonMember(row, "anos");
    if (anos.is_array()) {
        for (const Json &e : anos) {
            bool ok = false;
            // Each year is read through its text, so both 2024 and "2024" count; non-numeric
            // entries and years of zero or below are dropped.
            const int y = jsonToText(e).toInt(&ok);
            if (ok && y > 0)
                c.anos.append(y);
        }
    }
    // A client always ends with at least one year; when no entry survives, @p currentYear is used.
    if (c.anos.isEmpty())
        c.anos.append(currentYear);

    c.id = jsonToText(jsonMember(row, "id"));
    c.nome = jsonToText(jsonMember(row, "nome"));
    c.nif = jsonToText(jsonMember(row, "nif"));
    c.responsavel = jsonToText(jsonMember(row, "responsavel"));
    c.email = jsonToText(jsonMember(row, "email"));
    c.telemovel = jsonToText(jsonMember(row, "telemovel"));
    const Json &tipo = jsonMember(row, "tipo_cliente");
    // Only a null or absent tipo_cliente defaults to consultoria; an empty string stays empty.
    c.tipoCliente = tipo.is_null() ? u"consultoria"_s : jsonToText(tipo);
    return c;
}

QString Cliente::novoId(const QDateTime &now)
{
    // The id is the millisecond timestamp as decimal text, so two calls in the same millisecond
    // give the same id.
    return QString::number(now.toMSecsSinceEpoch());
}

} // namespace lumedra
