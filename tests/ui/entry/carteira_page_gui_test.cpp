// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "entry_fixture.h"

#include "support/fake_quote_server.h"
#include "ui/entry/carteira_page.h"
#include "ui/entry/pressupostos_page.h"
#include "ui/entry/figuras_widget.h"

#include <QLabel>
#include <QListWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace lumedra::test;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

/// The frame with the quote services stood in for on loopback and a clock the test moves.
struct WalletFixture : EntryFixture {
    // One loopback server answers for both the crypto and the stock quote hosts.
    FakeQuoteServer quotes;
    // A fixed clock reading; the refresh tooltip "Atualizado: 10:30" comes from it. Tests move
    // time by assigning a new value here.
    QDateTime now = QDateTime(QDate(2026, 5, 4), QTime(10, 30));

    // The 500 ms timeout keeps the hanging quote response in the refresh test short. The clock
    // lambda reads `now` through `this`, so later assignments to `now` change what the page sees.
    WalletFixture()
    {
        ctx.config.cryptoQuoteHost = quotes.url();
        ctx.config.stockQuoteHost = quotes.url();
        ctx.quoteTimeout = 500ms;
        ctx.clock = [this] { return now; };
    }

    /// Stores the 2026 wallet of client 7 before its page opens.
    void storeWallet(const CarteiraDigitalAno &w)
    {
        // Blocks until the wallet row for client 7 / 2026 is written. The page then loads it on
        // open.
        QCoro::waitFor(upsertYearRow(*backend, YearTables::carteira, u"7"_s, 2026, w.toJson()));
    }

    CarteiraPage *openWallet()
    {
        // Tile 5 of the hub is the wallet. The wait ends once the first quote refresh has set its
        // timestamp, so prices are already in place when the test starts checking. A null page is
        // returned as is for the caller to assert.
        auto *page = openTile<CarteiraPage>(openHub(u"7"_s, 2026), 5);
        if (page)
            waitUntil([&] { return page->cotacoes().ultimaAtualizacao.has_value(); });
        return page;
    }

    /// Waits for the refresh that started with @p action to end.
    void refreshAndWait(CarteiraPage *page, const std::function<void()> &action)
    {
        // The connection is made before the action runs, so a refresh that finishes during the
        // action is still caught. It is removed afterwards so later refreshes cannot write to the
        // local flag once it is gone.
        bool done = false;
        const auto c = QObject::connect(page, &CarteiraPage::quotesRefreshed, [&done] { done = true; });
        action();
        waitUntil([&] { return done; }, 10000);
        QObject::disconnect(c);
    }

    QString subtitulo(CarteiraPage *page, const QString &id)
    {
        // Position cards are named "posicao_" plus the position id. An empty string means no such
        // card.
        QWidget *card = page->findChild<QWidget *>(u"posicao_"_s + id);
        return card ? child<QLabel>(card, u"posicaoSubtitulo"_s)->text() : QString();
    }
};

// Builds a crypto position with id "c-" plus the symbol, a purchase price of 1 and a last trade on
// 2026-01-01.
CryptoPosicao coin(const QString &simbolo, double q)
{
    CryptoPosicao p;
    p.id = u"c-"_s + simbolo;
    p.simbolo = simbolo;
    p.quantidade = q;
    p.precoCompra = 1;
    p.dataUltimoTrade = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    return p;
}

// Builds a stock position with id "a-" plus the ticker. For example, stock("XYZ", 3, 10) gives id
// "a-XYZ" and 3 × 10 = 30 € invested.
AcaoPosicao stock(const QString &ticker, double q, double compra)
{
    AcaoPosicao p;
    p.id = u"a-"_s + ticker;
    p.ticker = ticker;
    p.quantidade = q;
    p.precoCompra = compra;
    p.dataUltimoTrade = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    return p;
}

} // namespace

TEST(CarteiraPage, AddAStockTypedThroughOther)
{
    WalletFixture f;
    // EURUSDT at 1.25 converts USD prices to euros. The stock close is keyed by the lower-case
    // symbol, so SAP.DE prices at 200 / 1.25 = 160 €.
    f.quotes.setTickerPrice(u"EURUSDT"_s, u"1.25"_s);
    f.quotes.setCsvClose(u"sap.de"_s, u"200"_s);
    CarteiraPage *page = f.openWallet();
    ASSERT_TRUE(page);
    EXPECT_EQ(child<QLabel>(page, u"topBarTitle"_s)->text(), u"Café Sol • 2026 • Carteira Digital"_s);
    EXPECT_EQ(child<QLabel>(page, u"carteiraVazioLabel"_s)->text(), u"Sem cripto registada."_s);
    // Tab 1 is stocks; the empty-list text and the add button follow the current tab.
    child<QTabBar>(page, u"carteiraTabs"_s)->setCurrentIndex(1);
    EXPECT_EQ(child<QLabel>(page, u"carteiraVazioLabel"_s)->text(), u"Sem ações registadas."_s);
    EXPECT_EQ(child<QPushButton>(page, u"addPosicaoButton"_s)->text(), u"+  Adicionar ação"_s);

    QTest::mouseClick(child<QPushButton>(page, u"addPosicaoButton"_s), Qt::LeftButton);
    QDialog *picker = f.dialog(u"simboloPickerDialog"_s);
    ASSERT_TRUE(picker);
    auto *list = child<QListWidget>(picker, u"simboloList"_s);
    // After "ms" is typed, only MSFT and the free-entry item match. The free-entry item stays
    // last, which is why it is taken from count() - 1.
    EXPECT_EQ(list->count(), 32) << "31 tickers and the typed one";
    QTest::keyClicks(child<QLineEdit>(picker, u"simboloPesquisaEdit"_s), u"ms"_s);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), u"MSFT"_s);
    QListWidgetItem *other = list->item(list->count() - 1);
    EXPECT_EQ(other->text(), u"Outro… (escrever)"_s);
    // The click is aimed at the item's rectangle in the viewport, as a user would click, rather
    // than selecting the item in code.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(other).center());

    QDialog *typed = f.dialog(u"simboloEscritoDialog"_s);
    ASSERT_TRUE(typed);
    QTest::keyClicks(child<QLineEdit>(typed, u"simboloEscritoEdit"_s), u"sap.de"_s);
    // The edit upper-cases as the user types.
    EXPECT_EQ(child<QLineEdit>(typed, u"simboloEscritoEdit"_s)->text(), u"SAP.DE"_s) << "capitals as typed";
    QTest::mouseClick(child<QPushButton>(typed, u"simboloEscritoOkButton"_s), Qt::LeftButton);

    QDialog *form = f.dialog(u"posicaoDialog"_s);
    ASSERT_TRUE(form);
    EXPECT_EQ(child<QLineEdit>(form, u"posicaoSimboloEdit"_s)->text(), u"SAP.DE"_s);
    EXPECT_EQ(child<QPushButton>(form, u"posicaoUltimoTradeButton"_s)->text(), u"2026-01-01"_s);
    EXPECT_EQ(child<QLabel>(form, u"posicaoImpostoForm"_s)->text(), u"Imposto (estimativa): —  (define preço de venda)"_s);
    // A blank symbol and a quantity that does not read keep the form open.
    child<QLineEdit>(form, u"posicaoSimboloEdit"_s)->setText(u"  "_s);
    child<QLineEdit>(form, u"posicaoQuantidadeEdit"_s)->setText(u"dez"_s);
    QTest::mouseClick(child<QPushButton>(form, u"posicaoSaveButton"_s), Qt::LeftButton);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(child<QLabel>(form, u"posicaoSimboloErro"_s)->text(), u"Obrigatório"_s);
    EXPECT_TRUE(child<QLabel>(form, u"posicaoSimboloErro"_s)->isVisible());
    EXPECT_TRUE(child<QLabel>(form, u"posicaoNumerosErro"_s)->isVisible());
    child<QLineEdit>(form, u"posicaoSimboloEdit"_s)->setText(u"sap.de"_s);
    child<QLineEdit>(form, u"posicaoQuantidadeEdit"_s)->setText(u"10"_s);
    child<QLineEdit>(form, u"posicaoPrecoCompraEdit"_s)->setText(u"150"_s);
    // Saving a new position starts a quote refresh. Waiting for quotesRefreshed ensures the price
    // asserted below is already fetched.
    f.refreshAndWait(page, [&] { QTest::mouseClick(child<QPushButton>(form, u"posicaoSaveButton"_s), Qt::LeftButton); });

    // Storing is asynchronous, so the stored JSON is polled until exactly one stock is in it.
    ASSERT_TRUE(waitUntil([&] {
        const Json data = f.stored(YearTables::carteira, u"7"_s, 2026);
        return data.is_object() && data["acoes"].size() == 1u;
    }));
    EXPECT_EQ(f.stored(YearTables::carteira, u"7"_s, 2026)["acoes"][0]["ticker"], "SAP.DE");
    EXPECT_EQ(page->cotacoes().acoesEur.value(u"SAP.DE"_s), 160.0) << "priced at once: 200 / 1.25";
    const QString id = page->cliente()->carteiraPorAno[2026].acoes[0].id;
    // Invested is 10 × 150 = 1500 and current is 10 × 160 = 1600. P/L is therefore 100, which is
    // 100 / 1500 = 6.67%, shown as 6.7%.
    EXPECT_EQ(f.subtitulo(page, id), u"Investido: 1500.00 € • Atual: 1600.00 € • P/L: 100.00 € (6.7%)"_s);
    // Every request the server received, for either host, carried the same user agent.
    for (const FakeQuoteServer::Request &r : f.quotes.requests())
        EXPECT_EQ(r.userAgent, "Lumedra/1.0");

    // Switching the language re-labels at once; amounts keep the same formatting.
    page->setLang(AppLang::en);
    EXPECT_EQ(child<QLabel>(page, u"topBarTitle"_s)->text(), u"Café Sol • 2026 • Wallet"_s);
    EXPECT_EQ(child<QTabBar>(page, u"carteiraTabs"_s)->tabText(1), u"Stocks"_s);
    EXPECT_EQ(child<QPushButton>(page, u"addPosicaoButton"_s)->text(), u"+  Add stock"_s);
    EXPECT_EQ(f.subtitulo(page, id), u"Invested: 1500.00 € • Now: 1600.00 € • P/L: 100.00 € (6.7%)"_s);
}

TEST(CarteiraPage, ARefreshKeepsPricesThatFailAndShowsNoError)
{
    WalletFixture f;
    CarteiraDigitalAno w;
    w.cripto = {coin(u"BTC"_s, 0.5), coin(u"ETH"_s, 2), coin(u"SOL"_s, 10)};
    w.acoes = {stock(u"AAPL"_s, 10, 150), stock(u"MSFT"_s, 1, 300), stock(u"XYZ"_s, 3, 10)};
    f.storeWallet(w);
    f.quotes.setTickerPrice(u"EURUSDT"_s, u"1.25"_s);
    f.quotes.setTickerPrice(u"BTCUSDT"_s, u"50000"_s);
    f.quotes.setTickerPrice(u"ETHUSDT"_s, u"2000"_s);
    f.quotes.setTickerPrice(u"SOLUSDT"_s, u"100"_s);
    f.quotes.setCsvClose(u"aapl.us"_s, u"200"_s);
    f.quotes.setCsvClose(u"msft.us"_s, u"400"_s);
    // An "N/D" close leaves XYZ with no price at all.
    f.quotes.setCsvClose(u"xyz.us"_s, u"N/D"_s);

    CarteiraPage *page = f.openWallet();
    ASSERT_TRUE(page);
    const auto valor = [&] { return page->cliente()->carteiraPorAno[2026].valorAtualEur.value_or(-1); };
    // Each USDT price is divided by 1.25. That gives BTC 40000 × 0.5, ETH 1600 × 2, SOL 80 × 10,
    // AAPL 160 × 10 and MSFT 320 × 1, for 25920 in total. XYZ, without a price, adds nothing.
    EXPECT_DOUBLE_EQ(valor(), 0.5 * 40000 + 2 * 1600 + 10 * 80 + 10 * 160 + 1 * 320);
    EXPECT_EQ(child<QToolButton>(page, u"refreshPricesButton"_s)->toolTip(), u"Atualizado: 10:30"_s);
    page->setTab(1);
    // XYZ shows its cost, 3 × 10 = 30.00 €, but no current value and no P/L.
    EXPECT_EQ(f.subtitulo(page, u"a-XYZ"_s), u"Investido: 30.00 € • Atual: —"_s) << "N/D: no price, no P/L";
    QWidget *xyz = page->findChild<QWidget *>(u"posicao_a-XYZ"_s);
    EXPECT_EQ(child<QLabel>(xyz, u"posicaoPreco"_s)->text(), u"Preço atual: — (pode ter atraso)"_s);

    // The services fail in every way: a 500, garbage, a hang past the time-out, N/D.
    f.quotes.setTicker(u"BTCUSDT"_s, {500, R"({"msg":"down"})", false});
    f.quotes.setTicker(u"ETHUSDT"_s, {200, "<<garbage>>", false});
    f.quotes.setTicker(u"SOLUSDT"_s, {200, {}, true});
    f.quotes.setCsvClose(u"aapl.us"_s, u"N/D"_s);
    f.quotes.setCsvClose(u"msft.us"_s, u"450"_s);
    f.quotes.clearRequests();
    // Moving the clock 5 s dates this manual refresh. The 24-s window tested further down counts
    // from here.
    f.now = f.now.addSecs(5);
    f.refreshAndWait(page, [&] { QTest::mouseClick(child<QToolButton>(page, u"refreshPricesButton"_s), Qt::LeftButton); });
    // Seven requests: three coins, three stocks and the EURUSDT rate, even though most of them
    // fail.
    EXPECT_EQ(f.quotes.requests().size(), 7) << "every symbol is still asked";
    // MSFT moves to 450 / 1.25 = 360. BTC, ETH, SOL and AAPL keep their previous prices despite
    // the 500, the garbage, the hang and the N/D.
    EXPECT_DOUBLE_EQ(valor(), 0.5 * 40000 + 2 * 1600 + 10 * 80 + 10 * 160 + 1 * 360) << "only MSFT moved";
    EXPECT_EQ(page->cotacoes().criptoUsdt.value(u"BTC"_s), 50000.0);
    EXPECT_TRUE(f.desktop.noticeTexts().isEmpty()) << "quote failures are never shown";
    // The tooltip still reads 10:30.
    EXPECT_EQ(child<QToolButton>(page, u"refreshPricesButton"_s)->toolTip(), u"Atualizado: 10:30"_s);

    // The 60-second tick: nothing within 24 s of the last refresh, a refresh after.
    f.quotes.clearRequests();
    // A 40 ms interval makes the timer fire several times within 200 ms. None of those ticks
    // reaches the server while the clock is under 24 s past the last refresh.
    page->refreshTimer()->setInterval(40);
    QTest::qWait(200);
    EXPECT_TRUE(f.quotes.requests().isEmpty());
    f.now = f.now.addSecs(25);
    // After 25 more seconds, a tick refreshes again. The check uses at least 7 because more than
    // one tick may fire before the wait ends.
    ASSERT_TRUE(waitUntil([&] { return f.quotes.requests().size() >= 7; }, 8000));
}

TEST(CarteiraPage, TheWalletLineIsInEveryMonthInTheLanguageAndNeverStored)
{
    WalletFixture f;
    CarteiraDigitalAno w;
    w.acoes = {stock(u"AAPL"_s, 10, 150)};
    f.storeWallet(w);
    f.quotes.setTickerPrice(u"EURUSDT"_s, u"1.25"_s);
    f.quotes.setCsvClose(u"aapl.us"_s, u"250"_s);
    CarteiraPage *wallet = f.openWallet();
    ASSERT_TRUE(wallet);
    // The value is 10 × 250 / 1.25 = 2000 €.
    ASSERT_DOUBLE_EQ(wallet->cliente()->carteiraPorAno[2026].valorAtualEur.value_or(0), 2000);
    // Saved with the wallet's next change; here, at once.
    QTest::mouseClick(child<QToolButton>(wallet, u"carteiraSaveButton"_s), Qt::LeftButton);
    // The stored value matches the page's own, so the budgets page below reads 2000.
    ASSERT_TRUE(waitUntil([&] { return f.stored(YearTables::carteira, u"7"_s, 2026)["valorAtualEur"] == 2000.0; }));
    // The wallet page is closed before the budgets tile is opened from the same hub.
    f.shell()->closePage(wallet);

    auto *hub = f.window()->findChild<ClienteHubPage *>();
    auto *page = f.openTile<PressupostosPage>(hub, 2);
    ASSERT_TRUE(page);
    // The wallet's value appears as an automatic financial-asset line in each of the twelve
    // months.
    for (int m = 1; m <= 12; ++m) {
        const QList<PressupostoItem> &lines = page->cliente()->pressupostosPorAnoMes[2026][m];
        const auto it = std::find_if(lines.cbegin(), lines.cend(), [](const auto &i) { return i.isAutoCarteira(); });
        ASSERT_NE(it, lines.cend()) << "month " << m;
        EXPECT_DOUBLE_EQ(it->valor, 2000);
        EXPECT_EQ(it->tipo, PressupostoTipo::ativoFinanceiro);
    }
    // Portuguese formatting uses a space as thousands separator and a comma for decimals.
    EXPECT_EQ(child<FigurasWidget>(page, u"fonteFiguras"_s)->value(u"figInputs"_s), u"2 000,00 €"_s);
    page->setLang(AppLang::en);
    const QList<PressupostoItem> &maio = page->cliente()->pressupostosPorAnoMes[2026][5];
    const auto line = std::find_if(maio.cbegin(), maio.cend(), [](const auto &i) { return i.isAutoCarteira(); });
    ASSERT_NE(line, maio.cend());
    // The automatic line's description follows the language switch.
    EXPECT_EQ(line->descricao, u"Digital portfolio (current value)"_s);

    // A real line is stored; the wallet's is not, in any month.
    QTest::mouseClick(child<QPushButton>(page, u"addLinhaButton"_s), Qt::LeftButton);
    QDialog *d = f.dialog(u"linhaDialog"_s);
    ASSERT_TRUE(d);
    child<QLineEdit>(d, u"linhaValorEdit"_s)->setText(u"40"_s);
    QTest::mouseClick(child<QPushButton>(d, u"linhaSaveButton"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !f.rawStored(YearTables::pressupostos, u"7"_s, 2026).isEmpty(); }));
    const QString raw = f.rawStored(YearTables::pressupostos, u"7"_s, 2026);
    EXPECT_TRUE(raw.contains(u"\"valor\":40.0"_s)) << raw.toStdString();
    // Neither the automatic marker nor its type reaches storage. Only the one real item is stored.
    EXPECT_FALSE(raw.contains(u"_AUTO_CARTEIRA_VALOR"_s)) << raw.toStdString();
    EXPECT_FALSE(raw.contains(u"ativoFinanceiro"_s));
    EXPECT_EQ(f.stored(YearTables::pressupostos, u"7"_s, 2026).size(), 1u);
}
