// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/simulators/future_planner_base.h"

#include "core/analysis/agregacao.h"
#include "core/clients/cliente.h"

#include <QSet>

#include <algorithm>

namespace lumedra {

FuturePlannerBase futurePlannerBase(Cliente &cliente, int year)
{
    const QList<PressupostoItem> linhas = pressupostosYTD(cliente, year, 12);
    FuturePlannerBase b;
    // Revenue and other income are added together into one revenue figure.
    b.R = sumTipo(linhas, PressupostoTipo::receita) + sumTipo(linhas, PressupostoTipo::outroProveito);
    b.C = sumTipo(linhas, PressupostoTipo::mercadorias);
    b.F = sumTipo(linhas, PressupostoTipo::fse);
    b.D = sumTipo(linhas, PressupostoTipo::depreciacao);
    b.O = sumTipo(linhas, PressupostoTipo::outroGasto);
    b.P = pessoalYTD(cliente, year, 12);
    // This counts ids from earlier years too, so the count is not limited to staff listed for this
    // year alone.
    b.funcionarios = funcionariosAtivosNoAno(cliente, year);
    return b;
}

int funcionariosAtivosNoAno(const Cliente &cliente, int year)
{
    QSet<QString> ids;
    // Years after the given year are skipped, and an id listed in several years counts once.
    for (const auto &[ano, lista] : cliente.pessoalPorAno) {
        if (ano > year)
            continue;
        for (const Funcionario &f : lista)
            ids.insert(f.id);
    }
    return static_cast<int>(ids.size());
}

double solvabilidadeAtual(Cliente &cliente, int year)
{
    const SomasTipo s = somasTipo(pressupostosYTD(cliente, year, 12));
    // Each of the three balances is floored at 0, so overpayments never reduce liabilities or
    // receivables below zero.
    const double receber = std::max(0.0, s.receita() - s.recebimentos());
    const double fornecedores =
        std::max(0.0, s[PressupostoTipo::dividaFornecedores] - s[PressupostoTipo::pagamentoFornecedores]);
    const double financiamento =
        std::max(0.0, s[PressupostoTipo::financiamentoEntrada] - s[PressupostoTipo::financiamentoSaida]);
    // Financial assets are a balance: December's value alone, never a sum over months.
    const double ativosFinanceiros = sumTipo(pressupostosMes(cliente, year, 12), PressupostoTipo::ativoFinanceiro);
    const double ativo = cashAtEnd(cliente, year, 12) + receber + s[PressupostoTipo::ativo] + ativosFinanceiros;
    // For example, assets 100,000 and liabilities 40,000 give 0.6; the view multiplies this by 100
    // for the percent text.
    return ativo > 0 ? (ativo - (fornecedores + financiamento)) / ativo : 0;
}

} // namespace lumedra
