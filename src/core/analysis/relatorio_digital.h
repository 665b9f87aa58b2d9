// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/clients/cliente.h"
#include "core/common/app_lang.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumedra {

/**
 * Every figure of the digital report of one client, year and reference month. The report
 * reads lines without creating month entries; its cash leaves staff costs out.
 */
struct RelatorioFiguras
{
    int ano = 0;
    int mes = 0;

    double receitaYtd = 0, receitaMes = 0; ///< receita + outroProveito
    double cmvYtd = 0, cmvMes = 0;
    double fseYtd = 0, fseMes = 0;
    double ogYtd = 0, ogMes = 0;
    double depYtd = 0, depMes = 0;
    double pessoalYtd = 0, pessoalMes = 0;
    double ebitdaYtd = 0, ebitdaMes = 0;
    double lucroYtd = 0, lucroMes = 0;

    double margemBrutaRatio = 0; ///< g, YTD
    double margemBrutaPct = 0, margemEbitdaPct = 0, margemLiquidaPct = 0;          ///< YTD
    double margemBrutaMesPct = 0, margemEbitdaMesPct = 0, margemLiquidaMesPct = 0; ///< month
    double pesoCmvPct = 0, pesoFsePct = 0, pesoPessoalPct = 0;                     ///< YTD
    double pesoCmvMesPct = 0, pesoFseMesPct = 0, pesoPessoalMesPct = 0;            ///< month

    double recebimentos = 0;
    double taxaCobrancaPct = 0;
    double contasReceber = 0;
    double dso = 0;
    double caixa = 0;            ///< YTD, without staff costs
    double fluxoCaixaMes = 0;    ///< the reference month's net cash flow
    double contasPagar = 0;
    double emprestimos = 0;
    double passivo = 0;          ///< AP + loans
    double liquidezCorrente = 0; ///< 0 without liabilities
    double capitalGiro = 0;
    double ativoTotal = 0;
    double capitalProprio = 0;
    double dividaCapital = 0;
    double giroAtivo = 0;

    bool breakEvenAplicavel = false;
    double breakEven = 0;
    double cobertura = 0; ///< revenue / break-even, 0..2

    double mediaCaixa3m = 0;
    double burn = 0;
    double runway = 0;

    int headcount = 0;
    double headcountMedio = 0;
    double custoPorFuncMes = 0, receitaPorFuncMes = 0, ebitdaPorFuncMes = 0, lucroPorFuncMes = 0;
    double custoMedioPorFuncYtd = 0, receitaMediaPorFuncYtd = 0;

    std::optional<double> receitaMesAnterior; ///< present from February
    std::optional<double> ebitdaMesAnterior;

    int riscoScore = 0;
};

/// A tile of the report's grids, as shown: texts and the three colour flags.
struct RelatorioTile
{
    QString chave;    ///< stable key for the page (icon, objectName)
    QString titulo;
    QString valor;
    QString subtitulo;
    QString variacao; ///< change line; empty when none
    bool good = false;
    bool warn = false;
    bool danger = false;
};

/// One row of the month-by-month table.
struct RelatorioMesLinha
{
    int mes = 0;
    double receitaYtd = 0;
    double ebitdaYtd = 0;
    double lucroYtd = 0;
    double caixaYtd = 0; ///< cumulative month flows
    std::optional<double> breakEven; ///< nothing when not applicable
    std::optional<double> runway;
    int nivel = 0; ///< 0 OK, 1 watch, 2 risk
};

/// One line of the drill-down list.
struct RelatorioDrillLinha
{
    QString descricao;
    QString detalhe; ///< kind name, " • ", creation date
    QString valor;   ///< money
};

/// The break-even card and the distance gauge.
struct RelatorioBreakEven
{
    QString valor;     ///< the break-even, or "—" when not applicable
    double progresso = 0; ///< coverage clamped to 0..1
    QString texto;
};

/// The three insight lists of the page (the text has lists of its own).
struct RelatorioListas
{
    QStringList positivos;
    QStringList riscos;
    QStringList conselhos;
};

namespace relatorio {

/// Month lines, year-to-date lines and every derived figure; creates nothing.
RelatorioFiguras calcularFiguras(const Cliente &cliente, int ano, int mes);

/// Risk points, 0..91.
int riscoScore(double dso, double fluxoCaixaMes, double dividaCapital, double liquidezCorrente,
                double margemLiquidaYtdPct, double runway);

/// "Baixo" / "Low" up to 25, "Médio" / "Medium" to 50, "Alto" / "High" to 75, then "Crítico" / "Critical".
QString riscoNivel(int score, AppLang lang);

// The report's formats.
QString moeda(double x);                  ///< fmtEur, "—" when not finite
QString percentagem(double x);            ///< "12.5%"
QString razao(double x);                  ///< two decimals: "1.25"
QString variacaoMoeda(double x);          ///< "+1 000,00 €" / "-5,00 €"
QString variacaoPercentagem(double x);    ///< "+12.5%"
QString dataHora(const QDateTime &t);     ///< "2026-03-05 09:07"

RelatorioListas listasPagina(const RelatorioFiguras &f, AppLang lang);
RelatorioBreakEven breakEvenCard(const RelatorioFiguras &f, AppLang lang);

QList<RelatorioTile> painelIndicadores(const RelatorioFiguras &f, AppLang lang);  ///< 12 tiles
QList<RelatorioTile> painelPessoas(const RelatorioFiguras &f, AppLang lang);      ///< 6 tiles
QList<RelatorioTile> painelRisco(const RelatorioFiguras &f, AppLang lang);        ///< 6 tiles

/// Rows for months 1..ultimoMesComDados (not the selected month).
QList<RelatorioMesLinha> tabelaMeses(const Cliente &cliente, int ano, const QDateTime &now);
/// The column titles of the table.
QStringList tabelaColunas(AppLang lang);
/// A row as the table's cells; the light is "OK", "Atenção" / "Watch" or "Risco" / "Risk".
QStringList tabelaCelulas(const RelatorioMesLinha &row, AppLang lang);

/// The month's lines of kind @p tipo (all kinds when nothing), in list order.
QList<RelatorioDrillLinha> drillDown(const Cliente &cliente, int ano, int mes,
                                     std::optional<PressupostoTipo> tipo);

} // namespace relatorio

} // namespace lumedra
