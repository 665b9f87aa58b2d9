// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/simulators/veiculo_vista.h"

#include "core/common/number_format.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Placeholder for a missing percentage and for years past a scenario's holding period.
const QString kDash = u"—"_s;

VeiculoCenarioVista cenarioVista(const VeiculoSimInput &in, const VeiculoSimResultado &r, AppLang lang)
{
    // Derived figures are computed from the same input and result the caller passes, so the card's
    // lines agree with each other.
    const VeiculoSimDerivados d = veiculoDerivados(in, r);
    VeiculoCenarioVista v;
    v.nome = in.nome;
    v.ivaCompraDedutivel = veiculoEur(r.ivaCompraDedutivel);
    v.ivaDespesasDedutivel = veiculoEur(r.ivaDespesasDedutivel);
    v.poupancaIrcAnual = veiculoEur(r.poupancaIrcAnual);
    v.taAnual = veiculoEur(r.taAnual);
    v.custoLiquidoAnual = veiculoEur(r.custoLiquidoAnual);
    v.custoTotalHorizonte = veiculoEur(r.custoTotalHorizonte);
    // The clamped use share is shown as a whole percent. Example: 0.8 gives "80%", without the
    // space the devaluation percentage has.
    v.usoProfissional = formatFixed(std::clamp(in.usoProfissional, 0.0, 1.0) * 100, 0) + u'%';
    // The five lines are summed even while the scenario uses the single total, so the detailed
    // panel shows its own sum.
    v.totalDetalhado = veiculoEur(in.despCombustivel + in.despSeguros + in.despManutencao + in.despPortagens
                                  + in.despOutros);
    v.vantagemFiscalAnual = veiculoEur(d.vantagemFiscalAnual);
    v.vantagemFiscalHorizonte = veiculoEur(d.vantagemFiscalHorizonte);
    v.residualAuto = veiculoEur(d.autoRes);
    v.amortizacaoAnual = veiculoEur(r.amortizacaoAnual);
    v.amortizacaoMensal = veiculoEur(d.amortizacaoMensal);
    v.residualUsado = veiculoEur(d.residualUsado);
    v.desvalorizacaoTotal = d.desvalorizacaoTotalPct ? formatFixed(*d.desvalorizacaoTotalPct, 1) + u" %"_s : kDash;
    v.custoMensalEq = veiculoEur(d.custoMensalEq);
    // Cost per km uses the CSV number style (3 decimals, comma in Portuguese), unlike the euro
    // lines, which always use a point.
    v.custoKm = d.custoKm ? veiculoCsvNumero(*d.custoKm, lang, 3) + u" €/km"_s
                          : _t(lang, u"— (define km/ano)"_s, u"— (set km/year)"_s);
    // Goes through percIvaDespesas, so in automatic mode the field shows 100 or 0, not the stored
    // -1.
    v.ivaDespesasPctCampo = percIvaDespesas(in) * 100;
    v.residualCampo = d.residualUsado;
    return v;
}

} // namespace

QString veiculoEur(double v)
{
    return formatFixed(v, 2) + u" €"_s;
}

QString veiculoCsvNumero(double v, AppLang lang, int decimals)
{
    // Only the decimal point is swapped. Example: 0.75 at 3 decimals reads "0,750" in Portuguese
    // and "0.750" in English.
    QString s = formatFixed(v, decimals);
    if (lang == AppLang::pt)
        s.replace(u'.', u',');
    return s;
}

QString veiculoCampoTexto(double v)
{
    // A zero shows as an empty field; lerNumeroCampoValido reads an empty field back as 0.
    return v == 0 ? QString() : formatFixed(v, 2);
}

QString veiculoCampoPctTexto(double fraction)
{
    return veiculoCampoTexto(fraction * 100);
}

VeiculoSimVista veiculoVista(const VeiculoSimPar &par, AppLang lang)
{
    // Each scenario is calculated once, and the result feeds both its card and the comparison.
    const VeiculoSimResultado ra = calcular(par.a);
    const VeiculoSimResultado rb = calcular(par.b);
    VeiculoSimVista v;
    v.a = cenarioVista(par.a, ra, lang);
    v.b = cenarioVista(par.b, rb, lang);
    v.melhor = melhorCenario(ra, rb);

    // Past a scenario's anosDetencao its cell is a dash, so the shorter scenario ends early in the
    // table.
    const auto cell = [](const VeiculoSimInput &in, int i, double (*valor)(const VeiculoSimInput &, int)) {
        return i <= in.anosDetencao ? veiculoEur(valor(in, i)) : kDash;
    };
    // Rows run from year 0 to the longer raw holding period. Example: A with 4 years and B with 6
    // gives rows 0..6, with A's cells for years 5 and 6 as dashes.
    const int last = std::max(par.a.anosDetencao, par.b.anosDetencao);
    for (int i = 0; i <= last; ++i) {
        v.anos.push_back({i, cell(par.a, i, valorMercadoAno), cell(par.a, i, valorContabilisticoAno),
                          cell(par.b, i, valorMercadoAno), cell(par.b, i, valorContabilisticoAno)});
    }
    return v;
}

std::vector<QStringList> veiculoCsvRows(const VeiculoSimInput &a, const VeiculoSimInput &b, AppLang lang)
{
    const VeiculoSimResultado ra = calcular(a);
    const VeiculoSimResultado rb = calcular(b);
    struct Row {
        QString pt;
        QString en;
        // A pointer-to-member lets each row read the same result field from both scenarios.
        double VeiculoSimResultado::*field;
    };
    const Row rows[] = {
        {u"Base compra (sem IVA)"_s, u"Purchase base (ex VAT)"_s, &VeiculoSimResultado::baseCompraSemIva},
        {u"IVA compra"_s, u"Purchase VAT"_s, &VeiculoSimResultado::ivaCompra},
        {u"IVA compra dedutível"_s, u"Deductible purchase VAT"_s, &VeiculoSimResultado::ivaCompraDedutivel},
        {u"Custo compra líquido"_s, u"Net purchase cost"_s, &VeiculoSimResultado::custoCompraLiquido},
        {u"Despesas anuais líquidas"_s, u"Net annual expenses"_s, &VeiculoSimResultado::despesasAnuaisLiquidas},
        {u"Amortização fiscal anual"_s, u"Annual fiscal depreciation"_s, &VeiculoSimResultado::amortizacaoAnual},
        {u"Poupança IRC anual"_s, u"Annual CIT saving"_s, &VeiculoSimResultado::poupancaIrcAnual},
        {u"Tributação autónoma anual"_s, u"Annual autonomous tax"_s, &VeiculoSimResultado::taAnual},
        {u"Custo líquido anual (após impostos)"_s, u"Net annual cost (after taxes)"_s,
         &VeiculoSimResultado::custoLiquidoAnual},
        {u"Custo total no horizonte"_s, u"Total horizon cost"_s, &VeiculoSimResultado::custoTotalHorizonte},
    };
    std::vector<QStringList> out;
    out.push_back({_t(lang, u"Campo"_s, u"Field"_s), a.nome, b.nome});
    for (const Row &r : rows)
        out.push_back({_t(lang, r.pt, r.en), veiculoCsvNumero(ra.*r.field, lang), veiculoCsvNumero(rb.*r.field, lang)});
    return out;
}

} // namespace lumedra
