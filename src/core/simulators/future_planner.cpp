// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/simulators/future_planner.h"

#include "core/common/number_format.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

double capitalCirculante(const FuturePlannerInputs &in, double receita, double mercadorias)
{
    // Receivables plus inventory minus payables, each as days of daily revenue or daily goods. For
    // example, revenue 365,000 at 45 days gives 45,000; goods 146,000 at 30 payable days gives
    // 12,000; with no inventory the result is 33,000.
    return receita / 365 * in.diasRecebimento + in.diasInventario * mercadorias / 365
           - mercadorias / 365 * in.diasPagamento;
}

} // namespace

void FuturePlannerInputs::aplicarPrefill(const FuturePlannerPrefill &prefill)
{
    // Only present optional values overwrite a field; absent ones keep the current value.
    if (prefill.receitaExtraMensal)
        receitaExtraMensal = *prefill.receitaExtraMensal;
    if (prefill.outrosCustosFixos)
        outrosCustosFixos = *prefill.outrosCustosFixos;
    if (prefill.margemContribuicao)
        margemContribuicao = *prefill.margemContribuicao;
    if (prefill.diasRecebimento)
        diasRecebimento = std::clamp(*prefill.diasRecebimento, 0, 365);
}

FuturePlannerInputs FuturePlannerInputs::zerados()
{
    FuturePlannerInputs in;
    in.salarioMensal = 0;
    in.subsidioRefeicao = 0;
    in.outrosCustosFixos = 0;
    in.receitaExtraMensal = 0;
    in.margemContribuicao = 0;
    in.crescimentoFaturacao = 0;
    in.fseVariavelPct = 0;
    in.cac = 0;
    in.receitaMediaCliente = 0;
    in.investimentoMarketing = 0;
    // The horizon is 1 rather than 0; the projection clamps it to 1..3 in any case.
    in.horizonteAnos = 1;
    in.taxaIrcEfetiva = 0;
    // A stored discount rate of 0 is still read as 0.001 by the projection and valuation clamps.
    in.taxaDesconto = 0;
    in.crescimentoTerminal = 0;
    in.capexAnual = 0;
    in.diasRecebimento = 0;
    in.diasPagamento = 0;
    in.diasInventario = 0;
    return in;
}

void FuturePlannerInputs::setTaxaIrcEfetivaPct(double typed) { taxaIrcEfetiva = std::clamp(typed / 100, 0.0, 0.6); }
// A typed 0 is stored as 0.001, and a typed 250 as 1.0.
void FuturePlannerInputs::setTaxaDescontoPct(double typed) { taxaDesconto = std::clamp(typed / 100, 0.001, 1.0); }
void FuturePlannerInputs::setCrescimentoTerminalPct(double typed)
{
    crescimentoTerminal = std::clamp(typed / 100, -0.5, 0.5);
}

double custoColaboradorMensal(const FuturePlannerInputs &in)
{
    const double s = in.salarioMensal;
    const double bruto = s + s / 6; // two extra monthly payments spread over twelve months
    // With salary 1500 and meal 176: gross pay is 1750, and 1500 + 176 + 250 + 415.625 + 17.5
    // gives 2359.125 a month.
    return s + in.subsidioRefeicao + in.outrosCustosFixos + s / 6 + 0.2375 * bruto + 0.01 * bruto;
}

double paybackMeses(const FuturePlannerInputs &in)
{
    // With the defaults, 3000 × 0.35 = 1050, so the payback is 2359.125 / 1050 ≈ 2.25 months.
    const double margem = in.receitaExtraMensal * std::clamp(in.margemContribuicao, 0.0, 1.0);
    return margem > 0 ? custoColaboradorMensal(in) / margem : kInf;
}

FuturePlannerCrescimento plannerCrescimento(const FuturePlannerInputs &in, const FuturePlannerBase &b)
{
    FuturePlannerCrescimento c;
    const double g = in.crescimentoFaturacao;
    const double v = std::clamp(in.fseVariavelPct, 0.0, 1.0);
    c.receitaProjetada = b.R * (1 + g);
    // Goods and the variable share v of external services grow with revenue. For example, R
    // 100,000, C 40,000, F 20,000, v 0.4 and g 0.2 give 57,600 in variable costs on 120,000, a
    // ratio of 0.52.
    c.razaoContribuicao = c.receitaProjetada > 0
                              ? (c.receitaProjetada - (b.C * (1 + g) + b.F * v * (1 + g))) / c.receitaProjetada
                              : 0;
    // The fixed costs are the non-variable part of external services plus staff, depreciation and
    // other costs, unscaled. With 50,000 of them and a ratio of 0.52, break-even is ≈ 96,153.85.
    c.breakEvenProjetado = c.razaoContribuicao > 0 ? ((1 - v) * b.F + b.P + b.D + b.O) / c.razaoContribuicao : kInf;
    // Shrinking revenue gives 0 new clients, not a negative count. For example, 20,000 extra
    // revenue at 1,200 per client gives ≈ 16.67 clients.
    c.clientesNovos = in.receitaMediaCliente > 0
                          ? std::max(0.0, (c.receitaProjetada - b.R) / in.receitaMediaCliente)
                          : 0;
    c.investimentoCac = c.clientesNovos * in.cac;
    // The result is negative when the budget falls short of the acquisition cost.
    c.diferencaMarketing = in.investimentoMarketing - c.investimentoCac;
    return c;
}

std::vector<DcfLinha> projecaoDCF(const FuturePlannerInputs &in, const FuturePlannerBase &b)
{
    const int n = std::clamp(in.horizonteAnos, 1, 3);
    const double g = std::clamp(in.crescimentoFaturacao, -0.9, 5.0);
    const double t = std::clamp(in.taxaIrcEfetiva, 0.0, 0.6);
    const double r = std::clamp(in.taxaDesconto, 0.001, 1.0);

    std::vector<DcfLinha> rows;
    // The base year's working capital is the starting point, so year 1's change is measured
    // against it.
    double wcAnterior = capitalCirculante(in, b.R, b.C);
    for (int i = 1; i <= n; ++i) {
        DcfLinha l;
        l.year = i;
        l.rev = b.R * std::pow(1 + g, i);
        const double mercadorias = b.R != 0 ? (l.rev / b.R) * b.C : 0;
        // External services and other costs grow at half the revenue growth; depreciation
        // and staff stay at the base year's values.
        const double fatorCusto = 1 + 0.5 * g * i;
        l.ebit = l.rev - (fatorCusto * b.F + mercadorias + fatorCusto * b.O + b.D + b.P);
        const double wc = capitalCirculante(in, l.rev, mercadorias);
        // Free cash flow is taxed EBIT plus depreciation added back, minus capex, minus the year's
        // increase in working capital.
        l.fcf = (1 - t) * l.ebit + b.D - in.capexAnual - (wc - wcAnterior);
        l.pv = l.fcf / std::pow(1 + r, i);
        rows.push_back(l);
        wcAnterior = wc;
    }
    return rows;
}

double valorEmpresaDCF(const FuturePlannerInputs &in, const std::vector<DcfLinha> &rows)
{
    if (rows.empty())
        return 0;
    const int n = std::clamp(in.horizonteAnos, 1, 3);
    const double r = std::clamp(in.taxaDesconto, 0.001, 1.0);
    const double gt = std::clamp(in.crescimentoTerminal, -0.5, 0.5);
    // This is a growing perpetuity on the last year's cash flow. For example, 10,000 with r 0.12
    // and gt 0.02 gives 102,000, discounted by 1.12³ to ≈ 72,602. When gt ≥ r no terminal value is
    // added.
    const double terminal = r > gt ? rows.back().fcf * (1 + gt) / (r - gt) : 0;
    double soma = 0;
    for (const auto &l : rows)
        soma += l.pv;
    // n is recomputed from the inputs, so the discount matches the rows only when they come from
    // projecaoDCF with the same inputs.
    return soma + terminal / std::pow(1 + r, n);
}

double plannerMargemPct(const FuturePlannerBase &b)
{
    return b.R > 0 ? (b.R - b.custosTotais()) / b.R * 100 : 0;
}

double plannerReceitaPorFuncionario(const FuturePlannerBase &b)
{
    return b.funcionarios > 0 ? b.R / b.funcionarios : 0;
}

double plannerVariacaoPct(double a, double b) { return a != 0 ? (b - a) / a * 100 : 0; }

QString plannerPctTexto(double pct) { return formatFixed(pct, 1) + u'%'; }

std::vector<QStringList> plannerCsvRows(const std::vector<DcfLinha> &rows, AppLang lang)
{
    std::vector<QStringList> out;
    if (rows.empty())
        return out;
    out.push_back({_t(lang, u"Ano"_s, u"Year"_s), _t(lang, u"Receita"_s, u"Revenue"_s), u"EBIT"_s, u"FCF"_s,
                   u"PV"_s});
    const auto money = [lang](double v) {
        QString s = formatFixed(v, 2);
        // Only Portuguese output swaps each "." in the formatted number for ",".
        if (lang == AppLang::pt)
            s.replace(u'.', u',');
        return s;
    };
    for (const auto &l : rows)
        out.push_back({QString::number(l.year), money(l.rev), money(l.ebit), money(l.fcf), money(l.pv)});
    return out;
}

// A value of exactly 0 gives an empty string, not "0.00".
QString plannerCampoTexto(double v) { return v == 0 ? QString() : formatFixed(v, 2); }

} // namespace lumedra
