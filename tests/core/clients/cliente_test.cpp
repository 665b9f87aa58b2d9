// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/clients/cliente.h"

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

TEST(Cliente, ToDbWritesKeysInOrderAndEmptyTextsAsNull)
{
    // Keys come out in a fixed order, with owner_id taken from the argument. Empty texts are
    // written as null, and the default tipo_cliente is consultoria.
    Cliente c;
    c.id = u"1767225600000"_s;
    c.nome = u"Café Sol"_s;
    c.nif = u"123456789"_s;
    c.idiomaPreferido = AppLang::en;
    c.anos = {2025, 2026};
    EXPECT_EQ(c.toDb(u"user-1"_s).dump(),
              R"({"id":"1767225600000","owner_id":"user-1","nome":"Café Sol","nif":"123456789","responsavel":null,)"
              R"("email":null,"telemovel":null,"tipo_cliente":"consultoria","idioma_preferido":"en","anos":[2025,2026]})");
}

TEST(Cliente, FromDbReadingRules)
{
    struct Case
    {
        const char *row;
        QList<int> anos;
        AppLang lang;
    };
    // Numeric text in anos is read, while other text, negative values, zero and 2025.0 are
    // dropped. When nothing valid remains, or anos is not an array, the given year 2026 is used. A
    // non-null idioma_preferido wins. A null or missing one falls back to lang in any letter case,
    // and an unknown one gives pt.
    const Case cases[] = {
        {R"({"anos": ["2024", 2025, "x", -1]})", {2024, 2025}, AppLang::pt},
        {R"({"anos": null, "lang": "EN"})", {2026}, AppLang::en},
        {R"({"anos": "2024", "idioma_preferido": null, "lang": "En"})", {2026}, AppLang::en},
        {R"({"anos": [0, -3], "idioma_preferido": "pt", "lang": "en"})", {2026}, AppLang::pt},
        {R"({"anos": [2025.0, 2023], "idioma_preferido": "fr"})", {2023}, AppLang::pt},
        {R"({})", {2026}, AppLang::pt},
    };
    for (const Case &c : cases) {
        const Cliente cl = Cliente::fromDb(Json::parse(c.row), 2026);
        EXPECT_EQ(cl.anos, c.anos) << c.row;
        EXPECT_EQ(cl.idiomaPreferido, c.lang) << c.row;
    }
}

TEST(Cliente, FromDbTextsAndRoundTrip)
{
    // The numeric id becomes the text "42", a null nif becomes an empty string, and unknown keys
    // are ignored.
    const Json row = Json::parse(R"({"id": 42, "nome": "Loja", "nif": null, "email": "a@b.pt", "owner_id": "u",
                                     "tipo_cliente": "software", "created_at": "2026-01-01", "extra": [1]})");
    const Cliente c = Cliente::fromDb(row, 2026);
    EXPECT_EQ(c.id, u"42"_s);
    EXPECT_EQ(c.nif, QString());
    EXPECT_EQ(c.responsavel, QString());
    EXPECT_EQ(c.email, u"a@b.pt"_s);
    EXPECT_EQ(c.tipoCliente, u"software"_s);
    EXPECT_EQ(Cliente::fromDb(Json::object(), 2026).tipoCliente, u"consultoria"_s);
    EXPECT_TRUE(c.pessoalPorAno.isEmpty());

    // c got its years from the fallback 2026. Reading its row back with 1999 keeps 2026, because
    // the years written to the row take precedence over the fallback.
    const Cliente back = Cliente::fromDb(c.toDb(u"u"_s), 1999);
    EXPECT_EQ(back.toDb(u"u"_s), c.toDb(u"u"_s));
    // The new id is the time in milliseconds since the epoch, written as decimal text.
    EXPECT_EQ(Cliente::novoId(QDateTime::fromMSecsSinceEpoch(1767225600123)), u"1767225600123"_s);
}
