// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/clients/cliente.h"
#include "core/entry/carteira_cotacoes.h"
#include "core/entry/carteira_rules.h"
#include "core/entry/quote_readers.h"

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

const QDateTime kNow(QDate(2026, 3, 15), QTime(10, 30, 0), Qt::UTC);

// Uses the symbol as the id and puts the last trade 100 days before kNow, so tax figures on these
// positions see a 100-day holding.
CryptoPosicao cripto(const QString &simbolo, double q, double compra)
{
    CryptoPosicao p;
    p.id = simbolo;
    p.simbolo = simbolo;
    p.quantidade = q;
    p.precoCompra = compra;
    p.dataUltimoTrade = kNow.addDays(-100);
    return p;
}

// Same shape for a stock, with the ticker as the id.
AcaoPosicao acao(const QString &ticker, double q, double compra)
{
    AcaoPosicao p;
    p.id = ticker;
    p.ticker = ticker;
    p.quantidade = q;
    p.precoCompra = compra;
    p.dataUltimoTrade = kNow.addDays(-100);
    return p;
}

} // namespace

// readTickerPrice takes the price member of a JSON object, as a number or numeric text. It gives
// nullopt for non-numeric text, error objects, arrays, non-JSON or empty bodies, invalid UTF-8 and
// a value too large for a double.
TEST(QuoteReaders, TickerJson)
{
    const struct {
        QByteArray body;
        std::optional<double> price;
    } cases[] = {
        {R"({"symbol":"BTCUSDT","price":"64250.12000000"})", 64250.12},
        {R"({"price": 1.0825})", 1.0825},
        {R"({"price":"N/D"})", std::nullopt},
        {R"({"code":-1121,"msg":"Invalid symbol."})", std::nullopt},
        {R"(["price", "1"])", std::nullopt},
        {"<html>502</html>", std::nullopt},
        {"", std::nullopt},
        {"{\"price\":\"1\xff\"}", std::nullopt},
        {R"({"price":"1e400"})", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(readTickerPrice(c.body), c.price) << c.body.toStdString();
}

// readQuoteCsvClose reads the close, the seventh column, of the first row after the header.
// Leading blank lines and spaces are skipped, and the eighth column is not required. N/D, no data
// row, a row too short to reach the close, non-CSV text and invalid UTF-8 all give nullopt.
TEST(QuoteReaders, QuoteCsv)
{
    const QByteArray head = "Symbol,Date,Time,Open,High,Low,Close,Volume\r\n";
    const struct {
        QByteArray body;
        std::optional<double> close;
    } cases[] = {
        {head + "AAPL.US,2026-03-13,22:00:19,211.5,214.1,210.9,213.49,51234567\r\n", 213.49},
        {head + "SAP.DE,2026-03-13,17:35:00,180,182,179,181.2,1000", 181.2},
        {head + "XYZ.US,N/D,N/D,N/D,N/D,N/D,N/D,N/D\r\n", std::nullopt},
        {head, std::nullopt},
        {head + "AAPL.US,2026-03-13,22:00:19,211.5\r\n", std::nullopt},
        {"\n\n  " + head + "A,B,C,D,E,F,7.5\n", 7.5},
        {"garbage", std::nullopt},
        {head + "A,B,C,D,E,F,\xc3\x28", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(readQuoteCsvClose(c.body), c.close) << c.body.toStdString();
}

// Stock symbols are trimmed and lower-cased. A bare ticker gains .us, while one with a dotted
// suffix keeps it. Coin symbols are upper-cased with the quote currency appended, and
// isQuoteCurrency matches that currency in any case but rejects another symbol.
TEST(QuoteReaders, SymbolsAsRequested)
{
    EXPECT_EQ(stockQuoteSymbol(u"AAPL"), u"aapl.us"_s);
    EXPECT_EQ(stockQuoteSymbol(u" SAP.DE "), u"sap.de"_s);
    EXPECT_EQ(cryptoTickerPair(u"btc"), u"BTCUSDT"_s);
    EXPECT_TRUE(isQuoteCurrency(u"usdt"));
    EXPECT_TRUE(isQuoteCurrency(u"USDT"));
    EXPECT_FALSE(isQuoteCurrency(u"USDC"));
}

// podeAtualizar allows a refresh when none has been done. After that it needs at least 25 seconds
// since the last one, unless forced. While a refresh is running it always refuses, even when
// forced.
TEST(CarteiraCotacoes, RefreshGuardAndConversion)
{
    CotacoesCarteira q;
    EXPECT_TRUE(q.podeAtualizar(kNow, false));
    q.ultimaAtualizacao = kNow;
    EXPECT_FALSE(q.podeAtualizar(kNow.addSecs(24), false)) << "24 seconds are not enough";
    EXPECT_TRUE(q.podeAtualizar(kNow.addSecs(25), false));
    EXPECT_TRUE(q.podeAtualizar(kNow.addSecs(1), true));
    q.refreshing = true;
    EXPECT_FALSE(q.podeAtualizar(kNow.addSecs(100), true)) << "never two at once";
    q.refreshing = false;

    // Without a rate: coins get no euro price, stocks are valued at their quote.
    CotacoesLidas first;
    first.criptoUsdt.insert(u"BTC"_s, 60000);
    first.acoesUltimo.insert(u"AAPL"_s, 200);
    // aplicar merges this round into the stored quotes.
    q.aplicar(first);
    EXPECT_FALSE(q.precoEur(cripto(u"btc"_s, 1, 0)));
    EXPECT_EQ(q.precoEur(acao(u"aapl"_s, 1, 0)), 200.0);

    // A rate arrives; a symbol missing from a later round keeps its price; a rate of 0 is ignored.
    CotacoesLidas second;
    second.eurRate = 1.25;
    second.criptoUsdt.insert(u"BTC"_s, 50000);
    q.aplicar(second);
    // With a rate of 1.25, a coin price of 50000 in the quote currency gives 50000 / 1.25 = 40000
    // €.
    EXPECT_EQ(q.precoEur(cripto(u"BTC"_s, 1, 0)), 40000.0);
    EXPECT_EQ(q.precoEur(acao(u"AAPL"_s, 1, 0)), 200.0) << "not asked again: previous price";
    CotacoesLidas third;
    third.eurRate = 0;
    third.acoesUltimo.insert(u"AAPL"_s, 250);
    q.aplicar(third);
    EXPECT_EQ(q.eurRate, 1.25);
    // The stock quote of 250 in that same round is not taken either, so the price stays 200.
    EXPECT_EQ(q.precoEur(acao(u"AAPL"_s, 1, 0)), 200.0);
}

// Coin symbols in differing case collapse to one upper-cased entry in first-seen order.
// concluirAtualizacao values the wallet at (0.5 + 0.5) × 40000 + 10 × 200 = 42000. It stores the
// total and time in the wallet, stamps the quote cache with the time and writes the automatic line
// into all twelve months.
TEST(CarteiraCotacoes, EndingARefreshValuesTheWalletAndWritesEveryMonth)
{
    Cliente c;
    CarteiraDigitalAno &w = c.carteiraPorAno[2026];
    w.cripto = {cripto(u"btc"_s, 0.5, 30000), cripto(u"ETH"_s, 2, 1000), cripto(u"BTC"_s, 0.5, 30000)};
    w.acoes = {acao(u"AAPL"_s, 10, 150), acao(u"SAP.DE"_s, 3, 100)};
    EXPECT_EQ(simbolosCripto(w), (QStringList{u"BTC"_s, u"ETH"_s}));
    EXPECT_EQ(tickersAcoes(w), (QStringList{u"AAPL"_s, u"SAP.DE"_s}));

    CotacoesCarteira q;
    CotacoesLidas l;
    l.eurRate = 1.0;
    l.criptoUsdt.insert(u"BTC"_s, 40000);
    l.acoesUltimo.insert(u"AAPL"_s, 200);
    q.aplicar(l);
    const double total = concluirAtualizacao(c, 2026, q, kNow);
    EXPECT_DOUBLE_EQ(total, 40000 + 2000) << "ETH and SAP.DE have no price and add nothing";
    EXPECT_EQ(w.valorAtualEur, total);
    EXPECT_EQ(w.valorAtualAt, kNow);
    EXPECT_EQ(q.ultimaAtualizacao, kNow);
    for (int m = 1; m <= 12; ++m) {
        // The client had no budget lines before, so each month holds only the automatic line.
        const QList<PressupostoItem> *lines = c.pressupostosPorAnoMes.value(2026)->value(m);
        ASSERT_TRUE(lines) << m;
        ASSERT_EQ(lines->size(), 1);
        EXPECT_TRUE(lines->first().isAutoCarteira());
        EXPECT_DOUBLE_EQ(lines->first().valor, total);
    }
}

// The pickers hold 31 stock and 62 coin suggestions. Filtering trims the query, ignores case and
// matches inside a symbol, and an empty query keeps everything. Quantities show at least one
// decimal and, for 0.1 + 0.2, all seventeen significant digits.
TEST(CarteiraRules, PickerQuantitiesAndSentiments)
{
    EXPECT_EQ(sugestoesAcoes().size(), 31);
    EXPECT_EQ(sugestoesCripto().size(), 62);
    EXPECT_EQ(filtrarSugestoes(sugestoesAcoes(), u" brk "), (QStringList{u"BRK.B"_s}));
    EXPECT_EQ(filtrarSugestoes(sugestoesCripto(), u"").size(), 62);
    EXPECT_EQ(filtrarSugestoes(sugestoesCripto(), u"inch"), (QStringList{u"1INCH"_s}));
    EXPECT_EQ(simboloEscrito(u"  sap.de "), u"SAP.DE"_s);
    EXPECT_EQ(textoQuantidade(10), u"10.0"_s);
    EXPECT_EQ(textoQuantidade(0.5), u"0.5"_s);
    EXPECT_EQ(textoQuantidade(0.1 + 0.2), u"0.30000000000000004"_s);
    EXPECT_EQ(sentimentoLabel(SentimentoMercado::neutral, AppLang::en), u"Neutral"_s);
    // The Portuguese label for bullish stays in English.
    EXPECT_EQ(sentimentoLabel(SentimentoMercado::bullish, AppLang::pt), u"Bullish"_s);
}

// A card for 10 shares bought at 150 and priced at 200 shows 1500 invested, 2000 current and a
// profit of 500, which is 500 / 1500 = 33.3 %. With no sale estimate the tax is a dash. All 13
// stock indicators are listed, empty ones as a dash.
TEST(CarteiraRules, CardTexts)
{
    AcaoPosicao a = acao(u"AAPL"_s, 10, 150);
    a.bolsa = u"NASDAQ"_s;
    PosicaoCardVista v = posicaoCardVista(a, 200.0, kNow, AppLang::pt);
    EXPECT_EQ(v.titulo, u"AAPL • NASDAQ • 10.0"_s);
    EXPECT_EQ(v.subtitulo, u"Investido: 1500.00 € • Atual: 2000.00 € • P/L: 500.00 € (33.3%)"_s);
    // Stock prices carry an approximation note; the coin card below does not.
    EXPECT_EQ(v.precoAtual, u"Preço atual: 200.00 € (aprox.)"_s);
    EXPECT_EQ(v.lucroPositivo, true);
    EXPECT_EQ(v.imposto, u"Imposto (estimativa): —"_s) << "no expected sale price";
    EXPECT_EQ(v.indicadores.size(), 13);
    EXPECT_EQ(v.indicadores[0], u"P/E: —"_s);

    // Second pass: a sale estimate of 120 against 1500 invested gives a sale of 1200 and a delta
    // of -300. Without an exchange the title drops that part, without a price the current figures
    // are dashes, and P/E is shown to two decimals.
    a.precoVendaEstimado = 120;
    a.bolsa.reset();
    a.indicadores.pe = 28.456;
    v = posicaoCardVista(a, std::nullopt, kNow, AppLang::en);
    EXPECT_EQ(v.titulo, u"AAPL • 10.0"_s);
    EXPECT_EQ(v.subtitulo, u"Invested: 1500.00 € • Sell: 1200.00 € • Δ: -300.00 € • Now: —"_s);
    EXPECT_EQ(v.precoAtual, u"Current price: — (may be delayed)"_s);
    EXPECT_EQ(v.lucroAtual, u"Unrealized P/L: —"_s);
    EXPECT_FALSE(v.lucroPositivo);
    EXPECT_EQ(v.imposto, u"Tax (estimate): 0.00 €"_s) << "a loss bears no tax";
    EXPECT_EQ(v.indicadores[0], u"P/E: 28.46"_s);

    // Coin card: 0.5 bought at 40000 cost 20000 and is now worth 15000, a loss of 5000. Selling at
    // 50000 would give 25000, a gain of 5000 taxed at 28 % = 1400. Coin cards have no questions
    // and 11 indicators.
    CryptoPosicao b = cripto(u"BTC"_s, 0.5, 40000);
    b.precoVendaEstimado = 50000;
    const PosicaoCardVista cv = posicaoCardVista(b, 30000.0, kNow, AppLang::pt);
    EXPECT_EQ(cv.titulo, u"BTC • 0.5"_s);
    EXPECT_EQ(cv.precoAtual, u"Preço atual: 30000.00 €"_s);
    EXPECT_EQ(cv.lucroAtual, u"Lucro/Prejuízo atual: -5000.00 €"_s);
    EXPECT_EQ(cv.lucroPositivo, false);
    EXPECT_EQ(cv.imposto, u"Imposto (estimativa): 1400.00 €"_s) << "held 100 days: 28 %";
    EXPECT_TRUE(cv.perguntas.isEmpty());
    EXPECT_EQ(cv.indicadores.size(), 11);
}

// An empty number field is valid and means no value. Grouped or comma-decimal text is read, and
// unreadable text is invalid and reads as nullopt.
TEST(CarteiraRules, FormReadsValidatesAndKeepsIndicators)
{
    const struct {
        QString text;
        bool valid;
        std::optional<double> value;
    } numbers[] = {{u""_s, true, std::nullopt},     {u" 1 000,5 "_s, true, 1000.5}, {u"12.5"_s, true, 12.5},
                   {u"abc"_s, false, std::nullopt}, {u"1.2.3"_s, false, std::nullopt}};
    for (const auto &n : numbers) {
        EXPECT_EQ(numeroCarteiraValido(n.text), n.valid) << n.text.toStdString();
        EXPECT_EQ(lerNumeroCarteira(n.text), n.value) << n.text.toStdString();
    }

    // novaAcao takes its id from the current time in milliseconds and its last-trade date from 1
    // January of the given year.
    AcaoPosicao base = novaAcao(u"sap"_s, 2026, kNow);
    EXPECT_EQ(base.id, QString::number(kNow.toMSecsSinceEpoch()));
    EXPECT_EQ(base.dataUltimoTrade.date(), QDate(2026, 1, 1));
    base.indicadores.rsi = 55;

    PosicaoForm form;
    form.simbolo = u"  "_s;
    form.quantidade = u"x"_s;
    // The form carries the indicators as texts taken from base, so the RSI set above must come
    // back through acaoDoFormulario.
    form.indicadores = indicadoresTextos(base.indicadores);
    // A blank symbol and a non-numeric quantity both raise errors.
    PosicaoFormErros e = validarPosicaoForm(form);
    EXPECT_TRUE(e.simboloEmFalta);
    EXPECT_TRUE(e.quantidadeInvalida);
    EXPECT_TRUE(e.any());

    form.simbolo = u" sap.de "_s;
    form.bolsa = u" xetra "_s;
    form.quantidade = u"3"_s;
    form.precoCompra = u""_s;
    form.dataUltimoTrade = base.dataUltimoTrade;
    form.sentimento = SentimentoMercado::bearish;
    EXPECT_FALSE(validarPosicaoForm(form).any());
    // Saving keeps the base's id, trims and upper-cases the symbol and exchange, and reads an
    // empty purchase price as 0 and an empty sale price as none. It stamps the indicators with the
    // save time.
    const AcaoPosicao saved = acaoDoFormulario(base, form, kNow);
    EXPECT_EQ(saved.id, base.id);
    EXPECT_EQ(saved.ticker, u"SAP.DE"_s);
    EXPECT_EQ(saved.bolsa, u"XETRA"_s);
    EXPECT_DOUBLE_EQ(saved.quantidade, 3);
    EXPECT_DOUBLE_EQ(saved.precoCompra, 0);
    EXPECT_FALSE(saved.precoVendaEstimado);
    EXPECT_EQ(saved.indicadores.rsi, 55.0) << "an indicator survives an edit that leaves it";
    EXPECT_EQ(saved.indicadores.updatedAt, kNow);
    EXPECT_EQ(saved.sentimento, SentimentoMercado::bearish);
    form.bolsa = u"  "_s;
    EXPECT_FALSE(acaoDoFormulario(base, form, kNow).bolsa) << "an empty exchange is none";

    // With no sale price, the tax line asks for one.
    EXPECT_EQ(impostoFormTexto(saved, kNow, AppLang::pt), u"Imposto (estimativa): —  (define preço de venda)"_s);
    AcaoPosicao longa = saved;
    longa.precoCompra = 100;
    longa.quantidade = 10;
    longa.precoVendaEstimado = 200;
    longa.dataUltimoTrade = kNow.addDays(-2000);
    longa.dataVendaFutura.reset();
    // Over 2000 days a gain of 1000 is taxed at 0.8 × 0.28, which is 224.00.
    EXPECT_EQ(impostoFormTexto(longa, kNow, AppLang::en), u"Tax (estimate): 224.00 €"_s);
    // Stock forms show 13 indicator labels and coin forms 11, the same counts as the cards.
    EXPECT_EQ(indicadoresFormLabels(true, AppLang::en).size(), 13);
    EXPECT_EQ(indicadoresFormLabels(false, AppLang::pt).size(), 11);
    EXPECT_EQ(textoAtualizacao(std::nullopt, AppLang::pt), u"Atualizar preços"_s);
    // The refresh button shows the last update as zero-padded hours and minutes, or an invitation
    // to refresh when there has been none.
    EXPECT_EQ(textoAtualizacao(QDateTime(QDate(2026, 3, 1), QTime(9, 5)), AppLang::en), u"Updated: 09:05"_s);
}
