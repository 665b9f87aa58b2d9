// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/clients/cliente.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace lumedra {

/// @file
/// The shared financial aggregation of one client, and the page-local variants under the names
/// the pages use. Nothing is cached; every value is recomputed from the client record.
/// Missing years, months and lists count as empty. Only pressupostosMes and
/// pressupostosYTD write: they leave empty entries in the client's map.

// ---- Shared operations --------------------------------------------------------------------

/// Every staff member of every year (years in map order), keeping the first record of each id.
QList<Funcionario> allFuncionarios(const Cliente &cliente);
/// The same members as allFuncionarios, pointing into the client's lists instead of copying;
/// valid while those lists are not changed.
QList<const Funcionario *> allFuncionariosRefs(const Cliente &cliente);

/// True when @p f had joined by @p ym (entradaAno before the year, or equal with entradaMes ≤ month).
bool entrouAte(const Funcionario &f, YearMonth ym);

/// Staff cost of a month: custoTotalMensal of every member of allFuncionarios who had joined.
double pessoalMensal(const Cliente &cliente, YearMonth ym);

/// Σ pessoalMensal over months 1..n of @p year; 0 when n < 1.
double pessoalYTD(const Cliente &cliente, int year, int n);

/// pessoalMensal of months 1..12 of @p year (index 0 is January), each member costed once.
std::array<double, 12> pessoalMensalAno(const Cliente &cliente, int year);

/// The live list of lines of the month, created empty (with its year) when missing.
QList<PressupostoItem> &pressupostosMes(Cliente &cliente, int year, int month);

/// The lines of months 1..n, month by month; creates the same empty entries.
QList<PressupostoItem> pressupostosYTD(Cliente &cliente, int year, int n);

/// Σ valor of the lines of kind @p tipo.
double sumTipo(const QList<PressupostoItem> &lines, PressupostoTipo tipo);

/**
 * Estimated cash at the end of month n (0 when n < 1): over months 1..n receipts − payments −
 * `ativo` + financing in − financing out − pessoalYTD. Starts from zero every 1 January.
 * Creates the same empty entries as pressupostosYTD.
 */
double cashAtEnd(Cliente &cliente, int year, int n);

// ---- Derived quantities -------------------------------------------------------------------

/// Σ valor per kind of a set of lines, with the derived terms of the analyses.
struct SomasTipo
{
    std::array<double, kNumPressupostoTipos> v{};

    double operator[](PressupostoTipo t) const { return v[static_cast<size_t>(t)]; }

    /// Adds each line's valor to its kind, in list order (as sumTipo adds them).
    void adicionar(const QList<PressupostoItem> &lines)
    {
        for (const PressupostoItem &i : lines)
            v[static_cast<size_t>(i.tipo)] += i.valor;
    }

    double receita() const;        ///< revenue: receita + outroProveito
    double cmvmc() const;          ///< mercadorias
    double recebimentos() const;   ///< recebimentoClientes + recebimentoOutros
    double pagamentos() const;     ///< pagamentoFornecedores + pagamentoOutros
    double contasReceber() const;  ///< AR: max(0, revenue − receipts)
    double contasPagar() const;    ///< AP: max(0, dividaFornecedores − pagamentoFornecedores)
    double emprestimos() const;    ///< loans: max(0, financiamentoEntrada − financiamentoSaida)
    /// CMVMC + fse + outroGasto + @p pessoal
    double custosOperacionais(double pessoal) const;
    double ebitda(double pessoal) const;                   ///< revenue − operating costs
    double resultadoLiquido(double pessoal) const;         ///< EBITDA − depreciacao
    double margemBrutaPct() const;                         ///< (revenue − CMVMC)/revenue×100; 0 at 0
    double fluxoCaixaOperacional(double pessoal) const;    ///< receipts − payments − pessoal
};

SomasTipo somasTipo(const QList<PressupostoItem> &lines);

/// somasTipo(pressupostosYTD(cliente, year, n)) without building the list of lines; creates the
/// same empty entries.
SomasTipo somasYTD(Cliente &cliente, int year, int n);

/// cashAtEnd from the sums of months 1..n (n ≥ 1) and pessoalYTD of the same months.
double caixaDeSomas(const SomasTipo &ytd, double pessoalYtd);

/// @p part / @p revenue × 100, and 0 when revenue is exactly 0.
double pctDaReceita(double part, double revenue);

/// DSO: AR / (revenue YTD / n) × 30; nothing when the average monthly revenue is not positive.
std::optional<double> diasRecebimento(double contasReceber, double receitaYtd, int n);

/// Current ratio (cash + AR + financial assets) / AP; nothing when AP ≤ 0.
std::optional<double> liquidezCorrente(double caixa, double contasReceber, double ativosFinanceiros,
                                       double contasPagar);

/// Runway in months: cash / (−burn) when burn < 0; nothing otherwise.
std::optional<double> runwayMeses(double caixa, double burnMensal);

/**
 * Year-on-year change in percent, divided by the signed previous value (so a negative previous
 * value inverts the sign): (now − prev) / prev × 100; with prev = 0, 100 when now ≠ 0 else 0.
 */
double variacaoPct(double atual, double anterior);

// ---- Diagnosis variants -------------------------------------------------------------------

/// Σ custoTotalMensal of every member of the year's own list; no de-duplication, no joining test.
double pessoalMesCalc(const Cliente &cliente, int year, int month);
/// pessoalMesCalc of months 1..12 of @p year (index 0 is January), each member costed once.
std::array<double, 12> pessoalMesCalcAno(const Cliente &cliente, int year);
double receitasMes(const QList<PressupostoItem> &lines);      ///< receita + outroProveito
double recebimentosMes(const QList<PressupostoItem> &lines);  ///< both receipt kinds
double pagamentosMes(const QList<PressupostoItem> &lines);    ///< both payment kinds
/// Receipts − payments over months 1..n − pessoalYTD(n). Creates empty entries.
double cashflowOperacionalYTD(Cliente &cliente, int year, int n);

// ---- Digital report variants (never create anything) --------------------------------------

/// The month's lines, or an empty list when the year or month is missing.
QList<PressupostoItem> pressupostosMesNoCreate(const Cliente &cliente, int year, int month);
/// The lines of months 1..n that exist; empty when the year is missing.
QList<PressupostoItem> pressupostosYTDNoCreate(const Cliente &cliente, int year, int n);
/// Distinct ids of staff who had joined by (year, month), over the lists of years ≤ @p year.
int headcountAteMes(const Cliente &cliente, int year, int month);
/// Mean of headcountAteMes over months 1..n; 0 when n < 1.
double headcountMedioYtd(const Cliente &cliente, int year, int n);
/**
 * The last month 12..1 whose line list exists and is not empty, or 12 when the year's staff
 * list is not empty; otherwise the month of @p now (clamped to 1..12).
 */
int ultimoMesComDados(const Cliente &cliente, int year, const QDateTime &now);

// ---- Overview variants --------------------------------------------------------------------

/// The length of the year's staff list, 0 when missing.
int numFteAno(const Cliente &cliente, int year);
/// Σ projetos(year, m) for m = 1..n over the year's own staff list.
int projetosYtd(const Cliente &cliente, int year, int n);

// ---- Dashboard aggregates -----------------------------------------------------------------

/// The filter value that selects every client.
inline constexpr char16_t kTodosClientes[] = u"__ALL__";

/// The clients chosen by the dashboard filter ("__ALL__" or one id), in list order.
QList<const Cliente *> clientesSelecionados(const QList<Cliente> &clientes, const QString &filtro);

/// The eight sums of the dashboard for a month or a year to date.
struct AggMes
{
    double caixa = 0;
    double cmvmc = 0;
    double depreciacao = 0;
    double fse = 0;
    double outrosGastos = 0;
    double outrosProveitos = 0;
    double pessoal = 0;
    double receita = 0; ///< without other income

    AggMes &operator+=(const AggMes &o);
    /// receita + outrosProveitos − (cmvmc + fse + outrosGastos + pessoal)
    double ebitda() const;
    /// ebitda − depreciacao
    double lucro() const;
};

/// The dashboard record of a set of lines whose kind sums are @p s, with @p pessoal as staff cost.
AggMes aggDeSomas(const SomasTipo &s, double pessoal);

/// The selected clients' lines of the month, in client order; creates nothing.
QList<PressupostoItem> itensMes(const QList<const Cliente *> &sel, int year, int month);
/// The concatenation of the selected clients' staff lists of @p year.
QList<Funcionario> pessoalSelecionado(const QList<const Cliente *> &sel, int year);
/// The month record: line sums over itensMes; pessoal with no joining test.
AggMes aggMes(const QList<const Cliente *> &sel, int year, int month);
/// Σ aggMes over months 1..n.
AggMes aggYtd(const QList<const Cliente *> &sel, int year, int n);
/// One client's lines of months 1..n that exist; creates nothing.
QList<PressupostoItem> itensAteDoCliente(const Cliente &cliente, int year, int n);
/// One client's year to date, pessoal over that client's own list of the year.
AggMes aggYtdCliente(const Cliente &cliente, int year, int n);
/**
 * What the dashboard reads of a year, in one walk over @p clientes: the twelve month records of
 * the clients chosen by @p filtro (each equal to aggMes of that month) and, in list order, every
 * client's year to date over months 1..n whatever the filter (each equal to aggYtdCliente).
 */
struct AggAno
{
    std::array<AggMes, 12> meses{}; ///< index 0 is January
    QList<AggMes> ytdPorCliente;
};
AggAno aggAno(const QList<Cliente> &clientes, const QString &filtro, int year, int n);

/// Ascending distinct years of every client's `anos` and pessoalPorAno keys.
QList<int> anosDisponiveis(const QList<Cliente> &clientes);

} // namespace lumedra
