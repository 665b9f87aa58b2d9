// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/entry/carteira_cotacoes.h"

#include "core/clients/cliente.h"

#include <QSet>

#include <algorithm>

namespace lumedra {

namespace {

// Copies the set into a list and sorts it, because QSet order is unspecified; the values arrive
// already upper-cased.
QStringList sortedUpper(const QSet<QString> &set)
{
    QStringList out(set.cbegin(), set.cend());
    std::sort(out.begin(), out.end());
    return out;
}

// The maps are keyed by upper-case symbol, so the typed key is upper-cased before the lookup.
std::optional<double> found(const QHash<QString, double> &map, const QString &key)
{
    const auto it = map.constFind(key.toUpper());
    return it == map.constEnd() ? std::nullopt : std::optional<double>(it.value());
}

} // namespace

bool CotacoesCarteira::podeAtualizar(const QDateTime &now, bool force) const
{
    if (refreshing)
        return false;
    if (force || !ultimaAtualizacao)
        return true;
    // The gap must be strictly more than minimoSegundos whole seconds: 25 s after the last refresh
    // passes, 24 s does not.
    return ultimaAtualizacao->secsTo(now) > minimoSegundos;
}

void CotacoesCarteira::aplicar(const CotacoesLidas &lidas)
{
    // A missing or non-positive rate keeps the previous one, so the euro prices below may use a
    // rate from an earlier round.
    if (lidas.eurRate && *lidas.eurRate > 0)
        eurRate = lidas.eurRate;
    const bool comTaxa = eurRate && *eurRate > 0;
    // Entries are only inserted, never removed, so a symbol absent from this round keeps its older
    // prices. Example: a rate of 1.08 and BTC at 64800 USDT give 60000 €.
    for (auto it = lidas.criptoUsdt.cbegin(); it != lidas.criptoUsdt.cend(); ++it) {
        criptoUsdt.insert(it.key(), it.value());
        if (comTaxa)
            criptoEur.insert(it.key(), it.value() / *eurRate);
    }
    // Every stock quote is taken as a dollar price, whatever its exchange.
    for (auto it = lidas.acoesUltimo.cbegin(); it != lidas.acoesUltimo.cend(); ++it) {
        acoesUltimo.insert(it.key(), it.value());
        acoesEur.insert(it.key(), comTaxa ? it.value() / *eurRate : it.value());
    }
}

std::optional<double> CotacoesCarteira::precoEur(const CryptoPosicao &p) const
{
    return found(criptoEur, p.simbolo);
}

std::optional<double> CotacoesCarteira::precoEur(const AcaoPosicao &p) const
{
    return found(acoesEur, p.ticker);
}

QStringList simbolosCripto(const CarteiraDigitalAno &carteira)
{
    QSet<QString> s;
    for (const CryptoPosicao &p : carteira.cripto)
        s.insert(p.simbolo.toUpper());
    return sortedUpper(s);
}

QStringList tickersAcoes(const CarteiraDigitalAno &carteira)
{
    QSet<QString> s;
    for (const AcaoPosicao &p : carteira.acoes)
        s.insert(p.ticker.toUpper());
    return sortedUpper(s);
}

double concluirAtualizacao(Cliente &cliente, int ano, CotacoesCarteira &cotacoes, const QDateTime &now)
{
    // The wallet value is computed from the euro maps as they stand now, so the round's answers
    // must be applied with aplicar before this call.
    cotacoes.ultimaAtualizacao = now;
    CarteiraDigitalAno &carteira = cliente.carteiraPorAno[ano];
    const double total = valorTotalCarteira(carteira, cotacoes.criptoEur, cotacoes.acoesEur);
    carteira.valorAtualEur = total;
    carteira.valorAtualAt = now;
    upsertCarteiraAutoItemAllMonths(cliente, ano, total, now);
    return total;
}

} // namespace lumedra
