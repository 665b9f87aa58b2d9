// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/entry/per_year_data.h"
#include "core/entry/pressuposto_item.h"

#include <optional>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

// A fixed now passed to every loader, so filled-in creation times and generated ids are
// predictable.
const QDateTime kNow(QDate(2026, 3, 15), QTime(10, 30, 0));

} // namespace

TEST(PressupostoTipo, NamesLabelsAndSections)
{
    EXPECT_EQ(tipoName(PressupostoTipo::ativoFinanceiro), u"ativoFinanceiro"_s);
    // Every kind's name reads back to the same kind.
    for (PressupostoTipo t : allPressupostoTipos())
        EXPECT_EQ(tipoFromName(tipoName(t)), t);
    // Names match exactly, so a capitalized kind name reads as no kind.
    EXPECT_FALSE(tipoFromName(u"Receita"));
    // The Portuguese label uses a non-breaking hyphen, U+2011, inside Matérias-primas.
    EXPECT_EQ(tipoLabel(PressupostoTipo::mercadorias, AppLang::pt),
              u"Mercadorias / Matérias\u2011primas (custo)"_s);
    EXPECT_EQ(tipoLabel(PressupostoTipo::mercadorias, AppLang::en), u"Merchandise / Raw materials (expense)"_s);
    EXPECT_EQ(tipoLabel(PressupostoTipo::financiamentoSaida, AppLang::pt), u"Financiamento (saída de caixa -)"_s);

    // Every kind but the automatic wallet kind appears in exactly one section.
    QList<PressupostoTipo> seen;
    for (PressSection s : allPressSections())
        seen += typesForSection(s);
    // Across all sections the kinds add up to one fewer than the total, and ativoFinanceiro is the
    // one left out.
    EXPECT_EQ(seen.size(), kNumPressupostoTipos - 1);
    EXPECT_FALSE(seen.contains(PressupostoTipo::ativoFinanceiro));
    // The operating-cash section lists its kinds in this fixed order.
    EXPECT_EQ(typesForSection(PressSection::caixaOperacional),
              (QList<PressupostoTipo>{PressupostoTipo::recebimentoClientes, PressupostoTipo::recebimentoOutros,
                                      PressupostoTipo::pagamentoFornecedores, PressupostoTipo::pagamentoOutros}));
    EXPECT_EQ(sectionTitle(PressSection::passivos, AppLang::en), u"Liabilities / Debt"_s);
}

TEST(PressupostoItemJson, WritesKeysInOrder)
{
    PressupostoItem item{u"a1"_s, PressupostoTipo::receita, u"Venda"_s, 400000, kNow};
    // Keys come out as mes, id, tipo, descricao, valor, criadoEm; valor is written as a floating
    // number, so 400000 prints as 400000.0, and criadoEm carries milliseconds and no zone.
    EXPECT_EQ(itemToJson(item, 3).dump(),
              R"({"mes":3,"id":"a1","tipo":"receita","descricao":"Venda","valor":400000.0,"criadoEm":"2026-03-15T10:30:00.000"})");
    // The month lives only in the JSON, not in the item, and an invalid now changes nothing when
    // every field is present.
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
    // An unknown or missing tipo falls back to fse; valor reads from a number or from a trimmed
    // string with either decimal mark, and a missing or unreadable valor becomes 0.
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
    // An empty id and an unreadable criadoEm both come from now: the id as its microseconds since
    // the epoch, the date as now itself.
    const PressupostoItem noId = itemFromJson(Json::parse(R"({"id": "", "criadoEm": "ontem"})"), kNow);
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
    // Fractions are dropped, so 3.9 gives 3; strings are trimmed and read only as whole numbers,
    // so "3.0" fails; null or unreadable input gives January, and out-of-range months such as 13,
    // 0 or -2 pass through unchanged for the loader to judge.
    const Case cases[] = {{"3", 3}, {"3.0", 3}, {"3.9", 3}, {"\"3\"", 3}, {"\" 4 \"", 4}, {"13", 13},
                          {"null", 1}, {"\"x\"", 1}, {"\"3.0\"", 1}, {"0", 0}, {"-2", -2}};
    for (const Case &c : cases)
        EXPECT_EQ(mesFromJson(Json::parse(c.mes)), c.expected) << c.mes;
}

TEST(PressupostosLoad, MonthsSortingAndDroppedElements)
{
    // One line per element: months 13 and 0 are out of range, the _AUTO_CARTEIRA_VALOR line is the
    // automatic wallet line, the element with no mes goes to January, and the string is not an
    // object.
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
    // Months keep the order they first appear in, 3 before 1, not numeric order.
    EXPECT_EQ(m.keysAs<QList<int>>(), (QList<int>{3, 1}));
    ASSERT_EQ(m.value(3)->size(), 2);
    EXPECT_EQ(m.value(3)->at(0).id, u"a"_s); // oldest first
    EXPECT_EQ(m.value(3)->at(1).id, u"b"_s);
    EXPECT_EQ(m.value(1)->at(0).id, u"jan"_s); // no month reads as January
    // Month 5 held only the automatic line, which the loader leaves out, so that month is never
    // created.
    EXPECT_FALSE(m.contains(5));

    // A non-array gives no value, which callers take as keeping what is in memory.
    EXPECT_FALSE(pressupostosFromData(Json::object(), kNow).value); // not an array: keep memory
}

TEST(PressupostosLoad, SortIsOldestFirstAndStable)
{
    // d2 and d3 differ by one millisecond, so ordering must use the full timestamp.
    const QDateTime d1(QDate(2026, 3, 1), QTime(23, 0));
    const QDateTime d2(QDate(2026, 3, 2), QTime(8, 59, 59, 999));
    const QDateTime d3(QDate(2026, 3, 2), QTime(9, 0));
    QList<PressupostoItem> lines{{u"c"_s, PressupostoTipo::fse, {}, 0, d3},
                                 {u"a"_s, PressupostoTipo::fse, {}, 0, d1},
                                 {u"b1"_s, PressupostoTipo::fse, {}, 0, d2},
                                 {u"b2"_s, PressupostoTipo::fse, {}, 0, d2}};
    sortByCriadoEm(lines);
    QStringList ids;
    for (const PressupostoItem &i : lines)
        ids << i.id;
    // b1 and b2 share a time and keep their input order, so the sort is stable.
    EXPECT_EQ(ids, (QStringList{u"a"_s, u"b1"_s, u"b2"_s, u"c"_s}));
}

TEST(PressupostosLoad, LinesWithoutAnIdEachGetTheirOwn)
{
    // The now of the load in microseconds is already taken by a stored line.
    const QString nowMicros = QString::number(kNow.toMSecsSinceEpoch() * 1000);
    // Three lines lack an id, two missing and one empty, and a fourth stores the id that an empty
    // one would take from now, so the generated ids must step past it and past each other.
    const Json data = Json::parse(R"([
        {"mes": 2, "tipo": "fse", "valor": 1},
        {"mes": 2, "id": "", "tipo": "fse", "valor": 2},
        {"mes": 7, "tipo": "receita", "valor": 3},
        {"mes": 2, "id": ")" + nowMicros.toStdString() + R"(", "tipo": "fse", "valor": 4}
    ])");
    const YearData<PressupostosMeses> r = pressupostosFromData(data, kNow);
    ASSERT_TRUE(r.value);
    QStringList ids;
    for (const auto &[mes, lines] : *r.value) {
        for (const PressupostoItem &i : lines)
            ids << i.id;
    }
    ASSERT_EQ(ids.size(), 4);
    // Four distinct ids: no generated id repeats another or the stored one.
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 4) << ids.join(u' ').toStdString();
    for (const QString &id : ids) {
        // Generated ids stay whole numbers written in digits, like the one derived from now.
        bool digits = false;
        id.toLongLong(&digits);
        EXPECT_TRUE(digits) << "the id keeps its form: " << id.toStdString();
    }
    EXPECT_TRUE(ids.contains(nowMicros)) << "a stored id stays as it was";
}

TEST(PressupostosLoad, SaveDropsTheAutomaticLineAndRoundTrips)
{
    // Month 2 is created first, so it is written first.
    PressupostosMeses meses;
    meses[2].append({u"x"_s, PressupostoTipo::fse, u"Luz"_s, 80, kNow});
    meses[2].append(makeAutoCarteiraItem(1000, kNow));
    meses[1].append({u"y"_s, PressupostoTipo::receita, u"Venda"_s, 500, kNow.addDays(-1)});
    // Each line becomes one element carrying its month; the automatic line is left out, so three
    // lines give two elements.
    const Json data = pressupostosToData(meses);
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0]["mes"], 2);
    EXPECT_EQ(data[1]["mes"], 1);
    // An invalid now does not matter here because every saved line has its id and creation time.
    const auto back = pressupostosFromData(data, QDateTime());
    ASSERT_TRUE(back.value);
    EXPECT_EQ(*back.value->value(1), *meses.value(1));
    // Month 2 comes back with only the Luz line.
    EXPECT_EQ(back.value->value(2)->size(), 1);
}

TEST(PressupostosLoad, ApplyReplacesTheYearOrKeepsMemory)
{
    Cliente c;
    c.pressupostosPorAnoMes[2026][4].append({u"old"_s, PressupostoTipo::fse, {}, 1, kNow});
    // A null row returns no error and leaves the stored year as it was.
    EXPECT_EQ(applyPressupostosData(c, 2026, nullptr, kNow), QString());
    EXPECT_EQ(c.pressupostosPorAnoMes.value(2026)->value(4)->size(), 1); // no row: memory stays
    const Json notArray = Json::object();
    // A non-array also leaves the year in place.
    applyPressupostosData(c, 2026, &notArray, kNow);
    EXPECT_TRUE(c.pressupostosPorAnoMes.value(2026)->contains(4));
    const Json data = Json::parse(R"([{"mes": 1, "id": "n", "tipo": "receita", "valor": 3}])");
    // A valid array replaces the whole year, so month 4, absent from the data, is gone.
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
    // A field of the wrong type fails the whole year, the error names its path as
    // data[index].field, and the stored list is not touched.
    const QString error = applyPessoalData(c, 2026, &bad);
    EXPECT_TRUE(error.contains(u"data[1].precoBase"_s)) << error.toStdString();
    EXPECT_EQ(c.pessoalPorAno.value(2026)->at(0).id, u"keep"_s); // the list stays

    // Elements that are not objects are skipped and missing fields are allowed, so two employees
    // load.
    const Json good = Json::parse(R"([{"id": "a", "precoBase": 1000}, 42, {"id": "b"}])");
    EXPECT_EQ(applyPessoalData(c, 2026, &good), QString());
    ASSERT_EQ(c.pessoalPorAno.value(2026)->size(), 2);
    EXPECT_EQ(c.pessoalPorAno.value(2026)->at(1).id, u"b"_s);
    EXPECT_EQ(pessoalToData(*c.pessoalPorAno.value(2026)).size(), 2u);
}

TEST(PessoalLoad, EqualRolesShareOneTextAndKeepTheirValues)
{
    const Json data = Json::parse(R"([{"id": "a", "funcao": "Técnica"}, {"id": "b", "funcao": "Gestor"},
                                      {"id": "c", "funcao": "Técnica"}, {"id": "d"}, {"id": "e", "funcao": ""}])");
    const YearData<QList<Funcionario>> r = pessoalFromData(data);
    ASSERT_TRUE(r.value);
    const QList<Funcionario> &lista = *r.value;
    ASSERT_EQ(lista.size(), 5);
    EXPECT_EQ(lista[0].funcao, u"Técnica"_s);
    EXPECT_EQ(lista[1].funcao, u"Gestor"_s);
    EXPECT_EQ(lista[2].funcao, u"Técnica"_s);
    // Equal role texts read from different rows point at the same character buffer, while a
    // different role has its own.
    EXPECT_EQ(lista[0].funcao.constData(), lista[2].funcao.constData()); // one copy
    EXPECT_NE(lista[0].funcao.constData(), lista[1].funcao.constData());
    // A missing role and an empty one both read as empty.
    EXPECT_TRUE(lista[3].funcao.isEmpty());
    EXPECT_TRUE(lista[4].funcao.isEmpty());

    // Sharing is copy-on-write: editing one employee's role leaves the other's alone.
    QList<Funcionario> edited = lista;
    // The append detaches only edited[2]'s text; edited[0] still shares the original buffer with
    // lista.
    edited[2].funcao.append(u" sénior"_s);
    EXPECT_EQ(edited[0].funcao, u"Técnica"_s);
    EXPECT_EQ(edited[2].funcao, u"Técnica sénior"_s);
}

namespace {

// Every object's members in the opposite order, at every depth.
Json membersReversed(const Json &v)
{
    // Objects are rebuilt by inserting members from last to first; this changes the order only
    // because Json keeps members in insertion order, as the non-alphabetical key order in
    // WritesKeysInOrder shows. Arrays keep their element order with each element rewritten, and
    // scalars come back as they are.
    if (v.is_object()) {
        Json o = Json::object();
        const auto &members = v.get_ref<const Json::object_t &>();
        for (auto it = members.rbegin(); it != members.rend(); ++it)
            o[it->first] = membersReversed(it->second);
        return o;
    }
    if (v.is_array()) {
        Json a = Json::array();
        for (const Json &e : v)
            a.push_back(membersReversed(e));
        return a;
    }
    return v;
}

} // namespace

// Every stored key set to its own value: a key read from the wrong member shows in the
// rewritten object, in the stored order and in the reversed one.
TEST(SignInRows, EveryKeyReadsBackInAnyMemberOrder)
{
    // Every field gets a value unlike any other, so a reader that swaps two keys produces a
    // visible difference.
    CarteiraDigitalAno w;
    AcaoPosicao a;
    a.id = u"a1"_s;
    a.ticker = u"AAPL"_s;
    a.bolsa = u"NASDAQ"_s;
    a.quantidade = 1;
    a.precoCompra = 2;
    // Each date uses a different day offset from now, so swapped date keys show too.
    a.dataUltimoTrade = kNow.addDays(-3);
    a.dataVendaFutura = kNow.addDays(4);
    a.precoVendaEstimado = 5;
    a.sentimento = SentimentoMercado::bearish;
    AcaoIndicadores &ai = a.indicadores;
    // x counts up from 11, so each optional indicator across both positions gets its own number,
    // and the wallet total gets the next one.
    double x = 10;
    for (std::optional<double> *f : {&ai.pe, &ai.roe, &ai.margemLiquida, &ai.dividendYield, &ai.eps, &ai.marketCap,
                                     &ai.volume24h, &ai.rsi, &ai.ma20, &ai.ma50, &ai.ma200, &ai.bollUpper, &ai.bollLower})
        *f = ++x;
    ai.updatedAt = kNow.addDays(-5);
    w.acoes.append(a);
    CryptoPosicao c;
    c.id = u"c1"_s;
    c.simbolo = u"ETH"_s;
    c.quantidade = 6;
    c.precoCompra = 7;
    c.dataUltimoTrade = kNow.addDays(-8);
    c.dataVendaFutura = kNow.addDays(9);
    c.precoVendaEstimado = 10;
    c.sentimento = SentimentoMercado::bullish;
    CryptoIndicadores &ci = c.indicadores;
    for (std::optional<double> *f : {&ci.marketCap, &ci.volume24h, &ci.tvl, &ci.activeAddresses, &ci.hashRate, &ci.rsi,
                                     &ci.ma20, &ci.ma50, &ci.ma200, &ci.bollUpper, &ci.bollLower})
        *f = ++x;
    ci.updatedAt = kNow.addDays(-6);
    w.cripto.append(c);
    w.valorAtualEur = ++x;
    w.valorAtualAt = kNow.addDays(-7);

    const PressupostoItem item{u"p1"_s, PressupostoTipo::ativo, u"Máquina"_s, 1234.5, kNow.addDays(-2)};

    Cliente cl;
    cl.id = u"17"_s;
    cl.nome = u"Nome"_s;
    cl.nif = u"500100200"_s;
    cl.responsavel = u"Resp"_s;
    cl.email = u"e@x.pt"_s;
    cl.telemovel = u"912000000"_s;
    cl.tipoCliente = u"software"_s;
    cl.idiomaPreferido = AppLang::en;
    cl.anos = {2024, 2026};

    const Json storedWallet = w.toJson();
    const Json storedItem = itemToJson(item, 4);
    const Json storedRow = cl.toDb(u"owner"_s);
    // Each pass reads the stored JSON, as stored or reversed, and writes it again; a key taken by
    // position instead of by name fails in one order or the other.
    for (const bool reverse : {false, true}) {
        SCOPED_TRACE(reverse ? "reversed" : "stored order");
        const auto order = [&](const Json &v) { return reverse ? membersReversed(v) : v; };
        EXPECT_EQ(CarteiraDigitalAno::fromJson(order(storedWallet), 2026, kNow).toJson(), storedWallet);
        EXPECT_EQ(itemToJson(itemFromJson(order(storedItem), kNow), 4), storedItem);
        EXPECT_EQ(Cliente::fromDb(order(storedRow), 2000).toDb(u"owner"_s), storedRow);
    }
    // The older language key counts only when the newer one is absent or null.
    for (const char *row : {R"({"lang": "en"})", R"({"lang": "en", "idioma_preferido": null})",
                            R"({"idioma_preferido": null, "lang": "EN"})"})
        EXPECT_EQ(Cliente::fromDb(Json::parse(row), 2026).idiomaPreferido, AppLang::en) << row;
    // The older key is read without regard to case, as EN above shows, yet a present newer value,
    // pt here, overrides it.
    EXPECT_EQ(Cliente::fromDb(Json::parse(R"({"lang": "en", "idioma_preferido": "pt"})"), 2026).idiomaPreferido,
              AppLang::pt);
}
