// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"
#include "core/simulators/future_planner_prefill.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace lumedra {

/// The planner's inputs; they live only while the page is open. Fractions, not percent.
struct FuturePlannerInputs {
    double salarioMensal = 1500;
    double subsidioRefeicao = 176;
    double outrosCustosFixos = 0;
    double receitaExtraMensal = 3000;
    double margemContribuicao = 0.35;
    double crescimentoFaturacao = 0.2;
    double fseVariavelPct = 0.4;
    double cac = 150;
    double receitaMediaCliente = 1200;
    double investimentoMarketing = 5000;
    int horizonteAnos = 3;
    double taxaIrcEfetiva = 0.21;
    double taxaDesconto = 0.12;
    double crescimentoTerminal = 0.02;
    double capexAnual = 0;
    int diasRecebimento = 45;
    int diasPagamento = 30;
    int diasInventario = 0;

    /// Present prefill values replace the defaults; receivable days are clamped to 0..365.
    void aplicarPrefill(const FuturePlannerPrefill &prefill);
    /// The menu's Clear: every real 0, horizon 1, day counts 0.
    static FuturePlannerInputs zerados();

    /// Percent fields as typed ("21" is 21 %), stored as clamped fractions.
    void setTaxaIrcEfetivaPct(double typed);
    void setTaxaDescontoPct(double typed);
    void setCrescimentoTerminalPct(double typed);
};

/// Base-year figures of one client and year (sums of months 1 to 12).
struct FuturePlannerBase {
    double R = 0; ///< revenue + other income
    double C = 0; ///< goods (CMVMC)
    double F = 0; ///< external services (FSE)
    double D = 0; ///< depreciation
    double O = 0; ///< other costs
    double P = 0; ///< staff cost of the year
    int funcionarios = 0; ///< distinct staff ids of every year up to this one

    double custosTotais() const { return C + F + D + O + P; }
};

/// Monthly cost of a new hire: pay with two extra monthly payments spread, employer charges
/// 23.75 %, insurance 1 %, meal allowance and other fixed costs.
double custoColaboradorMensal(const FuturePlannerInputs &in);

/// Months until the hire pays back; +infinity when the extra margin is not positive.
double paybackMeses(const FuturePlannerInputs &in);

/// The growth section.
struct FuturePlannerCrescimento {
    double receitaProjetada = 0;
    double razaoContribuicao = 0;
    double breakEvenProjetado = 0; ///< +infinity without a positive contribution ratio
    double clientesNovos = 0;
    double investimentoCac = 0;
    double diferencaMarketing = 0;
};
FuturePlannerCrescimento plannerCrescimento(const FuturePlannerInputs &in, const FuturePlannerBase &base);

/// One year of the discounted cash-flow projection.
struct DcfLinha {
    int year = 0;
    double rev = 0;
    double ebit = 0;
    double fcf = 0;
    double pv = 0;
};

std::vector<DcfLinha> projecaoDCF(const FuturePlannerInputs &in, const FuturePlannerBase &base);

/// Sum of the present values plus the discounted terminal value (none when the terminal
/// growth is not below the discount rate); 0 for an empty projection.
double valorEmpresaDCF(const FuturePlannerInputs &in, const std::vector<DcfLinha> &rows);

/// Indicator cards: margin in percent (0 without revenue) and revenue per employee.
double plannerMargemPct(const FuturePlannerBase &base);
double plannerReceitaPorFuncionario(const FuturePlannerBase &base);

/// Year-on-year change (b - a) / a in percent; 0 when a is 0.
double plannerVariacaoPct(double a, double b);
/// "12.5%": one decimal.
QString plannerPctTexto(double pct);

/// The CSV of the projection: header then one row per year (two decimals, decimal comma in
/// Portuguese). Empty when there are no rows.
std::vector<QStringList> plannerCsvRows(const std::vector<DcfLinha> &rows, AppLang lang);

/// How a money input shows its value: two decimals, or nothing when it is 0.
QString plannerCampoTexto(double v);

} // namespace lumedra
