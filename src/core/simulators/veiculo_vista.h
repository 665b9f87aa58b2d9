// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"
#include "core/simulators/veiculo_sim.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace lumedra {

/// Money as the vehicle page shows it: two decimals, a point, " €" ("12.50 €"), in both languages.
QString veiculoEur(double v);

/// A CSV number: @p decimals decimals, the point a comma in Portuguese, no grouping.
QString veiculoCsvNumero(double v, AppLang lang, int decimals = 2);

/// How a number field shows its value: two decimals, or nothing for 0.
QString veiculoCampoTexto(double v);

/// A percent field: the stored fraction times 100, as a number field shows it.
QString veiculoCampoPctTexto(double fraction);

/// One scenario's texts, everything its card, the comparison and the advanced panel show.
struct VeiculoCenarioVista {
    QString nome;
    // Result lines of the card.
    QString ivaCompraDedutivel;
    QString ivaDespesasDedutivel;
    QString poupancaIrcAnual;
    QString taAnual;
    QString custoLiquidoAnual;
    QString custoTotalHorizonte;
    QString usoProfissional;     ///< "100%"
    QString totalDetalhado;      ///< the sum of the five expense lines
    // Company versus personal.
    QString vantagemFiscalAnual;
    QString vantagemFiscalHorizonte;
    // Advanced panel.
    QString residualAuto;        ///< always the computed value
    QString amortizacaoAnual;
    QString amortizacaoMensal;
    QString residualUsado;
    QString desvalorizacaoTotal; ///< "47.8 %", or "—" without a price
    QString custoMensalEq;
    QString custoKm;             ///< "0.750 €/km", or the hint to enter kilometres
    double ivaDespesasPctCampo = 0; ///< the percent the field shows (100 or 0 while automatic)
    double residualCampo = 0;       ///< the residual the field shows (the one used)
};

/// One row of the year-by-year table: the year and four cells ("—" past a scenario's years).
struct VeiculoAnoLinha {
    int ano = 0;
    QString mercadoA;
    QString contabA;
    QString mercadoB;
    QString contabB;
};

/// Everything the vehicle page shows, computed from the two scenarios.
struct VeiculoSimVista {
    VeiculoCenarioVista a;
    VeiculoCenarioVista b;
    VeiculoCenario melhor = VeiculoCenario::A;
    std::vector<VeiculoAnoLinha> anos; ///< year 0 to the longer holding period
};

VeiculoSimVista veiculoVista(const VeiculoSimPar &par, AppLang lang);

/**
 * The comparison as CSV lines, header first: "Campo"/"Field" and the two labels, then ten rows
 * of a label and the two values in the CSV number format.
 */
std::vector<QStringList> veiculoCsvRows(const VeiculoSimInput &a, const VeiculoSimInput &b, AppLang lang);

} // namespace lumedra
