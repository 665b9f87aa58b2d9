// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/entry/carteira_cotacoes.h"

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

namespace lumedra {

/**
 * The two public quote services over Qt Network: the price ticker (EUR rate and coins in USDT)
 * and the quote CSV (stocks). Hosts come from the configuration; each request is a GET with the
 * User-Agent "Lumedra/1.0" that is abandoned after the time-out. A failure of any kind (network,
 * status, time-out, an answer that does not read) gives no price for that symbol and is never
 * an error; the others are still asked.
 */
class QuoteClient
{
public:
    static constexpr std::chrono::milliseconds defaultTimeout{10000};

    /// @p cryptoHost and @p stockHost are base URLs ("https://api.example.com"); an empty host
    /// asks nothing and prices nothing.
    QuoteClient(QString cryptoHost, QString stockHost, std::chrono::milliseconds timeout = defaultTimeout);
    ~QuoteClient();
    QuoteClient(const QuoteClient &) = delete;
    QuoteClient &operator=(const QuoteClient &) = delete;

    /// USDT per euro.
    QCoro::Task<std::optional<double>> eurRate();
    /// A coin's price in USDT; USDT itself is 1.0 without a request.
    QCoro::Task<std::optional<double>> cryptoUsdt(QString symbol);
    /// A stock's last price as the quote file gives it.
    QCoro::Task<std::optional<double>> stockLast(QString ticker);

    /// The rate, then each coin and each stock in turn (the lists as given).
    QCoro::Task<CotacoesLidas> fetchAll(QStringList coins, QStringList tickers);

    /// The requests' URLs, for the record and for tests.
    QUrl tickerUrl(const QString &pair) const;
    QUrl quoteCsvUrl(const QString &ticker) const;

private:
    /// The body of a 2xx answer, or nothing.
    QCoro::Task<std::optional<QByteArray>> get(QUrl url);

    QString m_cryptoHost;
    QString m_stockHost;
    std::chrono::milliseconds m_timeout;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

} // namespace lumedra
