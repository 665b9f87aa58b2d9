// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/entry/quote_readers.h"

#include "core/common/json_read.h"

#include <QList>
#include <QStringDecoder>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// The stateless decoder flags any invalid UTF-8 sequence, and that gives nothing.
std::optional<QString> utf8(QByteArrayView body)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(body);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Turns NaN and infinities into nothing.
std::optional<double> finite(double v)
{
    return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

} // namespace

std::optional<double> readTickerPrice(QByteArrayView body)
{
    // The decoded text is discarded; this call only rejects bodies that are not valid UTF-8.
    if (!utf8(body))
        return std::nullopt;
    // Parses with exceptions off. Malformed JSON yields a value that is not an object, so the
    // check below rejects it.
    const Json doc = Json::parse(body.begin(), body.end(), nullptr, false);
    if (!doc.is_object())
        return std::nullopt;
    const Json &price = jsonMember(doc, "price");
    if (price.is_number())
        return finite(price.get<double>());
    if (!price.is_string())
        return std::nullopt;
    bool ok = false;
    // A text price is trimmed before reading, so "  42.1 " gives 42.1.
    const double v = QString::fromStdString(price.get<std::string>()).trimmed().toDouble(&ok);
    return ok ? finite(v) : std::nullopt;
}

std::optional<double> readQuoteCsvClose(QByteArrayView body)
{
    const std::optional<QString> text = utf8(body);
    if (!text)
        return std::nullopt;
    // Trimming first means a body ending in a line feed does not add an empty last line.
    const QList<QStringView> lines = QStringView(*text).trimmed().split(u'\n');
    if (lines.size() < 2)
        return std::nullopt;
    QStringView second = lines[1];
    if (second.endsWith(u'\r'))
        second.chop(1);
    const QList<QStringView> fields = second.split(u',');
    if (fields.size() < 7)
        return std::nullopt;
    bool ok = false;
    const double v = fields[6].trimmed().toDouble(&ok);
    return ok ? finite(v) : std::nullopt;
}

QString stockQuoteSymbol(QStringView ticker)
{
    // "AAPL" becomes "aapl.us", while a ticker that already has a point, such as "vow3.de", only
    // gets lower-cased.
    QString s = ticker.trimmed().toString().toLower();
    if (!s.contains(u'.'))
        s += u".us"_s;
    return s;
}

QString cryptoTickerPair(QStringView symbol)
{
    return symbol.trimmed().toString().toUpper() + u"USDT"_s;
}

bool isQuoteCurrency(QStringView symbol)
{
    return symbol.trimmed().compare(u"USDT", Qt::CaseInsensitive) == 0;
}

} // namespace lumedra
