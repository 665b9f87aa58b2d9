// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/clients/cliente.h"
#include "core/simulators/future_planner_prefill.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace lumedra {

/// Business type of the diagnosis; it moves two pillar thresholds, never the score.
enum class DiagnosticoTipoNegocio { servicos, comercio, industria };

/// "Serviços", "Comércio", "Indústria".
QString diagnosticoTipoNegocioLabel(DiagnosticoTipoNegocio tipo);
/// "servicos", "comercio", "industria" (the enumeration's names).
QString diagnosticoTipoNegocioName(DiagnosticoTipoNegocio tipo);
/// The type with that name (case-insensitive), or nothing.
std::optional<DiagnosticoTipoNegocio> diagnosticoTipoNegocioFromName(QStringView name);

/// Traffic light of the diagnosis, in increasing severity.
enum class Semaforo { ok, warn, risk };

/// "OK", "ATENÇÃO", "RISCO".
QString semaforoLabel(Semaforo s);

struct DiagnosticoAlerta
{
    QString msg;
    Semaforo sem = Semaforo::ok;
    friend bool operator==(const DiagnosticoAlerta &, const DiagnosticoAlerta &) = default;
};

/// One suggested action with its estimated monthly impact.
struct DiagnosticoAcao
{
    QString titulo;
    double impacto = 0;  ///< euros per month
    QString tipo;        ///< "EBITDA" or "Caixa"
    QString dificuldade; ///< "Baixa", "Média" or "Alta"
    int prazo = 0;       ///< days
};

/// One row of the month-by-month score table.
struct DiagnosticoMesScore
{
    int mes = 0;
    int score = 0;
    Semaforo semaforo = Semaforo::ok;
    double receitaYtd = 0;
    double ebitdaYtd = 0;
    double lucroYtd = 0;
    double caixa = 0;
};

/**
 * Every figure of the diagnosis of one client, year and reference month. "Ytd" values cover
 * months 1..mes, "Mes" values the reference month alone. Absent ratios are nothing.
 */
struct DiagnosticoFiguras
{
    int ano = 0;
    int mes = 0;

    double receitaYtd = 0, receitaMes = 0; ///< receita + outroProveito
    double cmvYtd = 0, cmvMes = 0;
    double fseYtd = 0, fseMes = 0;
    double depYtd = 0, depMes = 0;
    double ogYtd = 0, ogMes = 0;
    double pessoalYtd = 0; ///< with the joining-month test, all years' staff
    double pessoalMes = 0; ///< the year's own list, no joining test

    double ebitdaYtd = 0, ebitdaMes = 0;
    double lucroYtd = 0, lucroMes = 0;
    double margemBrutaPct = 0, margemEbitdaPct = 0, margemLucroPct = 0, pesoPessoalPct = 0;
    double cashflowOpYtd = 0, cashflowOpMes = 0;

    double contasReceber = 0;
    double receitaMediaMensal = 0;
    std::optional<double> dso;
    double contasPagar = 0;
    double ativosFinanceiros = 0;
    double caixa = 0;
    std::optional<double> liquidezCorrente;
    double burn = 0;
    std::optional<double> runway;

    int fte = 0;
    std::optional<double> receitaPorFte, ebitdaPorFte, lucroPorFte;

    /// Year-on-year changes in percent; present only when the previous year is in `anos`.
    std::optional<double> yoyReceitaPct, yoyEbitdaPct, yoyCashflowPct;
};

/// The five pillar lights.
struct DiagnosticoPilares
{
    Semaforo rentabilidade = Semaforo::ok;
    Semaforo liquidez = Semaforo::ok;
    Semaforo tesouraria = Semaforo::ok;
    Semaforo cobrancas = Semaforo::ok;
    Semaforo pessoas = Semaforo::ok;
};

/// The whole diagnosis: figures, score, lights, alerts, the three lists and the action plan.
struct Diagnostico
{
    DiagnosticoTipoNegocio tipoNegocio = DiagnosticoTipoNegocio::servicos;
    DiagnosticoFiguras fig;
    int score = 0;
    Semaforo semaforo = Semaforo::ok;
    DiagnosticoPilares pilares;
    QList<DiagnosticoAlerta> alertas;
    QStringList positivos;
    QStringList riscos;
    QStringList conselhos;
    QList<DiagnosticoAcao> plano;   ///< at most five, largest |impacto| first
    QStringList planoLinhas;        ///< the plan written as text lines
};

namespace diagnostico {

/**
 * The figures of @p ano up to month @p mes (1..12). Reads the lines through the creating
 * accessors of the aggregation, so viewing leaves empty month entries in the client's map,
 * also for the previous year when it is among the client's years.
 */
DiagnosticoFiguras calcularFiguras(Cliente &cliente, int ano, int mes);

/// Score out of 100 from the five inputs; never below 0.
int score(std::optional<double> dso, std::optional<double> liquidezCorrente,
           std::optional<double> runway, double margemEbitdaPct, double pesoPessoalPct);

/// ≥ 75 ok, 55..74 warn, below 55 risk.
Semaforo semaforoGlobal(int score);

/// The pillar lights; the business type moves the Rentabilidade and Pessoas thresholds.
DiagnosticoPilares pilares(const DiagnosticoFiguras &f, DiagnosticoTipoNegocio tipo);

/// The full diagnosis (figures, score, lights, alerts, lists, plan).
Diagnostico calcular(Cliente &cliente, int ano, int mes, DiagnosticoTipoNegocio tipo);

/// The score row of month @p i (figures recomputed with @p i as the reference month).
DiagnosticoMesScore calcMesScore(Cliente &cliente, int ano, int i);

/// Rows for months 1..@p mes.
QList<DiagnosticoMesScore> tabelaMeses(Cliente &cliente, int ano, int mes);

/// One action as a line: "titulo (Impacto ~ tipo: 12,50 €/mês • dificuldade • prazo dias)".
QString linhaAcao(const DiagnosticoAcao &a);

// Formats of the diagnosis texts (Portuguese, no thousands grouping).
QString moeda(double x);                  ///< "-12,50 €"
QString percentagem(double x);            ///< "12,5%"
QString decimal(double x, int decimals);  ///< decimal comma: "1,10"
QString anoMes(int ano, int mes);         ///< "2026-03"
QString dataHora(const QDateTime &t);     ///< "2026-03-05 09:07"

/// The diagnosis text, line by line, each line ending with a line feed.
QString buildTextoDiagnostico(const QString &nomeCliente, const Diagnostico &d,
                               const QDateTime &pedidoEm);

/// What is shown, copied, saved and printed: the header lines, then the diagnosis text.
QString textoCompleto(const QString &nomeCliente, const Diagnostico &d, const QDateTime &pedidoEm,
                      const QDateTime &emitidoEm);

/**
 * The future-planner inputs suggested by an action, decided by words of its title; nothing
 * when no rule matches. Month revenue, month CMVMC and the DSO come from @p f.
 */
std::optional<FuturePlannerPrefill> prefillParaAcao(const DiagnosticoAcao &acao,
                                                    const DiagnosticoFiguras &f);

} // namespace diagnostico

} // namespace lumedra
