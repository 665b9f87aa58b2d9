// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/entry/carteira_digital.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumedra {

struct Cliente;

/// What one round of quote requests brought back; a symbol without a price is absent.
struct CotacoesLidas
{
    std::optional<double> eurRate;        ///< USDT per euro
    QHash<QString, double> criptoUsdt;    ///< upper-case symbol → price in USDT
    QHash<QString, double> acoesUltimo;   ///< upper-case ticker → last price as quoted
};

/**
 * The quote state of an open wallet page: the last good EUR rate and prices (a symbol whose
 * request fails keeps its previous price), when the last refresh ended, and whether one is under
 * way. It lives as long as one opening of the page.
 */
struct CotacoesCarteira
{
    static constexpr int minimoSegundos = 24; ///< an unforced refresh waits longer than this

    bool refreshing = false;
    std::optional<QDateTime> ultimaAtualizacao;
    std::optional<double> eurRate;
    QHash<QString, double> criptoUsdt;
    QHash<QString, double> criptoEur;
    QHash<QString, double> acoesUltimo;
    QHash<QString, double> acoesEur;

    /// Whether a refresh may start: none under way, and forced or more than 24 whole seconds
    /// after the last one.
    bool podeAtualizar(const QDateTime &now, bool force) const;

    /**
     * Takes a round of answers: a rate above 0 replaces the rate; each coin's USDT price is
     * kept, and its euro price set when a rate above 0 is known; each stock's last price is kept
     * and its euro price is the price over the rate, or the price itself without one.
     */
    void aplicar(const CotacoesLidas &lidas);

    std::optional<double> precoEur(const CryptoPosicao &p) const;
    std::optional<double> precoEur(const AcaoPosicao &p) const;
};

/// The distinct upper-cased coins of the wallet, sorted.
QStringList simbolosCripto(const CarteiraDigitalAno &carteira);
/// The distinct upper-cased tickers of the wallet, sorted.
QStringList tickersAcoes(const CarteiraDigitalAno &carteira);

/**
 * Ends a refresh of the year's wallet: the last refresh is @p now, the wallet's value the sum of
 * its positions at their euro prices (valorAtualEur, valorAtualAt), and the automatic wallet line
 * written into every month. Answers the value.
 */
double concluirAtualizacao(Cliente &cliente, int ano, CotacoesCarteira &cotacoes, const QDateTime &now);

} // namespace lumedra
