// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/clients/cliente.h"
#include "core/common/app_lang.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace lumedra {

/// The overview page's own inputs.
struct VisaoGeralEntrada
{
    int mes = 1;                   ///< reference month M; ano to date covers 1..M
    double pctFseVariavel = 50;    ///< share of fse treated as variable, percent 0..100
    double pctOutrosVariavel = 0;  ///< share of outroGasto treated as variable, percent 0..100
};

/// The overview's figures as numbers; optional ones are absent under the stated guards.
struct VisaoGeralNumeros
{
    double receita = 0, cmv = 0, fse = 0, depreciacao = 0, outrosGastos = 0, pessoal = 0;
    double margemBrutaPct = 0;
    double custosOperacionais = 0; ///< T = CMV + FSE + OG + P
    double ebitda = 0;
    double resultadoLiquido = 0;   ///< N = EBITDA − DEP
    double margemLiquidaPct = 0;
    double custosVariaveis = 0;
    double margemContribuicao = 0; ///< ratio c, 0 when revenue is 0
    double custosFixos = 0;
    std::optional<double> breakEven;          ///< absent when c ≤ 0
    double contasReceber = 0, contasPagar = 0, emprestimos = 0, caixa = 0, ativosFinanceiros = 0;
    std::optional<double> liquidezCorrente;   ///< absent when AP ≤ 0
    double ativoTotal = 0;
    std::optional<double> giroAtivo;          ///< absent when A ≤ 0
    double passivoTotal = 0;
    double capitalProprio = 0;
    std::optional<double> roiPct;             ///< absent when A ≤ 0
    std::optional<double> roePct;             ///< absent when E ≤ 0
    std::optional<double> debtEquity;         ///< absent when E ≤ 0
    std::optional<double> solvabilidadePct;   ///< absent when A ≤ 0
    double fundoManeio = 0;
    double fluxoCaixaOperacional = 0;
    std::optional<double> crescimentoYoYPct;  ///< absent when the previous ano's revenue ≤ 0
    std::optional<double> ticketMedio;        ///< absent without projects
    std::optional<double> receitaPorFte;      ///< absent without staff in the ano's list
};

/// Status of a month-table row.
enum class EstadoMes { ok, atencao, risco };

/// One row of the month-by-month table.
struct VisaoGeralLinhaMes
{
    int mes = 1;
    double receita = 0, ebitda = 0, lucro = 0, caixa = 0, margemBrutaPct = 0;
    std::optional<double> liquidezCorrente;
    int pontos = 0;
    EstadoMes estado = EstadoMes::ok;
    // Texts as shown.
    QString mesTexto; ///< "01".."12"
    QString receitaTexto, ebitdaTexto, lucroTexto, caixaTexto;
    QString estadoTexto; ///< "OK", "Atenção"/"Watch", "Risco"/"Risk"
};

/// A label and its value text.
struct LinhaValor
{
    QString label;
    QString valor;
};

/// A headed card of label–value rows.
struct SecaoValores
{
    QString titulo;
    QList<LinhaValor> linhas;
};

/// Everything the overview shows.
struct VisaoGeralFiguras
{
    VisaoGeralNumeros n;
    QString titulo;                   ///< "name • year • Visão Geral"
    QList<LinhaValor> destaques;      ///< the six headline cards
    QList<SecaoValores> seccoes;      ///< four cards: operations, results, liquidity, leverage
    SecaoValores comparativo;         ///< "Gestor vs Patrão": questions (in quotes) and answers
    QList<VisaoGeralLinhaMes> tabela; ///< months 1..M
};

/**
 * The overview numbers of @p ano up to @p entrada.mes. Reads lines through the shared forms,
 * so months 1..M of the ano and of the ano before are created empty when missing.
 */
VisaoGeralNumeros visaoGeralNumeros(Cliente &cliente, int ano, const VisaoGeralEntrada &entrada);

/// One month-table row for month @p b (ano to date 1..b), with its traffic-light points.
VisaoGeralLinhaMes visaoGeralLinhaMes(Cliente &cliente, int ano, int b, AppLang lang);

/// Points of a row: revenue ≤ 0 (2), EBITDA < 0 (2), cash < 0 (2), gross margin < 20 % (1),
/// current ratio < 1 (2) or below 1.2 (1).
int pontosSemaforoMes(double receita, double ebitda, double caixa, double margemBrutaPct,
                      std::optional<double> liquidez);
/// 0–1 points ok, 2–3 atencao, 4 or more risco.
EstadoMes estadoMes(int pontos);
QString estadoMesTexto(EstadoMes e, AppLang lang);

/// All the overview figures and texts; the month table is filled when @p comTabela.
VisaoGeralFiguras visaoGeralFiguras(Cliente &cliente, int ano, const VisaoGeralEntrada &entrada, AppLang lang,
                                    bool comTabela);

/// The percent field's reading: digits parsed (not a number gives 0), clamped to 0..100.
double percentagemDoCampo(QStringView texto);
/// The percent field's text: no decimals.
QString textoCampoPercentagem(double pct);

/// A plain ratio with two decimals and a point ("1.25"); "—" when absent or not finite.
QString fmtRacio(std::optional<double> x);
/// fmtPct, or "—" when absent.
QString fmtPctOuTraco(std::optional<double> x);
/// fmtEurPrefixed, or "—" when absent.
QString fmtEurPontoOuTraco(std::optional<double> x);

} // namespace lumedra
