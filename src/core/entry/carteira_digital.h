// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/json_read.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace lumedra {

struct Cliente;

/// The user's view of the market for a position.
enum class SentimentoMercado { bearish, neutral, bullish };

QString sentimentoName(SentimentoMercado s);
/**
 * Stored reading: null gives neutral; an integer 0, 1, 2 gives bearish, neutral, bullish and
 * any other integer neutral; anything else as trimmed lower-cased text compared with the names,
 * neutral when nothing matches.
 */
SentimentoMercado sentimentoFromJson(const Json &value);

/// Fundamentals and technicals of a stock typed by the user; every figure optional.
struct AcaoIndicadores
{
    std::optional<double> pe, roe, margemLiquida, dividendYield, eps, marketCap, volume24h, rsi,
        ma20, ma50, ma200, bollUpper, bollLower;
    std::optional<QDateTime> updatedAt;

    Json toJson() const; ///< fourteen keys, numbers or null
    static AcaoIndicadores fromJson(const Json &map);
    friend bool operator==(const AcaoIndicadores &, const AcaoIndicadores &) = default;
};

/// Indicators of a crypto position; every figure optional.
struct CryptoIndicadores
{
    std::optional<double> marketCap, volume24h, tvl, activeAddresses, hashRate, rsi, ma20, ma50,
        ma200, bollUpper, bollLower;
    std::optional<QDateTime> updatedAt;

    Json toJson() const; ///< twelve keys, numbers or null
    static CryptoIndicadores fromJson(const Json &map);
    friend bool operator==(const CryptoIndicadores &, const CryptoIndicadores &) = default;
};

/// A stock position.
struct AcaoPosicao
{
    QString id;
    QString ticker; ///< as typed
    std::optional<QString> bolsa;
    double quantidade = 0;
    double precoCompra = 0; ///< per share, euros
    QDateTime dataUltimoTrade;
    std::optional<QDateTime> dataVendaFutura;
    std::optional<double> precoVendaEstimado;
    SentimentoMercado sentimento = SentimentoMercado::neutral;
    AcaoIndicadores indicadores;

    Json toJson() const;
    /**
     * Tolerant read, never fails: numbers or numeric texts; a missing or unparsable
     * `dataUltimoTrade` gives 1 January of @p walletYear; a missing `id` gives a new local id
     * made from @p now.
     */
    static AcaoPosicao fromJson(const Json &map, int walletYear, const QDateTime &now);
    friend bool operator==(const AcaoPosicao &, const AcaoPosicao &) = default;
};

/// A crypto position.
struct CryptoPosicao
{
    QString id;
    QString simbolo; ///< as typed, e.g. BTC
    double quantidade = 0;
    double precoCompra = 0;
    QDateTime dataUltimoTrade;
    std::optional<QDateTime> dataVendaFutura;
    std::optional<double> precoVendaEstimado;
    SentimentoMercado sentimento = SentimentoMercado::neutral;
    CryptoIndicadores indicadores;

    Json toJson() const;
    static CryptoPosicao fromJson(const Json &map, int walletYear, const QDateTime &now);
    friend bool operator==(const CryptoPosicao &, const CryptoPosicao &) = default;
};

/// A client's digital wallet for one year.
struct CarteiraDigitalAno
{
    QList<CryptoPosicao> cripto;
    QList<AcaoPosicao> acoes;
    std::optional<double> valorAtualEur;     ///< value at the last completed price refresh
    std::optional<QDateTime> valorAtualAt;   ///< time of that refresh

    /// The `data` object: `cripto`, `acoes`, `valorAtualEur`, `valorAtualAt`.
    Json toJson() const;
    /// Tolerant read of the `data` object; non-array lists and non-object elements are skipped.
    static CarteiraDigitalAno fromJson(const Json &map, int year, const QDateTime &now);
    friend bool operator==(const CarteiraDigitalAno &, const CarteiraDigitalAno &) = default;
};

/// A new local position id: microseconds since the Unix epoch, "_", a random 0..2147483647.
QString novoIdPosicaoLocal(const QDateTime &now);

/// Figures of one position, given its euro price (none when unknown).
struct PosicaoFiguras
{
    double investido = 0;                       ///< q × precoCompra
    std::optional<double> valorAtual;           ///< P × q
    std::optional<double> lucro;                ///< valorAtual − investido
    std::optional<double> lucroPct;             ///< lucro / investido × 100; none when investido is 0
    std::optional<double> vendaEstimada;        ///< q × precoVendaEstimado
    std::optional<double> deltaEstimado;        ///< vendaEstimada − investido
};

PosicaoFiguras posicaoFiguras(double quantidade, double precoCompra,
                              std::optional<double> precoVendaEstimado, std::optional<double> precoEur);
PosicaoFiguras posicaoFiguras(const AcaoPosicao &p, std::optional<double> precoEur);
PosicaoFiguras posicaoFiguras(const CryptoPosicao &p, std::optional<double> precoEur);

/// Whole days (truncated) from the last purchase to the planned sale, or to @p now without one.
int diasDetencao(const QDateTime &dataUltimoTrade, const std::optional<QDateTime> &dataVendaFutura,
                 const QDateTime &now);

/**
 * Capital-gains estimate on the expected sale of a stock: none without an expected price; 0
 * for a gain ≤ 0; otherwise (1 − r) × 0.28 × gain with the holding reduction r = 0 up to 730
 * days, 0.10 to 1824, 0.20 to 2919 and 0.30 from 2920 days.
 */
std::optional<double> impostoEstimado(const AcaoPosicao &p, const QDateTime &now);
/// Crypto: none without an expected price; 0.28 × gain held ≤ 364 days, 0 after; 0 for no gain.
std::optional<double> impostoEstimado(const CryptoPosicao &p, const QDateTime &now);

/**
 * Total value in euros: Σ quantidade × euro price of the upper-case symbol or ticker;
 * positions without a euro price add nothing. The maps are keyed by upper-case symbol.
 */
double valorTotalCarteira(const CarteiraDigitalAno &wallet, const QHash<QString, double> &cryptoEur,
                          const QHash<QString, double> &acoesEur);

/**
 * Writes the automatic wallet line (value @p total, 0 when negative, `criadoEm` @p now) into
 * every month 1..12 of @p year of the client's assumption lines, creating missing months:
 * it replaces the month's line with the reserved id in place, or is appended.
 */
void upsertCarteiraAutoItemAllMonths(Cliente &cliente, int year, double total, const QDateTime &now);

} // namespace lumedra
