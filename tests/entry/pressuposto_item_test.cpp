// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "entry/per_year_data.h"
#include "entry/pressuposto_item.h"

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

// A fixed clock, passed to the readers as the current time.
const QDateTime kNow(QDate(2026, 3, 15), QTime(10, 30, 0));

} // namespace

TEST(PressupostoTipo, NamesLabelsAndSections)
{
    EXPECT_EQ(tipoName(PressupostoTipo::ativoFinanceiro), u"ativoFinanceiro"_s);
    // Every kind's name round-trips; names are case sensitive, so "Receita" is not one.
    for (PressupostoTipo t : allPressupostoTipos())
        EXPECT_EQ(tipoFromName(tipoName(t)), t);
    EXPECT_FALSE(tipoFromName(u"Receita"));
    EXPECT_EQ(tipoLabel(PressupostoTipo::mercadorias, AppLang::pt),
              u"Mercadorias / Matérias\u2011primas (custo)"_s);
    EXPECT_EQ(tipoLabel(PressupostoTipo::mercadorias, AppLang::en), u"Merchandise / Raw materials (expense)"_s);
    EXPECT_EQ(tipoLabel(PressupostoTipo::financiamentoSaida, AppLang::pt), u"Financiamento (saída de caixa -)"_s);

    // Every kind but the automatic wallet kind appears in exactly one section.
    QList<PressupostoTipo> seen;
    // The sections' lists together hold one kind fewer than the total, and the one missing is
    // ativoFinanceiro.
    for (PressSection s : allPressSections())
        seen += typesForSection(s);
    EXPECT_EQ(seen.size(), kNumPressupostoTipos - 1);
    EXPECT_FALSE(seen.contains(PressupostoTipo::ativoFinanceiro));
    EXPECT_EQ(typesForSection(PressSection::caixaOperacional),
              (QList<PressupostoTipo>{PressupostoTipo::recebimentoClientes, PressupostoTipo::recebimentoOutros,
                                      PressupostoTipo::pagamentoFornecedores, PressupostoTipo::pagamentoOutros}));
    EXPECT_EQ(sectionTitle(PressSection::passivos, AppLang::en), u"Liabilities / Debt"_s);
}

TEST(PressupostoItemJson, WritesKeysInOrder)
{
    PressupostoItem item{u"a1"_s, PressupostoTipo::receita, u"Venda"_s, 400000, kNow};
    // The month is written first, then the item fields. The amount is a real with ".0", and the
    // creation time is in ISO form with milliseconds.
    EXPECT_EQ(itemToJson(item, 3).dump(),
              R"({"mes":3,"id":"a1","tipo":"receita","descricao":"Venda","valor":400000.0,"criadoEm":"2026-03-15T10:30:00.000"})");
    // With every field present, the fallback time is never used.
    const PressupostoItem back = itemFromJson(itemToJson(item, 3), QDateTime());
    EXPECT_EQ(back, item);
}

TEST(PressupostoItemJson, TolerantReads)
{
    struct Case
    {
        const char *json;
        PressupostoTipo tipo;
        double valor;
    };
    // An unknown or missing kind becomes fse. An amount given as text is trimmed and may use a
    // decimal comma; text that does not parse gives 0, and a missing amount is 0.
    const Case cases[] = {
        {R"({"tipo": "xyz", "valor": 10})", PressupostoTipo::fse, 10},
        {R"({"tipo": "receita", "valor": "12,5"})", PressupostoTipo::receita, 12.5},
        {R"({"valor": "abc"})", PressupostoTipo::fse, 0},
        {R"({"tipo": "ativo", "valor": " 7.25 "})", PressupostoTipo::ativo, 7.25},
        {R"({"tipo": "ativo"})", PressupostoTipo::ativo, 0},
    };
    for (const Case &c : cases) {
        const PressupostoItem i = itemFromJson(Json::parse(c.json), kNow);
        EXPECT_EQ(i.tipo, c.tipo) << c.json;
        EXPECT_DOUBLE_EQ(i.valor, c.valor) << c.json;
    }
    const PressupostoItem noId = itemFromJson(Json::parse(R"({"id": "", "criadoEm": "ontem"})"), kNow);
    // An empty id is replaced by one made from the fallback time in milliseconds times 1000, and
    // an unreadable creation time takes the fallback time.
    EXPECT_EQ(noId.id, QString::number(kNow.toMSecsSinceEpoch() * 1000));
    EXPECT_EQ(noId.criadoEm, kNow);
}

TEST(PressupostoItemJson, MonthReadingRules)
{
    struct Case
    {
        const char *mes;
        int expected;
    };
    // Numbers lose their fractional part and quoted integers are trimmed, while null, non-numeric
    // text and quoted decimals read as January. No range check happens here, so 0, 13 and -2 pass
    // through.
    const Case cases[] = {{"3", 3}, {"3.0", 3}, {"3.9", 3}, {"\"3\"", 3}, {"\" 4 \"", 4}, {"13", 13},
                          {"null", 1}, {"\"x\"", 1}, {"\"3.0\"", 1}, {"0", 0}, {"-2", -2}};
    for (const Case &c : cases)
        EXPECT_EQ(mesFromJson(Json::parse(c.mes)), c.expected) << c.mes;
}

TEST(PressupostosLoad, MonthsSortingAndDroppedElements)
{
    // Months 13 and 0 are out of range and dropped, and the automatic wallet line is dropped by
    // its id. An element without a month goes to January, and a non-object is skipped.
    const Json data = Json::parse(R"([
        {"mes": "3", "id": "b", "tipo": "receita", "valor": 2, "criadoEm": "2026-03-02T09:00:00.000"},
        {"mes": 3.0, "id": "a", "tipo": "receita", "valor": 1, "criadoEm": "2026-03-01T09:00:00.000"},
        {"mes": 13, "id": "lost", "tipo": "receita", "valor": 99},
        {"mes": 0, "id": "lost0", "tipo": "receita", "valor": 99},
        {"mes": 5, "id": "_AUTO_CARTEIRA_VALOR", "tipo": "ativoFinanceiro", "valor": 5000},
        {"id": "jan", "tipo": "fse", "valor": 4},
        "not an object"
    ])");
    const YearData<PressupostosMeses> r = pressupostosFromData(data, kNow);
    ASSERT_TRUE(r.value);
    EXPECT_FALSE(r.failed());
    const PressupostosMeses &m = *r.value;
    // Months appear in the order they are first met, 3 before 1, while the items within a month
    // are sorted by creation time.
    EXPECT_EQ(m.keysAs<QList<int>>(), (QList<int>{3, 1}));
    ASSERT_EQ(m.value(3)->size(), 2);
    EXPECT_EQ(m.value(3)->at(0).id, u"a"_s); // oldest first
    EXPECT_EQ(m.value(3)->at(1).id, u"b"_s);
    EXPECT_EQ(m.value(1)->at(0).id, u"jan"_s); // no month reads as January
    EXPECT_FALSE(m.contains(5));

    // A non-array gives no value, which tells the caller to keep what it holds.
    EXPECT_FALSE(pressupostosFromData(Json::object(), kNow).value); // not an array: keep memory
}

TEST(PressupostosLoad, SaveDropsTheAutomaticLineAndRoundTrips)
{
    PressupostosMeses meses;
    // Months are inserted 2 then 1, and the saved array keeps that order.
    meses[2].append({u"x"_s, PressupostoTipo::fse, u"Luz"_s, 80, kNow});
    meses[2].append(makeAutoCarteiraItem(1000, kNow));
    meses[1].append({u"y"_s, PressupostoTipo::receita, u"Venda"_s, 500, kNow.addDays(-1)});
    const Json data = pressupostosToData(meses);
    // The automatic wallet line is not saved, so month 2 comes back with one item.
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0]["mes"], 2);
    EXPECT_EQ(data[1]["mes"], 1);
    const auto back = pressupostosFromData(data, QDateTime());
    ASSERT_TRUE(back.value);
    EXPECT_EQ(*back.value->value(1), *meses.value(1));
    EXPECT_EQ(back.value->value(2)->size(), 1);
}

TEST(PressupostosLoad, ApplyReplacesTheYearOrKeepsMemory)
{
    Cliente c;
    c.pressupostosPorAnoMes[2026][4].append({u"old"_s, PressupostoTipo::fse, {}, 1, kNow});
    // A null row leaves the year as it is and reports no error.
    EXPECT_EQ(applyPressupostosData(c, 2026, nullptr, kNow), QString());
    EXPECT_EQ(c.pressupostosPorAnoMes.value(2026)->value(4)->size(), 1); // no row: memory stays
    const Json notArray = Json::object();
    // A non-array also leaves the stored months untouched.
    applyPressupostosData(c, 2026, &notArray, kNow);
    EXPECT_TRUE(c.pressupostosPorAnoMes.value(2026)->contains(4));
    const Json data = Json::parse(R"([{"mes": 1, "id": "n", "tipo": "receita", "valor": 3}])");
    // A valid array replaces the whole year, so month 4 disappears.
    applyPressupostosData(c, 2026, &data, kNow);
    EXPECT_FALSE(c.pressupostosPorAnoMes.value(2026)->contains(4)); // replaced as a whole
    EXPECT_EQ(c.pressupostosPorAnoMes.value(2026)->value(1)->at(0).id, u"n"_s);
}

TEST(PessoalLoad, ReadsObjectsAndFailsTheYearOnAWrongType)
{
    Cliente c;
    Funcionario keep;
    keep.id = u"keep"_s;
    c.pessoalPorAno[2026].append(keep);

    const Json bad = Json::parse(R"([{"id": "a", "precoBase": 1000}, {"id": "b", "precoBase": "mil"}])");
    // A wrong type in any element fails the whole year: the error names the element index and the
    // key, and the stored list is kept.
    const QString error = applyPessoalData(c, 2026, &bad);
    EXPECT_TRUE(error.contains(u"data[1].precoBase"_s)) << error.toStdString();
    EXPECT_EQ(c.pessoalPorAno.value(2026)->at(0).id, u"keep"_s); // the list stays

    const Json good = Json::parse(R"([{"id": "a", "precoBase": 1000}, 42, {"id": "b"}])");
    // Non-object elements are skipped, so two employees are stored and written back.
    EXPECT_EQ(applyPessoalData(c, 2026, &good), QString());
    ASSERT_EQ(c.pessoalPorAno.value(2026)->size(), 2);
    EXPECT_EQ(c.pessoalPorAno.value(2026)->at(1).id, u"b"_s);
    EXPECT_EQ(pessoalToData(*c.pessoalPorAno.value(2026)).size(), 2u);
}
