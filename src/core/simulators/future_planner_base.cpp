// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/simulators/future_planner_base.h"

#include "core/analysis/agregacao.h"
#include "core/clients/cliente.h"

#include <QSet>

#include <algorithm>

namespace lumedra {

FuturePlannerBase futurePlannerBase(Cliente &cliente, int year)
{
    const QList<PressupostoItem> linhas = _pressupostosYTD(cliente, year, 12);
    FuturePlannerBase b;
    b.R = _sumTipo(linhas, PressupostoTipo::receita) + _sumTipo(linhas, PressupostoTipo::outroProveito);
    b.C = _sumTipo(linhas, PressupostoTipo::mercadorias);
    b.F = _sumTipo(linhas, PressupostoTipo::fse);
    b.D = _sumTipo(linhas, PressupostoTipo::depreciacao);
    b.O = _sumTipo(linhas, PressupostoTipo::outroGasto);
    b.P = _pessoalYTD(cliente, year, 12);
    b.funcionarios = _funcionariosAtivosNoAno(cliente, year);
    return b;
}

int _funcionariosAtivosNoAno(const Cliente &cliente, int year)
{
    QSet<QString> ids;
    for (const auto &[ano, lista] : cliente.pessoalPorAno) {
        if (ano > year)
            continue;
        for (const Funcionario &f : lista)
            ids.insert(f.id);
    }
    return static_cast<int>(ids.size());
}

double _solvabilidadeAtual(Cliente &cliente, int year)
{
    const SomasTipo s = somasTipo(_pressupostosYTD(cliente, year, 12));
    const double receber = std::max(0.0, s.receita() - s.recebimentos());
    const double fornecedores =
        std::max(0.0, s[PressupostoTipo::dividaFornecedores] - s[PressupostoTipo::pagamentoFornecedores]);
    const double financiamento =
        std::max(0.0, s[PressupostoTipo::financiamentoEntrada] - s[PressupostoTipo::financiamentoSaida]);
    // Financial assets are a balance: December's value alone, never a sum over months.
    const double ativosFinanceiros = _sumTipo(_pressupostosMes(cliente, year, 12), PressupostoTipo::ativoFinanceiro);
    const double ativo = _cashAtEnd(cliente, year, 12) + receber + s[PressupostoTipo::ativo] + ativosFinanceiros;
    return ativo > 0 ? (ativo - (fornecedores + financiamento)) / ativo : 0;
}

} // namespace lumedra
