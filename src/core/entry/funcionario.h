// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/json_read.h"
#include "core/entry/ordered_map.h"
#include "core/entry/year_month.h"

#include <QString>

#include <array>
#include <optional>

namespace lumedra {

/// Employer's social charges on the gross monthly pay (23.75 %).
inline constexpr double kTaxaEncargosEmpresa = 0.2375;
/// Work-accident insurance on the gross monthly pay (1 %).
inline constexpr double kTaxaSeguroTrabalho = 0.01;

/// The eleven fixed monthly cost components of an employee, euros per month.
struct FuncionarioFixosMensais
{
    double precoBase = 0;               ///< base monthly salary (gross)
    double subsidioRefeicaoMensal = 0;  ///< meal allowance
    bool temVeiculoEmpresa = false;     ///< the vehicle cost counts only while true
    double custoVeiculoEmpresaMensal = 0;
    double combustivelMensal = 0;
    double portagensMensal = 0;
    double seguroAutomovelMensal = 0;
    double seguroVidaMensal = 0;
    double formacaoMensal = 0;
    double medicinaTrabalhoMensal = 0;
    double outrosMensal = 0;

    FuncionarioFixosMensais copy() const { return *this; }

    /// The eleven keys, in the stored order.
    Json toJson() const;
    /**
     * Reads the stored object: absent or null amounts give 0, absent or null
     * `temVeiculoEmpresa` gives false. A value of another JSON type (a text where a number is
     * expected) fails the read: nothing is returned and @p error names the key.
     */
    static std::optional<FuncionarioFixosMensais> fromJson(const Json &map, QString *error = nullptr);

    friend bool operator==(const FuncionarioFixosMensais &, const FuncionarioFixosMensais &) = default;
};

/// One month's cost of an employee, term by term; `total` is what custoTotalMensal returns.
struct FuncionarioCustoMes
{
    double remuneracaoBruta = 0; ///< base + commission + bonus + meal allowance + the two twelfths
    double impostosEmpresa = 0;  ///< gross × 0.2375
    double seguroTrabalho = 0;   ///< gross × 0.01
    double totalFixos = 0;       ///< vehicle (when it counts) + the other fixed costs
    double total = 0;            ///< gross + charges + insurance + fixed costs
};

/**
 * One employee of a client in one year, with the cost formulas. Every employee is paid
 * fourteen salaries a year: the holiday and Christmas salaries are spread as two twelfths of
 * the base salary added to every month.
 *
 * None of the month operations looks at the joining date; callers that must leave out months
 * before the employee joined do so themselves.
 */
struct Funcionario
{
    QString id;
    QString nome;
    QString funcao;
    int entradaAno = 2026;
    int entradaMes = 1; ///< 1 to 12 when entered through the pages; not clamped on read

    // The base fixed components, valid for every month without an override.
    double precoBase = 0;
    double subsidioRefeicaoMensal = 0;
    bool temVeiculoEmpresa = false;
    double custoVeiculoEmpresaMensal = 0;
    double combustivelMensal = 0;
    double portagensMensal = 0;
    double seguroAutomovelMensal = 0;
    double seguroVidaMensal = 0;
    double formacaoMensal = 0;
    double medicinaTrabalhoMensal = 0;
    double outrosMensal = 0;

    /// Per-month override of all eleven components (all-or-nothing for that month).
    OrderedMap<YearMonth, FuncionarioFixosMensais> fixosPorMes;
    OrderedMap<YearMonth, double> comissoesPorMes;
    OrderedMap<YearMonth, double> premiosPorMes;
    OrderedMap<YearMonth, double> faturacaoAtribuidaPorMes;
    OrderedMap<YearMonth, double> horasTrabalhadasPorMes;
    OrderedMap<YearMonth, int> projetosPorMes;

    /// The eleven base fields as a record.
    FuncionarioFixosMensais fixosBase() const;
    /// The override of @p ym when there is one, else fixosBase().
    FuncionarioFixosMensais fixosParaMes(YearMonth ym) const;
    /// Sets the eleven base fields from @p f.
    void setFixosBase(const FuncionarioFixosMensais &f);

    double comissao(YearMonth ym) const;  ///< 0 when absent
    double premio(YearMonth ym) const;    ///< 0 when absent
    double faturacao(YearMonth ym) const; ///< attributed revenue, 0 when absent
    double horas(YearMonth ym) const;     ///< 0 when absent
    int projetos(YearMonth ym) const;     ///< 0 when absent

    double duodecimoFerias(YearMonth ym) const; ///< fixosParaMes(ym).precoBase / 12
    double duodecimoNatal(YearMonth ym) const;  ///< fixosParaMes(ym).precoBase / 12
    /// Base + commission + bonus + meal allowance + the two twelfths, in this order.
    double remuneracaoBrutaMensal(YearMonth ym) const;
    double impostosEmpresaMensal(YearMonth ym) const; ///< gross × 0.2375
    double seguroTrabalhoMensal(YearMonth ym) const;  ///< gross × 0.01
    /// Vehicle (only with a company vehicle) + fuel, tolls, car and life insurance, training,
    /// occupational health and other fixed costs.
    double totalFixosMensais(YearMonth ym) const;
    /// Gross + charges + insurance + fixed costs.
    double custoTotalMensal(YearMonth ym) const;
    /// Every term of the month's cost, reading the month's override, commission and bonus once.
    FuncionarioCustoMes custoMes(YearMonth ym) const;
    /// custoTotalMensal of months 1..12 of @p ano (index 0 is January), in one walk of each map.
    std::array<double, 12> custosTotaisDoAno(int ano) const;
    /// faturacao of months 1..12 of @p ano (index 0 is January), in one walk of the map.
    std::array<double, 12> faturacaoDoAno(int ano) const;
    /// Σ custoTotalMensal over months 1..ym.month of ym.year.
    double custoTotalAnualAte(YearMonth ym) const;
    /// Σ faturacao over months 1..ym.month of ym.year.
    double faturacaoAte(YearMonth ym) const;
    /// Whole months from the joining month (normalised as a calendar date, so a month of 0 or
    /// 13 rolls into the neighbouring year) to @p ym; 0 when negative.
    int mesesCasaAte(YearMonth ym) const;

    /// Stores a copy of fixosBase() as the override of @p ym.
    void copiarFixosBaseParaMes(YearMonth ym);
    /// Removes the override of @p ym (the month falls back to the base).
    void limparFixosDoMes(YearMonth ym);

    /// The stored object, keys in the stored order, amounts as reals.
    Json toJson() const;
    /**
     * Reads one stored object; every key is optional (see the reading rules in the .cpp).
     * An amount, a per-month real or `temVeiculoEmpresa` of the wrong JSON type fails the
     * read: nothing is returned and @p error names the key, e.g.
     * "precoBase: expected a number, got string".
     */
    static std::optional<Funcionario> fromJson(const Json &map, QString *error = nullptr);

    /// Field by field: equal records store the same object.
    friend bool operator==(const Funcionario &, const Funcionario &) = default;
};

} // namespace lumedra
