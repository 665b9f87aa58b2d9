// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/entry/carteira_digital.h"

#include "core/analysis/agregacao.h"
#include "core/clients/cliente.h"
#include "core/common/iso8601.h"
#include "core/common/json_fields.h"

#include <QDate>
#include <QRandomGenerator>
#include <QTimeZone>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

std::optional<double> optNumber(const Json &v)
{
    // jsonToDouble reads numbers and numeric texts; null, bools and other texts give nothing.
    return jsonToDouble(v);
}

// Missing, null or unreadable values read as 0; used for the required quantity and purchase price.
double number(const Json &v)
{
    return jsonToDouble(v).value_or(0.0);
}

Json optToJson(const std::optional<double> &d)
{
    return d ? Json(static_cast<double>(*d)) : Json(nullptr);
}

// Null gives none; any other value is read as text and parsed as an ISO 8601 date-time.
std::optional<QDateTime> optDate(const Json &v)
{
    if (v.is_null())
        return std::nullopt;
    return parseIsoDateTime(jsonToText(v));
}

// A date that is present but invalid is also written as null, so it reads back as none.
Json dateToJson(const std::optional<QDateTime> &d)
{
    return d && d->isValid() ? Json(toStd(toIsoString(*d))) : Json(nullptr);
}

// Midnight of 1 January, used as the last-trade date of a position read without one.
QDateTime janeiro(int year)
{
    return QDateTime(QDate(year, 1, 1), QTime(0, 0));
}

// A position's keys: "id", the kind's own keys, the six common ones from @p at, "indicadores".
enum CommonKey : std::size_t { kQuantidade, kPrecoCompra, kDataUltimoTrade, kDataVendaFutura, kPrecoVendaEstimado, kSentimento };

// at is the index in m of "quantidade", the first common key, and index 0 must be "id". A stock
// passes 3 (after id, ticker, bolsa), so its sentimento is read from 3 + 5 = 8.
template <typename P, typename Fields>
void readCommon(P &p, const Fields &m, std::size_t at, int walletYear, const QDateTime &now)
{
    const Json &id = m[0];
    // A null id gets its own fresh local id built from now.
    p.id = id.is_null() ? novoIdPosicaoLocal(now) : jsonToText(id);
    p.quantidade = number(m[at + kQuantidade]);
    p.precoCompra = number(m[at + kPrecoCompra]);
    p.dataUltimoTrade = optDate(m[at + kDataUltimoTrade]).value_or(janeiro(walletYear));
    p.dataVendaFutura = optDate(m[at + kDataVendaFutura]);
    p.precoVendaEstimado = optNumber(m[at + kPrecoVendaEstimado]);
    p.sentimento = sentimentoFromJson(m[at + kSentimento]);
}

// Writes the common keys after the kind's own, under the same names that the readers' name lists
// use, so a written position reads back field for field.
template <typename P>
void writeTail(Json &o, const P &p)
{
    o["quantidade"] = static_cast<double>(p.quantidade);
    o["precoCompra"] = static_cast<double>(p.precoCompra);
    o["dataUltimoTrade"] = dateToJson(p.dataUltimoTrade);
    o["dataVendaFutura"] = dateToJson(p.dataVendaFutura);
    o["precoVendaEstimado"] = optToJson(p.precoVendaEstimado);
    o["sentimento"] = toStd(sentimentoName(p.sentimento));
    o["indicadores"] = p.indicadores.toJson();
}

// Gain on selling q units: 10 units bought at 50 and sold at 80 give 800 − 500 = 300.
double ganho(double q, double precoCompra, double precoVenda)
{
    return q * precoVenda - precoCompra * q;
}

} // namespace

QString sentimentoName(SentimentoMercado s)
{
    switch (s) {
    case SentimentoMercado::bearish:
        return u"bearish"_s;
    case SentimentoMercado::neutral:
        return u"neutral"_s;
    case SentimentoMercado::bullish:
        return u"bullish"_s;
    }
    // Reached only by a value outside the three enumerators.
    return u"neutral"_s;
}

SentimentoMercado sentimentoFromJson(const Json &value)
{
    if (value.is_null())
        return SentimentoMercado::neutral;
    // Integers are checked before text, so 1 and any integer other than 0 or 2 give neutral; text
    // such as " Bullish " is trimmed and lower-cased to match "bullish".
    if (value.is_number_integer()) {
        switch (value.get<long long>()) {
        case 0:
            return SentimentoMercado::bearish;
        case 2:
            return SentimentoMercado::bullish;
        default:
            return SentimentoMercado::neutral;
        }
    }
    const QString t = jsonToText(value).trimmed().toLower();
    for (auto s : {SentimentoMercado::bearish, SentimentoMercado::neutral, SentimentoMercado::bullish}) {
        if (t == sentimentoName(s))
            return s;
    }
    return SentimentoMercado::neutral;
}

Json AcaoIndicadores::toJson() const
{
    Json o = Json::object();
    o["pe"] = optToJson(pe);
    o["roe"] = optToJson(roe);
    o["margemLiquida"] = optToJson(margemLiquida);
    o["dividendYield"] = optToJson(dividendYield);
    o["eps"] = optToJson(eps);
    o["marketCap"] = optToJson(marketCap);
    o["volume24h"] = optToJson(volume24h);
    o["rsi"] = optToJson(rsi);
    o["ma20"] = optToJson(ma20);
    o["ma50"] = optToJson(ma50);
    o["ma200"] = optToJson(ma200);
    o["bollUpper"] = optToJson(bollUpper);
    o["bollLower"] = optToJson(bollLower);
    o["updatedAt"] = dateToJson(updatedAt);
    return o;
}

// The order of kNames must match the indices read below; a non-object gives indicators with every
// figure empty.
AcaoIndicadores AcaoIndicadores::fromJson(const Json &m)
{
    static constexpr JsonFields<14>::Names kNames = {"pe", "roe", "margemLiquida", "dividendYield", "eps", "marketCap", "volume24h", "rsi", "ma20", "ma50", "ma200", "bollUpper", "bollLower", "updatedAt"};
    AcaoIndicadores i;
    if (!m.is_object())
        return i;
    const JsonFields<14> f(m, kNames);
    i.pe = optNumber(f[0]);
    i.roe = optNumber(f[1]);
    i.margemLiquida = optNumber(f[2]);
    i.dividendYield = optNumber(f[3]);
    i.eps = optNumber(f[4]);
    i.marketCap = optNumber(f[5]);
    i.volume24h = optNumber(f[6]);
    i.rsi = optNumber(f[7]);
    i.ma20 = optNumber(f[8]);
    i.ma50 = optNumber(f[9]);
    i.ma200 = optNumber(f[10]);
    i.bollUpper = optNumber(f[11]);
    i.bollLower = optNumber(f[12]);
    i.updatedAt = optDate(f[13]);
    return i;
}

Json CryptoIndicadores::toJson() const
{
    Json o = Json::object();
    o["marketCap"] = optToJson(marketCap);
    o["volume24h"] = optToJson(volume24h);
    o["tvl"] = optToJson(tvl);
    o["activeAddresses"] = optToJson(activeAddresses);
    o["hashRate"] = optToJson(hashRate);
    o["rsi"] = optToJson(rsi);
    o["ma20"] = optToJson(ma20);
    o["ma50"] = optToJson(ma50);
    o["ma200"] = optToJson(ma200);
    o["bollUpper"] = optToJson(bollUpper);
    o["bollLower"] = optToJson(bollLower);
    o["updatedAt"] = dateToJson(updatedAt);
    return o;
}

// Same scheme as the stock indicators, with twelve names read by index in order.
CryptoIndicadores CryptoIndicadores::fromJson(const Json &m)
{
    static constexpr JsonFields<12>::Names kNames = {"marketCap", "volume24h", "tvl", "activeAddresses", "hashRate", "rsi", "ma20", "ma50", "ma200", "bollUpper", "bollLower", "updatedAt"};
    CryptoIndicadores i;
    if (!m.is_object())
        return i;
    const JsonFields<12> f(m, kNames);
    i.marketCap = optNumber(f[0]);
    i.volume24h = optNumber(f[1]);
    i.tvl = optNumber(f[2]);
    i.activeAddresses = optNumber(f[3]);
    i.hashRate = optNumber(f[4]);
    i.rsi = optNumber(f[5]);
    i.ma20 = optNumber(f[6]);
    i.ma50 = optNumber(f[7]);
    i.ma200 = optNumber(f[8]);
    i.bollUpper = optNumber(f[9]);
    i.bollLower = optNumber(f[10]);
    i.updatedAt = optDate(f[11]);
    return i;
}

Json AcaoPosicao::toJson() const
{
    Json o = Json::object();
    o["id"] = toStd(id);
    o["ticker"] = toStd(ticker);
    // An absent exchange is written as null, which fromJson reads back as absent.
    o["bolsa"] = bolsa ? Json(toStd(*bolsa)) : Json(nullptr);
    writeTail(o, *this);
    return o;
}

AcaoPosicao AcaoPosicao::fromJson(const Json &m, int walletYear, const QDateTime &now)
{
    // readCommon is told that the common keys start at index 3, and indicadores is read from index
    // 9; inserting a name would shift both.
    static constexpr JsonFields<10>::Names kNames = {
        "id", "ticker", "bolsa", "quantidade", "precoCompra", "dataUltimoTrade", "dataVendaFutura",
        "precoVendaEstimado", "sentimento", "indicadores"};
    const JsonFields<10> f(m, kNames);
    AcaoPosicao p;
    readCommon(p, f, 3, walletYear, now);
    // The ticker is kept as stored; the price lookups upper-case it.
    p.ticker = jsonToText(f[1]);
    const Json &bolsa = f[2];
    // Any non-null value, even an empty text, sets bolsa.
    if (!bolsa.is_null())
        p.bolsa = jsonToText(bolsa);
    p.indicadores = AcaoIndicadores::fromJson(f[9]);
    return p;
}

Json CryptoPosicao::toJson() const
{
    Json o = Json::object();
    o["id"] = toStd(id);
    o["simbolo"] = toStd(simbolo);
    writeTail(o, *this);
    return o;
}

CryptoPosicao CryptoPosicao::fromJson(const Json &m, int walletYear, const QDateTime &now)
{
    // Crypto has no exchange, so the common keys start at index 2 and indicadores sits at 8.
    static constexpr JsonFields<9>::Names kNames = {
        "id", "simbolo", "quantidade", "precoCompra", "dataUltimoTrade", "dataVendaFutura",
        "precoVendaEstimado", "sentimento", "indicadores"};
    const JsonFields<9> f(m, kNames);
    CryptoPosicao p;
    readCommon(p, f, 2, walletYear, now);
    p.simbolo = jsonToText(f[1]);
    p.indicadores = CryptoIndicadores::fromJson(f[8]);
    return p;
}

Json CarteiraDigitalAno::toJson() const
{
    Json o = Json::object();
    Json c = Json::array();
    for (const CryptoPosicao &p : cripto)
        c.push_back(p.toJson());
    Json a = Json::array();
    for (const AcaoPosicao &p : acoes)
        a.push_back(p.toJson());
    o["cripto"] = std::move(c);
    o["acoes"] = std::move(a);
    o["valorAtualEur"] = optToJson(valorAtualEur);
    o["valorAtualAt"] = dateToJson(valorAtualAt);
    return o;
}

// Every position read in one call shares now, so positions without an id get ids that differ only
// in their random part.
CarteiraDigitalAno CarteiraDigitalAno::fromJson(const Json &m, int year, const QDateTime &now)
{
    static constexpr JsonFields<4>::Names kNames = {"cripto", "acoes", "valorAtualEur", "valorAtualAt"};
    const JsonFields<4> f(m, kNames);
    CarteiraDigitalAno w;
    const Json &c = f[0];
    // A list that is not an array yields no positions, and elements that are not objects are
    // dropped, so the next save writes only the positions kept here.
    if (c.is_array()) {
        for (const Json &e : c) {
            if (e.is_object())
                w.cripto.append(CryptoPosicao::fromJson(e, year, now));
        }
    }
    const Json &a = f[1];
    if (a.is_array()) {
        for (const Json &e : a) {
            if (e.is_object())
                w.acoes.append(AcaoPosicao::fromJson(e, year, now));
        }
    }
    w.valorAtualEur = optNumber(f[2]);
    w.valorAtualAt = optDate(f[3]);
    return w;
}

QString novoIdPosicaoLocal(const QDateTime &now)
{
    // Milliseconds are multiplied by 1000, so the microsecond figure always ends in 000; for
    // example, 5 ms after the epoch gives "5000_" followed by the random number.
    const qint64 micros = now.toMSecsSinceEpoch() * 1000;
    const quint32 r = QRandomGenerator::global()->bounded(2147483648U);
    return u"%1_%2"_s.arg(micros).arg(r);
}

// Example: 2 units bought at 100 with a price of 130 give investido 200, valorAtual 260, lucro 60
// and lucroPct 30. Without a price only investido and the estimated-sale figures are set.
PosicaoFiguras posicaoFiguras(double q, double precoCompra, std::optional<double> precoVendaEstimado,
                              std::optional<double> precoEur)
{
    PosicaoFiguras f;
    f.investido = q * precoCompra;
    if (precoEur) {
        f.valorAtual = *precoEur * q;
        f.lucro = *f.valorAtual - f.investido;
        // Skipping a zero investment avoids dividing by zero and leaves lucroPct empty.
        if (f.investido != 0)
            f.lucroPct = *f.lucro / f.investido * 100;
    }
    // The estimated-sale figures do not depend on the current price.
    if (precoVendaEstimado) {
        f.vendaEstimada = q * *precoVendaEstimado;
        f.deltaEstimado = *f.vendaEstimada - f.investido;
    }
    return f;
}

PosicaoFiguras posicaoFiguras(const AcaoPosicao &p, std::optional<double> precoEur)
{
    return posicaoFiguras(p.quantidade, p.precoCompra, p.precoVendaEstimado, precoEur);
}

PosicaoFiguras posicaoFiguras(const CryptoPosicao &p, std::optional<double> precoEur)
{
    return posicaoFiguras(p.quantidade, p.precoCompra, p.precoVendaEstimado, precoEur);
}

int diasDetencao(const QDateTime &dataUltimoTrade, const std::optional<QDateTime> &dataVendaFutura,
                 const QDateTime &now)
{
    const QDateTime venda = dataVendaFutura.value_or(now);
    // Whole days of elapsed time, truncated towards zero (not calendar-day counting).
    const qint64 ms = dataUltimoTrade.msecsTo(venda);
    // Example: 47 hours between the dates gives 1 day, and a sale date before the trade gives a
    // negative count.
    return static_cast<int>(ms / (24LL * 3600 * 1000));
}

std::optional<double> impostoEstimado(const AcaoPosicao &p, const QDateTime &now)
{
    if (!p.precoVendaEstimado)
        return std::nullopt;
    // The gain uses the expected sale price, not the current quote.
    const double g = ganho(p.quantidade, p.precoCompra, *p.precoVendaEstimado);
    if (g <= 0)
        return 0.0;
    const int dias = diasDetencao(p.dataUltimoTrade, p.dataVendaFutura, now);
    double r = 0;
    // For the holding reduction, 800 days gives r = 0.10, so a gain of 1000 is taxed (1 − 0.10) ×
    // 0.28 × 1000 = 252; exactly 730 days still gives r = 0.
    if (dias >= 2920)
        r = 0.30;
    else if (dias >= 1825)
        r = 0.20;
    else if (dias >= 731)
        r = 0.10;
    return (1 - r) * 0.28 * g;
}

std::optional<double> impostoEstimado(const CryptoPosicao &p, const QDateTime &now)
{
    if (!p.precoVendaEstimado)
        return std::nullopt;
    const double g = ganho(p.quantidade, p.precoCompra, *p.precoVendaEstimado);
    if (g <= 0)
        return 0.0;
    const int dias = diasDetencao(p.dataUltimoTrade, p.dataVendaFutura, now);
    // Held 364 days, a gain of 1000 gives 280; from 365 days on it gives 0.
    return dias <= 364 ? 0.28 * g : 0.0;
}

double valorTotalCarteira(const CarteiraDigitalAno &wallet, const QHash<QString, double> &cryptoEur,
                          const QHash<QString, double> &acoesEur)
{
    double total = 0;
    // Symbols are stored as typed and upper-cased only for the lookup; two positions in the same
    // coin each add their own quantity.
    for (const CryptoPosicao &p : wallet.cripto) {
        const auto it = cryptoEur.constFind(p.simbolo.toUpper());
        if (it != cryptoEur.constEnd())
            total += p.quantidade * it.value();
    }
    for (const AcaoPosicao &p : wallet.acoes) {
        const auto it = acoesEur.constFind(p.ticker.toUpper());
        if (it != acoesEur.constEnd())
            total += p.quantidade * it.value();
    }
    return total;
}

void upsertCarteiraAutoItemAllMonths(Cliente &cliente, int year, double total, const QDateTime &now)
{
    // The line is built once with AppLang::pt, so every month gets the same content and creation
    // time whatever the interface language.
    const PressupostoItem line = makeAutoCarteiraItem(total, now, AppLang::pt);
    for (int m = 1; m <= 12; ++m) {
        QList<PressupostoItem> &lines = pressupostosMes(cliente, year, m);
        // Only the first automatic wallet line of a month is replaced; when a month has none, the
        // line is appended at the end.
        auto it = std::find_if(lines.begin(), lines.end(),
                               [](const PressupostoItem &i) { return i.isAutoCarteira(); });
        if (it != lines.end())
            *it = line;
        else
            lines.append(line);
    }
}

} // namespace lumedra
