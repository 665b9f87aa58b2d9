// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace lumedra {

/**
 * The price of a price-ticker answer: the JSON object's `price` (a text, as the service sends
 * it, or a number) read as a real. Nothing for malformed UTF-8 or JSON, a missing or
 * unreadable price, or a price that is not finite.
 */
std::optional<double> readTickerPrice(QByteArrayView body);

/**
 * The close of a quote CSV answer (header line, then "symbol,date,time,open,high,low,close,…"):
 * the body trimmed and split at line feeds (carriage returns dropped); nothing with fewer than
 * two lines or fewer than seven fields on the second; the seventh field read as a real, nothing
 * when it does not read ("N/D") or is not finite. Malformed UTF-8 gives nothing.
 */
std::optional<double> readQuoteCsvClose(QByteArrayView body);

/// The quote file's symbol for a ticker: trimmed, lower-cased, ".us" appended without a point.
QString stockQuoteSymbol(QStringView ticker);

/// The ticker pair of a coin: upper-cased, followed by "USDT" (BTC gives BTCUSDT).
QString cryptoTickerPair(QStringView symbol);

/// True for the coin the prices are quoted in (USDT, any case): priced 1.0 without a request.
bool isQuoteCurrency(QStringView symbol);

} // namespace lumedra
