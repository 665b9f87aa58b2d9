// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/simulators/veiculo_sim.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Chooses the cap on the depreciation base by energy type. Electric and plug-in have their own
// limits; petrol and diesel fall through to the combustion limit, and so would any value outside
// the four enumerators.
double limiteDe(const VeiculoSimInput &in)
{
    switch (in.energia) {
    case TipoEnergia::eletrico: return in.limiteEletrico;
    case TipoEnergia::hibridoPlugIn: return in.limitePlugIn;
    case TipoEnergia::gasolina:
    case TipoEnergia::diesel: break;
    }
    return in.limiteCombustao;
}

// A zero or negative holding period counts as 1 year, so totals and powers never use 0 years.
int anosHorizonte(const VeiculoSimInput &in) { return in.anosDetencao > 0 ? in.anosDetencao : 1; }
// A zero or negative depreciation period counts as 4 years, so callers never divide by 0.
int anosAmort(const VeiculoSimInput &in) { return in.anosAmortizacao > 0 ? in.anosAmortizacao : 4; }
// The clamp to 0..0.6 keeps the factor 1 - d between 0.4 and 1, so devalued prices stay positive
// and never grow.
double devaluation(const VeiculoSimInput &in) { return std::clamp(in.desvalorizacaoAnual, 0.0, 0.6); }

} // namespace

QString tipoEnergiaLabel(TipoEnergia t, AppLang lang)
{
    switch (t) {
    // Diesel is the only type whose label is the same in both languages.
    case TipoEnergia::gasolina: return _t(lang, u"Gasolina"_s, u"Petrol"_s);
    case TipoEnergia::diesel: return u"Diesel"_s;
    case TipoEnergia::hibridoPlugIn: return _t(lang, u"Híbrido Plug-in"_s, u"Plug-in Hybrid"_s);
    case TipoEnergia::eletrico: return _t(lang, u"Elétrico"_s, u"Electric"_s);
    }
    return {};
}

QString tipoEnergiaName(TipoEnergia t)
{
    switch (t) {
    case TipoEnergia::gasolina: return u"gasolina"_s;
    case TipoEnergia::diesel: return u"diesel"_s;
    case TipoEnergia::hibridoPlugIn: return u"hibridoPlugIn"_s;
    case TipoEnergia::eletrico: return u"eletrico"_s;
    }
    return {};
}

std::optional<TipoEnergia> tipoEnergiaFromName(QStringView name)
{
    // Inverts tipoEnergiaName by trying the four names in turn. The match is exact and
    // case-sensitive, and any other text gives nullopt.
    for (auto t : {TipoEnergia::gasolina, TipoEnergia::diesel, TipoEnergia::hibridoPlugIn, TipoEnergia::eletrico}) {
        if (name == tipoEnergiaName(t))
            return t;
    }
    return std::nullopt;
}

QString regimeIvaLabel(RegimeIvaEmpresa r, AppLang lang)
{
    // Any regime other than geral gets the deduction-sector label.
    return r == RegimeIvaEmpresa::geral ? _t(lang, u"Geral"_s, u"General"_s)
                                        : _t(lang, u"Setor com dedução"_s, u"Deduction sector"_s);
}

QString regimeIvaName(RegimeIvaEmpresa r)
{
    return r == RegimeIvaEmpresa::geral ? u"geral"_s : u"setorComDeducao"_s;
}

std::optional<RegimeIvaEmpresa> regimeIvaFromName(QStringView name)
{
    if (name == u"geral")
        return RegimeIvaEmpresa::geral;
    if (name == u"setorComDeducao")
        return RegimeIvaEmpresa::setorComDeducao;
    return std::nullopt;
}

VeiculoSimInput VeiculoSimInput::defaultsB(AppLang lang)
{
    // Starts from scenario A's member defaults and changes only the name, the energy and the
    // autonomous tax rate. The rate is zeroed, as escolherEnergia does for electric.
    VeiculoSimInput in;
    in.nome = _t(lang, u"Elétrico"_s, u"Electric"_s);
    in.energia = TipoEnergia::eletrico;
    in.taxaTa = 0;
    return in;
}

double VeiculoSimInput::despesasAnuaisEfetivas() const
{
    // While detailed, despesasAnuais is ignored. alternarDespesasDetalhadas keeps the two forms
    // equal at each switch.
    if (despesasDetalhadas)
        return despCombustivel + despSeguros + despManutencao + despPortagens + despOutros;
    return despesasAnuais;
}

bool ivaDedutivelCompra(const VeiculoSimInput &in)
{
    // The deduction-sector regime or a two-seat vehicle makes the VAT deductible whatever the
    // price or energy.
    if (in.regimeIva == RegimeIvaEmpresa::setorComDeducao || in.lugares == 2)
        return true;
    // Otherwise the price is brought back to its base without VAT and compared with the energy's
    // limit. Example: 70,000 at 23 % gives a base of about 56,911, within the 62,500 electric
    // limit but over the 50,000 plug-in limit. In the general regime, petrol and diesel with other
    // than two seats are never deductible.
    const double base = in.precoComIva / (1 + in.taxaIva);
    if (in.energia == TipoEnergia::eletrico)
        return base <= in.limiteEletrico;
    if (in.energia == TipoEnergia::hibridoPlugIn)
        return base <= in.limitePlugIn;
    return false;
}

double percIvaDespesas(const VeiculoSimInput &in)
{
    // Any value of 0 or more is a manual share, clamped to 0..1. A negative value (the default -1)
    // means automatic: all or none, following the purchase VAT.
    if (in.ivaDespesasPct >= 0)
        return std::clamp(in.ivaDespesasPct, 0.0, 1.0);
    return ivaDedutivelCompra(in) ? 1.0 : 0.0;
}

double residualAuto(const VeiculoSimInput &in)
{
    if (in.precoComIva <= 0)
        return 0;
    // Compounds the yearly devaluation over the horizon. Example: 30,000 at 15 % for 4 years gives
    // 30,000 × 0.85^4 ≈ 15,660. A zero or negative price gives 0.
    return in.precoComIva * std::pow(1 - devaluation(in), anosHorizonte(in));
}

VeiculoSimResultado calcular(const VeiculoSimInput &in)
{
    VeiculoSimResultado r;
    const double vat = in.taxaIva;
    const double expenses = in.despesasAnuaisEfetivas();
    const double price = in.precoComIva;

    // Both figures are taken out of the price with VAT. Example: 24,600 at 23 % gives a base of
    // 20,000 and VAT of 4,600. A zero or negative price gives 0 for both.
    r.baseCompraSemIva = price > 0 ? price / (1 + vat) : 0;
    r.ivaCompra = price > 0 ? price - r.baseCompraSemIva : 0;
    r.ivaCompraDedutivel = ivaDedutivelCompra(in) ? r.ivaCompra : 0;

    // The expense VAT is extracted the same way from the VAT-inclusive expenses; only the share
    // that percIvaDespesas allows is deductible.
    const double ivaDespesas = expenses > 0 ? expenses - expenses / (1 + vat) : 0;
    r.ivaDespesasDedutivel = ivaDespesas * percIvaDespesas(in);

    // The depreciation base is capped at the energy's limit. Example: a diesel base of 30,000
    // against the 25,000 limit, over 4 years, gives 6,250 a year.
    const double baseAmortizacao = std::min(r.baseCompraSemIva, limiteDe(in));
    r.amortizacaoAnual = baseAmortizacao / anosAmort(in);

    // These clamps use the same ranges as aplicarParametro, so values stored outside them are
    // still bounded here.
    const double use = std::clamp(in.usoProfissional, 0.0, 1.0);
    const double irc = std::clamp(in.taxaIrc, 0.0, 0.6);
    const double ta = std::clamp(in.taxaTa, 0.0, 1.0);

    // A year's fiscal cost is the expenses without their deductible VAT, plus depreciation. The
    // IRC saving and the autonomous tax both apply only to the professional-use share. Example:
    // fiscal cost 10,000, IRC 21 %, full use and TA 10 % give a saving of 2,100, TA of 1,000 and a
    // net annual cost of 8,900.
    const double custoFiscalAnual = expenses - r.ivaDespesasDedutivel + r.amortizacaoAnual;
    r.poupancaIrcAnual = irc * use * custoFiscalAnual;
    r.taAnual = use * custoFiscalAnual * ta;
    r.custoLiquidoAnual = custoFiscalAnual - r.poupancaIrcAnual + r.taAnual;

    r.custoCompraLiquido = price - r.ivaCompraDedutivel;
    r.despesasAnuaisLiquidas = expenses - r.ivaDespesasDedutivel;

    // The residual comes from the devaluation or from the manual field, depending on residualAuto.
    // Example: 4 years × 8,900 + 20,000 net purchase − 10,000 residual = 45,600.
    const double residual = in.residualAuto ? residualAuto(in) : in.residualManual;
    // Depreciation stays inside the annual cost and the purchase is added again: the total is
    // defined this way on purpose.
    r.custoTotalHorizonte = anosHorizonte(in) * r.custoLiquidoAnual + r.custoCompraLiquido - residual;
    return r;
}

VeiculoSimDerivados veiculoDerivados(const VeiculoSimInput &in, const VeiculoSimResultado &r)
{
    VeiculoSimDerivados d;
    // autoRes is always computed, even while the manual residual is the one the total uses.
    d.autoRes = residualAuto(in);
    d.residualUsado = in.residualAuto ? d.autoRes : in.residualManual;
    // This uses the raw anosDetencao, not anosHorizonte. Example: 15,000 km a year over 4 years is
    // 60,000 km, and a total of 45,600 gives 0.76 €/km. With zero kilometres or zero years,
    // custoKm stays empty.
    d.kmTotal = (in.kmAno > 0 && in.anosDetencao > 0) ? in.kmAno * in.anosDetencao : 0;
    if (d.kmTotal > 0)
        d.custoKm = r.custoTotalHorizonte / d.kmTotal;
    // With fewer than one year the monthly figure is 0 rather than a division by zero. Example:
    // 45,600 / 48 months = 950.
    d.custoMensalEq = in.anosDetencao < 1 ? 0 : r.custoTotalHorizonte / (in.anosDetencao * 12.0);
    d.amortizacaoMensal = r.amortizacaoAnual / 12;
    if (in.precoComIva > 0)
        d.desvalorizacaoTotalPct = std::clamp((1 - d.autoRes / in.precoComIva) * 100, 0.0, 100.0);
    d.vantagemFiscalAnual = r.poupancaIrcAnual - r.taAnual;
    const int years = anosHorizonte(in);
    // The expense VAT and the net tax effect count once per year; the purchase VAT counts once.
    d.vantagemFiscalHorizonte =
        r.ivaDespesasDedutivel * years + r.ivaCompraDedutivel + years * (r.poupancaIrcAnual - r.taAnual);
    return d;
}

VeiculoCenario melhorCenario(const VeiculoSimResultado &a, const VeiculoSimResultado &b)
{
    // Strict less-than, so a tie keeps A.
    return b.custoTotalHorizonte < a.custoTotalHorizonte ? VeiculoCenario::B : VeiculoCenario::A;
}

double valorMercadoAno(const VeiculoSimInput &in, int i)
{
    if (in.precoComIva <= 0)
        return 0;
    // Year 0 gives the price itself, since pow(x, 0) is 1.
    return in.precoComIva * std::pow(1 - devaluation(in), i);
}

double valorContabilisticoAno(const VeiculoSimInput &in, int i)
{
    const double semIva = in.precoComIva > 0 ? in.precoComIva / (1 + in.taxaIva) : 0;
    const double base = std::min(semIva, limiteDe(in));
    const int n = anosAmort(in);
    // Straight-line depreciation from the capped base without VAT. min(i, n) holds the value at 0
    // after the last year. Example: base 25,000 over 4 years gives 18,750 after year 1 and 0 from
    // year 4 on.
    return std::max(0.0, base - (base / n) * std::min(i, n));
}

void aplicarParametro(VeiculoSimPar &par, VeiculoCenario c, VeiculoParametro p, double typed)
{
    // Applies one setter to both scenarios, for the common parameters.
    const auto both = [&par](auto &&set) {
        set(par.a);
        set(par.b);
    };
    // Rounds a typed year count; NaN or infinity becomes 0, and the result is clamped into lo..hi.
    // Example: 2.6 gives 3, and 0 gives 1.
    const auto anos = [typed](int lo, int hi) {
        const double r = std::round(std::isfinite(typed) ? typed : 0);
        return static_cast<int>(std::clamp(r, static_cast<double>(lo), static_cast<double>(hi)));
    };
    VeiculoSimInput &one = par[c];
    // Rates arrive as percentages and are stored as fractions (typing 23 stores 0.23). The three
    // limits and the residual are stored exactly as typed, without a clamp.
    switch (p) {
    case VeiculoParametro::taxaIrc:
        both([&](VeiculoSimInput &in) { in.taxaIrc = std::clamp(typed / 100, 0.0, 0.6); });
        break;
    case VeiculoParametro::taxaIva:
        both([&](VeiculoSimInput &in) { in.taxaIva = std::clamp(typed / 100, 0.0, 0.3); });
        break;
    case VeiculoParametro::anosDetencao:
        both([&](VeiculoSimInput &in) { in.anosDetencao = anos(1, 20); });
        break;
    case VeiculoParametro::anosAmortizacao:
        both([&](VeiculoSimInput &in) { in.anosAmortizacao = anos(1, 10); });
        break;
    case VeiculoParametro::limiteCombustao:
        both([&](VeiculoSimInput &in) { in.limiteCombustao = typed; });
        break;
    case VeiculoParametro::limiteEletrico:
        both([&](VeiculoSimInput &in) { in.limiteEletrico = typed; });
        break;
    case VeiculoParametro::limitePlugIn:
        both([&](VeiculoSimInput &in) { in.limitePlugIn = typed; });
        break;
    // Per-scenario parameters change only the scenario c picks. A typed VAT share is clamped to 0
    // or more, so it always leaves automatic mode.
    case VeiculoParametro::taxaTa: one.taxaTa = std::clamp(typed / 100, 0.0, 1.0); break;
    case VeiculoParametro::desvalorizacaoAnual: one.desvalorizacaoAnual = std::clamp(typed / 100, 0.0, 0.6); break;
    case VeiculoParametro::ivaDespesasPct: one.ivaDespesasPct = std::clamp(typed / 100, 0.0, 1.0); break;
    case VeiculoParametro::residualManual: one.residualManual = typed; break;
    }
}

void escolherEnergia(VeiculoSimInput &in, TipoEnergia t)
{
    in.energia = t;
    // Only electric clears the rate; switching away from electric does not restore it.
    if (t == TipoEnergia::eletrico)
        in.taxaTa = 0;
}

void alternarDespesasDetalhadas(VeiculoSimInput &in, bool detalhadas)
{
    // Calling with the current mode does nothing, so a repeated call cannot overwrite the lines or
    // the total.
    if (detalhadas == in.despesasDetalhadas)
        return;
    if (detalhadas) {
        // Turning detail on with all five lines at zero moves the single total into despOutros, so
        // despesasAnuaisEfetivas is unchanged. Example: 3,000 becomes despOutros = 3,000.
        const bool linhasVazias = in.despCombustivel == 0 && in.despSeguros == 0 && in.despManutencao == 0
                                  && in.despPortagens == 0 && in.despOutros == 0;
        if (linhasVazias && in.despesasAnuais > 0)
            in.despOutros = in.despesasAnuais;
    } else {
        // Turning detail off stores the sum of the lines as the single total; the lines themselves
        // are kept.
        in.despesasAnuais = in.despCombustivel + in.despSeguros + in.despManutencao + in.despPortagens + in.despOutros;
    }
    in.despesasDetalhadas = detalhadas;
}

QString filtrarTextoNumero(QStringView text)
{
    QString out;
    for (QChar ch : text) {
        // Accepts ASCII digits only; the check below 128 rejects other scripts' digits that
        // isDigit accepts. Signs, spaces and letters are dropped, so a typed minus is lost.
        if (ch.isDigit() && ch.unicode() < 128)
            out += ch;
        else if (ch == u'.' || ch == u',')
            out += ch;
    }
    return out;
}

double lerNumeroCampo(QStringView text)
{
    // Text that is not a number (nullopt) reads as 0.
    return lerNumeroCampoValido(text).value_or(0);
}

std::optional<double> lerNumeroCampoValido(QStringView text)
{
    // Whitespace around the text is ignored. Empty text is a valid 0, not a failure.
    QString s = text.trimmed().toString();
    if (s.isEmpty())
        return 0.0;
    // Every comma becomes a point, so "1,5" reads 1.5, while "1,234.5" becomes "1.234.5" and
    // fails.
    s.replace(u',', u'.');
    bool ok = false;
    const double v = s.toDouble(&ok);
    // An unparsable result, or an infinite or NaN one, is rejected.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace lumedra
