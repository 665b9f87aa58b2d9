// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/clients/cliente.h"
#include "core/entry/carteira_digital.h"
#include "core/entry/per_year_data.h"

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

// UTC so that whole-day differences do not shift across a daylight-saving change.
const QDateTime kNow(QDate(2026, 3, 15), QTime(10, 30, 0), Qt::UTC);

// Builds a stock position with a fixed id and ticker. Only the quantity, purchase price, sale
// estimate and the two dates vary, which is all the figure and tax tests need.
AcaoPosicao acao(double q, double compra, std::optional<double> venda, QDateTime ultimo,
                 std::optional<QDateTime> dataVenda)
{
    AcaoPosicao p;
    p.id = u"a"_s;
    p.ticker = u"AAPL"_s;
    p.quantidade = q;
    p.precoCompra = compra;
    p.precoVendaEstimado = venda;
    p.dataUltimoTrade = ultimo;
    p.dataVendaFutura = dataVenda;
    return p;
}

} // namespace

// toJson must write the top-level keys with cripto before acoes, and each stock's keys in a fixed
// order. It writes amounts as reals (400000.0), sentiment as its name and a missing sale estimate
// as null. fromJson of the dumped text must then give an equal wallet.
TEST(CarteiraJson, WritesKeysInOrderAndRoundTrips)
{
    CarteiraDigitalAno w;
    AcaoPosicao a = acao(10, 150.5, 200.0, kNow.addDays(-30), kNow.addDays(100));
    a.bolsa = u"NASDAQ"_s;
    a.sentimento = SentimentoMercado::bullish;
    a.indicadores.pe = 28.5;
    a.indicadores.updatedAt = kNow;
    w.acoes.append(a);
    CryptoPosicao c;
    c.id = u"c"_s;
    c.simbolo = u"BTC"_s;
    c.quantidade = 0.5;
    c.precoCompra = 30000;
    c.dataUltimoTrade = kNow.addDays(-400);
    c.indicadores.tvl = 1e9;
    w.cripto.append(c);
    w.valorAtualEur = 400000;
    w.valorAtualAt = kNow;

    const Json j = w.toJson();
    QStringList keys;
    for (const auto &[k, v] : j.items())
        keys << toQ(k);
    EXPECT_EQ(keys, (QStringList{u"cripto"_s, u"acoes"_s, u"valorAtualEur"_s, u"valorAtualAt"_s}));
    keys.clear();
    for (const auto &[k, v] : j["acoes"][0].items())
        keys << toQ(k);
    EXPECT_EQ(keys.join(u','), u"id,ticker,bolsa,quantidade,precoCompra,dataUltimoTrade,dataVendaFutura,"
                               "precoVendaEstimado,sentimento,indicadores"_s);
    // The stock indicator object has 14 members and the crypto one 12. Adding an indicator field
    // changes these counts.
    EXPECT_EQ(j["acoes"][0]["indicadores"].size(), 14u);
    EXPECT_EQ(j["cripto"][0]["indicadores"].size(), 12u);
    const std::string text = j.dump();
    EXPECT_NE(text.find(R"("valorAtualEur":400000.0)"), std::string::npos);
    EXPECT_NE(text.find(R"("sentimento":"bullish")"), std::string::npos);
    EXPECT_NE(text.find(R"("precoVendaEstimado":null)"), std::string::npos); // the crypto one

    // Equality with w shows that an invalid current time does not disturb a read in which every
    // field is present.
    const CarteiraDigitalAno back = CarteiraDigitalAno::fromJson(Json::parse(text), 2026, QDateTime());
    EXPECT_EQ(back, w);
}

// Wrongly typed values must not fail the read. Numeric strings are parsed, and unreadable numbers
// become 0 or empty. A non-object element of the crypto array is dropped, a non-array acoes gives
// no stocks, and an unreadable timestamp gives none.
TEST(CarteiraJson, TolerantReads)
{
    const Json data = Json::parse(R"({
        "cripto": [
            {"id": "c1", "simbolo": "eth", "quantidade": "2.5", "precoCompra": "x", "sentimento": 2,
             "precoVendaEstimado": "abc", "indicadores": "none"},
            {"simbolo": "sol", "sentimento": " BULLISH "},
            {"sentimento": 7},
            "skip me"
        ],
        "acoes": {"not": "an array"},
        "valorAtualEur": "1234.5",
        "valorAtualAt": "garbage"
    })");
    // The year 2025 supplies the fallback last-trade date, and kNow is the time from which
    // generated ids are built.
    const CarteiraDigitalAno w = CarteiraDigitalAno::fromJson(data, 2025, kNow);
    ASSERT_EQ(w.cripto.size(), 3);
    EXPECT_TRUE(w.acoes.isEmpty());
    EXPECT_EQ(w.valorAtualEur, 1234.5);
    EXPECT_FALSE(w.valorAtualAt);

    const CryptoPosicao &c1 = w.cripto[0];
    EXPECT_DOUBLE_EQ(c1.quantidade, 2.5);
    EXPECT_DOUBLE_EQ(c1.precoCompra, 0.0);
    EXPECT_FALSE(c1.precoVendaEstimado);
    EXPECT_EQ(c1.sentimento, SentimentoMercado::bullish);
    EXPECT_EQ(c1.indicadores, CryptoIndicadores{});
    EXPECT_EQ(c1.dataUltimoTrade, QDateTime(QDate(2025, 1, 1), QTime(0, 0))); // 1 January of the wallet's year

    // Padded upper-case text still matches the sentiment name.
    EXPECT_EQ(w.cripto[1].sentimento, SentimentoMercado::bullish);
    // An integer outside the sentiment range falls back to neutral.
    EXPECT_EQ(w.cripto[2].sentimento, SentimentoMercado::neutral);
    // A missing id gets a new local one: microseconds, "_", a random number.
    EXPECT_TRUE(w.cripto[1].id.startsWith(QString::number(kNow.toMSecsSinceEpoch() * 1000) + u'_'))
        << w.cripto[1].id.toStdString();
    // An element with no symbol is kept with an empty one rather than dropped.
    EXPECT_EQ(w.cripto[2].simbolo, QString());
}

// Integers 0, 1 and 2 map to bearish, neutral and bullish, and names match regardless of case.
// Null, unknown names, out-of-range integers and the real 2.0 all read as neutral.
TEST(CarteiraJson, SentimentReadings)
{
    struct Case
    {
        const char *json;
        SentimentoMercado expected;
    };
    const Case cases[] = {{"null", SentimentoMercado::neutral}, {"0", SentimentoMercado::bearish},
                          {"1", SentimentoMercado::neutral},    {"2", SentimentoMercado::bullish},
                          {"7", SentimentoMercado::neutral},    {"\"Bearish\"", SentimentoMercado::bearish},
                          {"\"up\"", SentimentoMercado::neutral}, {"2.0", SentimentoMercado::neutral}};
    for (const Case &c : cases)
        EXPECT_EQ(sentimentoFromJson(Json::parse(c.json)), c.expected) << c.json;
}

// applyCarteiraData must refill the wallet object already stored for the year, not replace it, so
// its address stays the same. Fields absent from the data are reset. Data that is not an object
// leaves the wallet as it was.
TEST(CarteiraLoad, ApplyRefillsTheSameWallet)
{
    Cliente c;
    CarteiraDigitalAno &w = c.carteiraPorAno[2026];
    w.valorAtualEur = 5;
    const CarteiraDigitalAno *before = &w;
    const Json data = Json::parse(R"({"acoes": [{"id": "a", "ticker": "SAP.DE", "quantidade": 3}]})");
    // An empty returned string means the data was applied.
    EXPECT_EQ(applyCarteiraData(c, 2026, &data, kNow), QString());
    // value() yields a pointer here, compared with the address taken before the call.
    EXPECT_EQ(c.carteiraPorAno.value(2026), before);
    EXPECT_EQ(before->acoes.size(), 1);
    EXPECT_FALSE(before->valorAtualEur);
    const Json notObject = Json::array();
    applyCarteiraData(c, 2026, &notObject, kNow);
    EXPECT_EQ(before->acoes.size(), 1);
}

// 10 shares bought at 100, priced at 120, with a sale estimate of 130. That gives 1000 invested, a
// current value of 1200 and a profit of 200, which is 20 % of what was invested. The estimated
// sale is 1300, a delta of 1300 - 1000 = 300.
TEST(CarteiraFiguras, PositionFigures)
{
    const AcaoPosicao p = acao(10, 100, 130.0, kNow, std::nullopt);
    const PosicaoFiguras f = posicaoFiguras(p, 120.0);
    EXPECT_DOUBLE_EQ(f.investido, 1000);
    EXPECT_EQ(f.valorAtual, 1200.0);
    EXPECT_EQ(f.lucro, 200.0);
    EXPECT_EQ(f.lucroPct, 20.0);
    EXPECT_EQ(f.vendaEstimada, 1300.0);
    EXPECT_EQ(f.deltaEstimado, 300.0);

    // Without a current price or sale estimate the figures that depend on them are empty. With
    // nothing invested the percentage is empty instead of dividing by zero.
    const PosicaoFiguras semPreco = posicaoFiguras(acao(10, 0, std::nullopt, kNow, std::nullopt), std::nullopt);
    EXPECT_FALSE(semPreco.valorAtual);
    EXPECT_FALSE(semPreco.lucro);
    EXPECT_FALSE(semPreco.vendaEstimada);
    EXPECT_FALSE(posicaoFiguras(acao(10, 0, std::nullopt, kNow, std::nullopt), 5.0).lucroPct); // nothing invested
}

// 10 shares bought at 100 and sold at 200 give a gain of 1000, taxed at 28 %. The whole gain is
// taxed up to 730 days held, 90 % of it from 731 days, 80 % from 1825 and 70 % at 2920. A sale at
// or below cost gives 0.
TEST(CarteiraFiguras, TaxEstimateOfStocks)
{
    struct Case
    {
        int dias;
        double venda; // 10 shares bought at 100
        std::optional<double> expected;
    };
    const Case cases[] = {
        {2000, 200, 0.8 * 0.28 * 1000}, // 224
        {730, 200, 0.28 * 1000},        {731, 200, 0.9 * 0.28 * 1000}, {1824, 200, 0.9 * 0.28 * 1000},
        {1825, 200, 0.8 * 0.28 * 1000}, {2920, 200, 0.7 * 0.28 * 1000}, {100, 90, 0.0}, {100, 100, 0.0},
    };
    for (const Case &c : cases) {
        const AcaoPosicao p = acao(10, 100, c.venda, kNow, kNow.addDays(c.dias));
        // With a future sale date set, the holding period ends at that date, so an invalid current
        // time still yields a result.
        const auto tax = impostoEstimado(p, QDateTime());
        ASSERT_TRUE(tax);
        EXPECT_NEAR(*tax, *c.expected, 1e-9) << c.dias;
    }
    // Without a future sale date the holding period runs from the last trade to the given current
    // time. 2000 days gives 0.8 × 0.28 × 1000 = 224.
    EXPECT_NEAR(*impostoEstimado(acao(10, 100, 200.0, kNow.addDays(-2000), std::nullopt), kNow), 224.0, 1e-9);
    // No sale estimate means no tax estimate.
    EXPECT_FALSE(impostoEstimado(acao(10, 100, std::nullopt, kNow, std::nullopt), kNow));
}

// A coin gain of 500 is taxed at 28 % when held 364 days and not at all from 365 days. Without a
// sale estimate there is no tax figure.
TEST(CarteiraFiguras, TaxEstimateOfCrypto)
{
    CryptoPosicao c;
    c.quantidade = 1;
    c.precoCompra = 1000;
    c.precoVendaEstimado = 1500;
    c.dataUltimoTrade = kNow;
    c.dataVendaFutura = kNow.addDays(364);
    EXPECT_NEAR(*impostoEstimado(c, kNow), 0.28 * 500, 1e-9);
    c.dataVendaFutura = kNow.addDays(365);
    EXPECT_EQ(impostoEstimado(c, kNow), 0.0);
    c.precoVendaEstimado.reset();
    EXPECT_FALSE(impostoEstimado(c, kNow));
}

// Coin symbols match the price map regardless of case. The total is 2 × 50000 + 3 × 150 = 100450.
// The coin missing from the map has no price and adds nothing.
TEST(CarteiraValor, TotalAndAutomaticLine)
{
    CarteiraDigitalAno w;
    CryptoPosicao btc;
    btc.simbolo = u"btc"_s;
    btc.quantidade = 2;
    w.cripto.append(btc);
    CryptoPosicao unknown;
    unknown.simbolo = u"XYZ"_s;
    unknown.quantidade = 100;
    w.cripto.append(unknown);
    AcaoPosicao aapl = acao(3, 0, std::nullopt, kNow, std::nullopt);
    w.acoes.append(aapl);
    const double total = valorTotalCarteira(w, {{u"BTC"_s, 50000}}, {{u"AAPL"_s, 150}});
    EXPECT_DOUBLE_EQ(total, 100450);

    Cliente c;
    // March starts with an ordinary line, a stale automatic wallet line and another ordinary line.
    // The upsert must replace the automatic line where it stands and add one to each of the other
    // eleven months.
    c.pressupostosPorAnoMes[2026][3].append({u"r"_s, PressupostoTipo::receita, {}, 10, kNow});
    c.pressupostosPorAnoMes[2026][3].append(makeAutoCarteiraItem(1, kNow));
    c.pressupostosPorAnoMes[2026][3].append({u"s"_s, PressupostoTipo::fse, {}, 5, kNow});
    // Afterwards every month of 2026 must hold exactly one automatic line carrying the total.
    upsertCarteiraAutoItemAllMonths(c, 2026, total, kNow.addSecs(60));
    const PressupostosMeses &meses = *c.pressupostosPorAnoMes.value(2026);
    EXPECT_EQ(meses.size(), 12);
    for (int m = 1; m <= 12; ++m) {
        const QList<PressupostoItem> &lines = *meses.value(m);
        const auto autos = std::count_if(lines.begin(), lines.end(), [](auto &i) { return i.isAutoCarteira(); });
        EXPECT_EQ(autos, 1) << m;
    }
    const QList<PressupostoItem> &mar = *meses.value(3);
    ASSERT_EQ(mar.size(), 3);
    EXPECT_TRUE(mar[1].isAutoCarteira()); // replaced in place
    EXPECT_DOUBLE_EQ(mar[1].valor, 100450);
    EXPECT_EQ(mar[1].tipo, PressupostoTipo::ativoFinanceiro);
    EXPECT_EQ(mar[1].descricao, u"Carteira digital (valor atual)"_s);

    // A negative total is written as 0. July had no other lines, so the automatic line is at index
    // 0.
    upsertCarteiraAutoItemAllMonths(c, 2026, -5, kNow);
    EXPECT_DOUBLE_EQ(meses.value(7)->at(0).valor, 0.0);
}
