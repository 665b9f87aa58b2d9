// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/simulators/future_planner_vista.h"

#include "core/common/number_format.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

const QString kDash = u"—"_s;

QString slider(double fraction)
{
    // The fraction is clamped before formatting, so 1.3 shows "100%" and a negative value shows
    // "0%".
    return formatFixed(std::clamp(fraction, 0.0, 1.0) * 100, 0) + u'%';
}

QString eurOrDash(double v)
{
    // Infinite values, such as a break-even with no positive contribution, show the dash instead
    // of a euro amount.
    return std::isfinite(v) ? fmtEur(v) : kDash;
}

PlannerYoyLinha yoy(double a, double b)
{
    return {fmtEur(a), fmtEur(b), plannerPctTexto(plannerVariacaoPct(a, b))};
}

} // namespace

QString plannerCampoPctTexto(double fraction)
{
    // For example, a stored 0.21 is shown as 21 with two decimals, and 0 as an empty field.
    return plannerCampoTexto(fraction * 100);
}

FuturePlannerVista futurePlannerVista(const FuturePlannerInputs &in, const FuturePlannerBase &base,
                                      const FuturePlannerBase &anterior, double solvabilidade)
{
    FuturePlannerVista v;
    v.faturacao = fmtEur(base.R);
    v.custos = fmtEur(base.custosTotais());
    v.rentabilidade = fmtEur(base.R - base.custosTotais());
    v.margem = plannerPctTexto(plannerMargemPct(base));
    v.receitaPorFuncionario = fmtEur(plannerReceitaPorFuncionario(base));
    // The solvency arrives as a fraction and is shown in percent.
    v.solvabilidade = plannerPctTexto(solvabilidade * 100);

    v.margemContribuicao = slider(in.margemContribuicao);
    v.custoColaborador = fmtEur(custoColaboradorMensal(in));
    const double payback = paybackMeses(in);
    v.payback = std::isfinite(payback) ? formatFixed(payback, 1) : kDash;

    const FuturePlannerCrescimento g = plannerCrescimento(in, base);
    v.crescimentoFaturacao = slider(in.crescimentoFaturacao);
    v.fseVariavel = slider(in.fseVariavelPct);
    v.receitaProjetada = fmtEur(g.receitaProjetada);
    v.breakEven = eurOrDash(g.breakEvenProjetado);
    v.clientesNovos = formatFixed(g.clientesNovos, 0);
    v.investimentoCac = fmtEur(g.investimentoCac);
    v.diferencaMarketing = fmtEur(g.diferencaMarketing);

    // The order here must match the six labels documented on the yoy array: revenue, goods,
    // external services, staff, depreciation, other.
    v.yoy = {yoy(anterior.R, base.R), yoy(anterior.C, base.C), yoy(anterior.F, base.F),
             yoy(anterior.P, base.P), yoy(anterior.D, base.D), yoy(anterior.O, base.O)};

    // The projection is computed once and reused for the valuation, the table rows and the CSV, so
    // all three show the same numbers.
    v.linhas = projecaoDCF(in, base);
    v.valorDcf = fmtEur(valorEmpresaDCF(in, v.linhas));
    for (const DcfLinha &l : v.linhas)
        v.projecao.push_back({QString::number(l.year), fmtEur(l.rev), fmtEur(l.fcf), fmtEur(l.pv)});
    return v;
}

} // namespace lumedra
