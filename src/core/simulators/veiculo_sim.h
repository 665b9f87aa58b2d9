// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace lumedra {

/// Energy type of a vehicle.
enum class TipoEnergia { gasolina, diesel, hibridoPlugIn, eletrico };

/// The company's VAT regime: `setorComDeducao` deducts the VAT on vehicles.
enum class RegimeIvaEmpresa { geral, setorComDeducao };

QString tipoEnergiaLabel(TipoEnergia t, AppLang lang);
QString tipoEnergiaName(TipoEnergia t); ///< "gasolina", "diesel", "hibridoPlugIn", "eletrico"
std::optional<TipoEnergia> tipoEnergiaFromName(QStringView name);

QString regimeIvaLabel(RegimeIvaEmpresa r, AppLang lang);
QString regimeIvaName(RegimeIvaEmpresa r); ///< "geral", "setorComDeducao"
std::optional<RegimeIvaEmpresa> regimeIvaFromName(QStringView name);

/**
 * Inputs of one vehicle scenario. Rates are fractions (0.23 is 23 %), money in euros with VAT
 * where the name says so. The member initialisers are scenario A's defaults; see defaultsB().
 */
struct VeiculoSimInput {
    QString nome = QStringLiteral("Diesel");
    double precoComIva = 0;
    int lugares = 5;
    TipoEnergia energia = TipoEnergia::diesel;
    double emissoesCo2 = 0; ///< shown only; the calculation ignores it
    double kmAno = 0;
    double usoProfissional = 1;
    RegimeIvaEmpresa regimeIva = RegimeIvaEmpresa::geral;
    double despesasAnuais = 0;
    bool despesasDetalhadas = false;
    double despCombustivel = 0;
    double despSeguros = 0;
    double despManutencao = 0;
    double despPortagens = 0;
    double despOutros = 0;
    int anosDetencao = 4;
    double residualManual = 0;
    double desvalorizacaoAnual = 0.15;
    bool residualAuto = false;
    double taxaIrc = 0.21;
    double taxaTa = 0.10;
    double taxaIva = 0.23;
    double limiteCombustao = 25000;
    double limiteEletrico = 62500;
    double limitePlugIn = 50000;
    int anosAmortizacao = 4;
    double ivaDespesasPct = -1; ///< negative: automatic (follows the purchase VAT)

    static VeiculoSimInput defaultsA() { return {}; }
    static VeiculoSimInput defaultsB(AppLang lang);

    /// Annual running expenses: the five lines when detailed, else the single total.
    double despesasAnuaisEfetivas() const;
};

/// Result of one scenario, in euros.
struct VeiculoSimResultado {
    double ivaCompraDedutivel = 0;
    double ivaDespesasDedutivel = 0;
    double baseCompraSemIva = 0;
    double ivaCompra = 0;
    double custoCompraLiquido = 0;
    double despesasAnuaisLiquidas = 0;
    double amortizacaoAnual = 0;
    double poupancaIrcAnual = 0;
    double taAnual = 0;
    double custoLiquidoAnual = 0;
    double custoTotalHorizonte = 0;
};

/// Whether the purchase VAT is deductible (VAT regime, two seats, or an electric/plug-in
/// price within its limit).
bool ivaDedutivelCompra(const VeiculoSimInput &in);

/// Deductible share of the expense VAT, 0..1; the automatic value follows the purchase VAT.
double percIvaDespesas(const VeiculoSimInput &in);

/// Resale value after the holding years from the yearly devaluation (on the price with VAT).
double residualAuto(const VeiculoSimInput &in);

/// The whole calculation of one scenario. Pure.
VeiculoSimResultado calcular(const VeiculoSimInput &in);

/// Figures the page shows beside the result of one scenario.
struct VeiculoSimDerivados {
    double residualUsado = 0;          ///< the residual the total used
    double autoRes = 0;                ///< the computed residual, whatever residualAuto says
    double kmTotal = 0;
    std::optional<double> custoKm;     ///< nothing without kilometres
    double custoMensalEq = 0;
    double amortizacaoMensal = 0;
    std::optional<double> desvalorizacaoTotalPct; ///< 0..100; nothing without a price
    double vantagemFiscalAnual = 0;
    double vantagemFiscalHorizonte = 0;
};

VeiculoSimDerivados veiculoDerivados(const VeiculoSimInput &in, const VeiculoSimResultado &r);

/// Which scenario costs less over its horizon; A wins a tie.
enum class VeiculoCenario { A, B };
VeiculoCenario melhorCenario(const VeiculoSimResultado &a, const VeiculoSimResultado &b);

/// Market value at the end of year @p i (0 = purchase).
double valorMercadoAno(const VeiculoSimInput &in, int i);
/// Book value at the end of year @p i after fiscal depreciation, never below 0.
double valorContabilisticoAno(const VeiculoSimInput &in, int i);

// --- Input rules of the page -------------------------------------------------------------

/// The two scenarios the page edits together.
struct VeiculoSimPar {
    VeiculoSimInput a = VeiculoSimInput::defaultsA();
    VeiculoSimInput b;
    explicit VeiculoSimPar(AppLang lang = AppLang::pt) : b(VeiculoSimInput::defaultsB(lang)) {}
    VeiculoSimInput &operator[](VeiculoCenario c) { return c == VeiculoCenario::A ? a : b; }
};

/// Parameters entered through the advanced panel. Rates are typed as percentages.
enum class VeiculoParametro {
    taxaIrc,           ///< common, % clamped to 0..60
    taxaIva,           ///< common, % clamped to 0..30
    anosDetencao,      ///< common, rounded, 1..20
    anosAmortizacao,   ///< common, rounded, 1..10
    limiteCombustao,   ///< common
    limiteEletrico,    ///< common
    limitePlugIn,      ///< common
    taxaTa,            ///< per scenario, % clamped to 0..100
    desvalorizacaoAnual, ///< per scenario, % clamped to 0..60
    ivaDespesasPct,    ///< per scenario, % clamped to 0..100; ends the automatic mode
    residualManual,    ///< per scenario
};

/// Applies a typed value: common parameters go to both scenarios, the others to @p c only.
void aplicarParametro(VeiculoSimPar &par, VeiculoCenario c, VeiculoParametro p, double typed);

/// Choosing electric clears the autonomous taxation rate; other types leave it.
void escolherEnergia(VeiculoSimInput &in, TipoEnergia t);

/// Switches detailed expenses on or off, keeping the annual total unchanged.
void alternarDespesasDetalhadas(VeiculoSimInput &in, bool detalhadas);

/// Keeps only digits, '.' and ',' of a typed text (what a number field accepts).
QString filtrarTextoNumero(QStringView text);

/// Reads a number field: ',' is the decimal point; text that is not a number is 0.
double lerNumeroCampo(QStringView text);

/// Reads a number field strictly: empty is 0, ',' is the decimal point, and text that is not a
/// number gives nothing (the field keeps its last good value).
std::optional<double> lerNumeroCampoValido(QStringView text);

} // namespace lumedra
