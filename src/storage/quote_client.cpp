// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/quote_client.h"

#include "core/entry/quote_readers.h"

#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <QNetworkRequest>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// A trailing '/' on the host's own path is dropped before the fixed path is appended. For example,
// base path "/base/" gives "/base/api/v3/ticker/price".
QUrl withPath(const QString &host, const QString &path)
{
    QUrl url(host.trimmed());
    QString base = url.path();
    if (base.endsWith(u'/'))
        base.chop(1);
    url.setPath(base + path);
    return url;
}

// Symbols are typed by the user: every character but the unreserved ones is escaped, so a "&",
// "=", "+" or "#" in one cannot add, change or cut the request's keys.
QString encoded(const QString &value)
{
    // The result contains only ASCII characters and percent escapes, so the Latin-1 conversion
    // loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

// Each client owns its own QNetworkAccessManager, which is released together with the client.
QuoteClient::QuoteClient(QString cryptoHost, QString stockHost, std::chrono::milliseconds timeout)
    : m_cryptoHost(std::move(cryptoHost))
    , m_stockHost(std::move(stockHost))
    , m_timeout(timeout)
    , m_network(std::make_unique<QNetworkAccessManager>())
{
}

QuoteClient::~QuoteClient() = default;

QUrl QuoteClient::tickerUrl(const QString &pair) const
{
    QUrl url = withPath(m_cryptoHost, u"/api/v3/ticker/price"_s);
    // StrictMode keeps the already-escaped symbol as it is, instead of letting QUrl reinterpret
    // it.
    url.setQuery(u"symbol="_s + encoded(pair), QUrl::StrictMode);
    return url;
}

QUrl QuoteClient::quoteCsvUrl(const QString &ticker) const
{
    QUrl url = withPath(m_stockHost, u"/q/l/"_s);
    // Only the symbol varies; the fields, header row and CSV format parameters are fixed text.
    url.setQuery(u"s="_s + encoded(stockQuoteSymbol(ticker)) + u"&f=sd2t2ohlcv&h&e=csv"_s, QUrl::StrictMode);
    return url;
}

QCoro::Task<std::optional<QByteArray>> QuoteClient::get(QUrl url)
{
    // An empty or unparsable host gives a URL with no host, so nothing is requested; this is how
    // an empty configured host prices nothing.
    if (!url.isValid() || url.host().isEmpty())
        co_return std::nullopt;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, u"Lumedra/1.0"_s);
    request.setRawHeader("Connection", "close");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // The reply is released with deleteLater on every return path, including the time-out and
    // error returns.
    const auto deleteLater = [](QNetworkReply *r) { r->deleteLater(); };
    std::unique_ptr<QNetworkReply, decltype(deleteLater)> reply(m_network->get(request), deleteLater);
    const bool finished = co_await qCoro(reply.get()).waitForFinished(m_timeout);
    if (!finished) {
        // The request is aborted on time-out so it does not keep running after the caller has
        // stopped waiting.
        reply->abort();
        co_return std::nullopt;
    }
    // A reply with no HTTP status reads as 0 and is rejected with the other non-2xx codes.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
        co_return std::nullopt;
    co_return reply->readAll();
}

QCoro::Task<std::optional<double>> QuoteClient::eurRate()
{
    const std::optional<QByteArray> body = co_await get(tickerUrl(u"EURUSDT"_s));
    co_return body ? readTickerPrice(*body) : std::nullopt;
}

QCoro::Task<std::optional<double>> QuoteClient::cryptoUsdt(QString symbol)
{
    // Symbols that isQuoteCurrency accepts are priced at 1.0 without any request.
    if (isQuoteCurrency(symbol))
        co_return 1.0;
    const std::optional<QByteArray> body = co_await get(tickerUrl(cryptoTickerPair(symbol)));
    co_return body ? readTickerPrice(*body) : std::nullopt;
}

QCoro::Task<std::optional<double>> QuoteClient::stockLast(QString ticker)
{
    const std::optional<QByteArray> body = co_await get(quoteCsvUrl(ticker));
    co_return body ? readQuoteCsvClose(*body) : std::nullopt;
}

// Requests go one at a time in list order; a symbol whose price cannot be read is simply missing
// from the result.
QCoro::Task<CotacoesLidas> QuoteClient::fetchAll(QStringList coins, QStringList tickers)
{
    CotacoesLidas lidas;
    lidas.eurRate = co_await eurRate();
    for (const QString &coin : coins) {
        if (const std::optional<double> price = co_await cryptoUsdt(coin))
            lidas.criptoUsdt.insert(coin, *price);
    }
    for (const QString &ticker : tickers) {
        if (const std::optional<double> price = co_await stockLast(ticker))
            lidas.acoesUltimo.insert(ticker, *price);
    }
    co_return lidas;
}

} // namespace lumedra
