// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/quote_client.h"
#include "support/await_task.h"
#include "support/fake_quote_server.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace lumedra::test {
namespace {

// One fake server stands in for both quote services, so every request from the client lands in a
// single ordered log.
class QuoteClientTest : public ::testing::Test
{
protected:
    FakeQuoteServer server;
    // Members are initialised in declaration order, so the server exists and has its URL before
    // the client is built from it. Requests that take longer than 400 ms are given up.
    QuoteClient client{server.url(), server.url(), 400ms};
};

TEST_F(QuoteClientTest, AsksEachServiceWithItsPathKeysAndUserAgent)
{
    server.setTickerPrice(u"EURUSDT"_s, u"1.08000000"_s);
    server.setTickerPrice(u"BTCUSDT"_s, u"64250.50000000"_s);
    server.setCsvClose(u"aapl.us"_s, u"213.49"_s);
    server.setCsvClose(u"sap.de"_s, u"181.20"_s);

    // Exact double comparison holds because "1.08000000" and 1.08 parse to the same double.
    EXPECT_EQ(await(client.eurRate()), 1.08);
    EXPECT_EQ(await(client.cryptoUsdt(u"btc"_s)), 64250.5);
    EXPECT_EQ(await(client.stockLast(u"AAPL"_s)), 213.49);
    EXPECT_EQ(await(client.stockLast(u"SAP.DE"_s)), 181.2);

    // The log keeps call order: EURUSDT, BTCUSDT, aapl.us, sap.de. Entries 1 and 2 are therefore
    // the BTC ticker and the AAPL CSV.
    ASSERT_EQ(server.requests().size(), 4);
    for (const FakeQuoteServer::Request &r : server.requests())
        EXPECT_EQ(r.userAgent, "Lumedra/1.0");
    // The lower-case "btc" reaches the ticker as "BTCUSDT": the symbol is upper-cased and suffixed
    // with the quote currency.
    EXPECT_EQ(server.requests()[1].path, u"/api/v3/ticker/price"_s);
    EXPECT_EQ(server.requests()[1].query.queryItemValue(u"symbol"_s), u"BTCUSDT"_s);
    const FakeQuoteServer::Request &csv = server.requests()[2];
    // "AAPL" becomes "aapl.us", while "SAP.DE" is only lower-cased to "sap.de" because it already
    // carries a market suffix.
    EXPECT_EQ(csv.path, u"/q/l/"_s);
    EXPECT_EQ(csv.query.toString(), u"s=aapl.us&f=sd2t2ohlcv&h&e=csv"_s);
}

TEST_F(QuoteClientTest, QuoteCurrencyNeedsNoRequest)
{
    // Asking for the quote currency itself returns 1.0 at once.
    EXPECT_EQ(await(client.cryptoUsdt(u"usdt"_s)), 1.0);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(QuoteClientTest, FailuresGiveNoPriceAndStopNothing)
{
    server.setTickerPrice(u"EURUSDT"_s, u"1.25"_s);
    server.setTicker(u"BTCUSDT"_s, {500, R"({"msg":"Internal error"})", false});
    server.setTicker(u"ETHUSDT"_s, {200, "<html>not json</html>", false});
    server.setTicker(u"SOLUSDT"_s, {200, {}, true}); // hangs past the time-out
    server.setTickerPrice(u"XRPUSDT"_s, u"0.5"_s);
    server.setCsvClose(u"xyz.us"_s, u"N/D"_s);
    server.setCsv(u"bad.us"_s, {200, "only one line", false});
    server.setCsvClose(u"msft.us"_s, u"420"_s);

    QElapsedTimer clock;
    clock.start();
    // Nine requests are expected: one EURUSDT, five crypto tickers (ADA has no reply set) and
    // three CSV quotes.
    const CotacoesLidas lidas = await(client.fetchAll({u"BTC"_s, u"ETH"_s, u"SOL"_s, u"XRP"_s, u"ADA"_s},
                                                      {u"XYZ"_s, u"BAD"_s, u"MSFT"_s}));
    // Only the SOL request hangs, and it costs at most the 400 ms time-out. The 5000 ms bound
    // leaves wide slack.
    EXPECT_LT(clock.elapsed(), 5000) << "the hang is given up after its time-out";
    EXPECT_EQ(lidas.eurRate, 1.25);
    // Only XRP is kept: BTC got a 500, ETH a non-JSON body, SOL timed out and ADA had nothing set.
    // Likewise only MSFT survives "N/D" for XYZ and the one-line CSV for BAD.
    EXPECT_EQ(lidas.criptoUsdt.size(), 1);
    EXPECT_EQ(lidas.criptoUsdt.value(u"XRP"_s), 0.5) << "asked after a hang and a 500";
    EXPECT_EQ(lidas.acoesUltimo.size(), 1);
    EXPECT_EQ(lidas.acoesUltimo.value(u"MSFT"_s), 420.0);
    EXPECT_EQ(server.requests().size(), 9) << "every symbol was asked";
}

TEST_F(QuoteClientTest, TypedSymbolsCannotAddRequestKeys)
{
    server.setCsvClose(u"a&e=json.us"_s, u"10"_s);
    // The symbol is lower-cased and suffixed to "a&e=json.us", and its '&' is percent-encoded, so
    // the server sees one "s" item and the client's own "e=csv".
    EXPECT_EQ(await(client.stockLast(u"A&e=JSON"_s)), 10.0);
    const QUrlQuery q = server.requests().last().query;
    EXPECT_EQ(q.queryItemValue(u"e"_s), u"csv"_s) << "the typed \"&e=\" stays inside the symbol";
    // '#' and '+' are encoded as %23 and %2B, so they neither cut off the query nor turn into a
    // space.
    EXPECT_EQ(client.tickerUrl(u"BTC#X+Y"_s).toString(QUrl::FullyEncoded),
              server.url() + u"/api/v3/ticker/price?symbol=BTC%23X%2BY"_s);
}

TEST(QuoteClient, WithoutAHostAsksNothing)
{
    // With empty hosts each call ends without a value and no network request is made.
    QuoteClient none{QString(), QString(), 200ms};
    EXPECT_FALSE(await(none.eurRate()));
    EXPECT_FALSE(await(none.stockLast(u"AAPL"_s)));
}

} // namespace
} // namespace lumedra::test
