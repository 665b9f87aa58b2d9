// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/simulators/eni_lda_model.h"

#include "core/common/number_format.h"

#include <charconv>
#include <cmath>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Fixed description of one field: its enum value, its stored JSON key, its starting text and
// whether the calculation writes it.
struct CampoInfo {
    EniLdaCampo campo;
    const char *key;
    const char16_t *defaultText;
    bool calculado;
};

// Rows must stay in enum order, since info() indexes this table by the enum's integer value and
// eniLdaCampos, the constructor and toJson walk it in order. Default texts use a decimal comma,
// which parseNum reads as a point: "23,75" gives 23.75.
constexpr CampoInfo kCampos[kEniLdaCampos] = {
    {EniLdaCampo::faturacao, "faturacao_anual", u"400000", false},
    {EniLdaCampo::salarios14, "salarios_14m", u"98000", false},
    {EniLdaCampo::ssEmpresa, "ss_empresa", u"36000", true},
    {EniLdaCampo::renda, "renda", u"24000", false},
    {EniLdaCampo::outros, "outros", u"24000", false},
    {EniLdaCampo::needMensal, "need_mensal", u"2500", false},
    {EniLdaCampo::eniIrs, "eni_irs", u"60000", true},
    {EniLdaCampo::eniSs, "eni_ss", u"4800", true},
    {EniLdaCampo::ldaCustoGerente, "lda_custo_gerente", u"53700", true},
    {EniLdaCampo::ldaIrc, "lda_irc", u"34500", true},
    {EniLdaCampo::ldaIrsPessoal, "lda_irs_pessoal", u"2500", true},
    {EniLdaCampo::crescimento1, "crescimento_1_pct", u"20", false},
    {EniLdaCampo::crescimento2, "crescimento_2_pct", u"40", false},
    {EniLdaCampo::custosCrescimentoPct, "custos_crescimento_pct", u"0", false},
    {EniLdaCampo::taxaSsEmpresaPct, "taxa_ss_empresa_pct", u"23,75", false},
    {EniLdaCampo::taxaEniIrsPct, "taxa_eni_irs_pct", u"27,5", false},
    {EniLdaCampo::eniSsMensal, "eni_ss_mensal", u"400", false},
    {EniLdaCampo::ldaGerenteFactor, "lda_gerente_factor", u"1,79", false},
    {EniLdaCampo::taxaIrcPct, "taxa_irc_pct", u"21", false},
    {EniLdaCampo::taxaIrsPessoalPct, "taxa_irs_pessoal_pct", u"8,33", false},
};

const CampoInfo &info(EniLdaCampo c) { return kCampos[static_cast<std::size_t>(c)]; }

// Fallbacks for the assumption fields: percentages when the field reads zero or less, the monthly
// amount and factor when the field is blank. They equal the table's default texts.
constexpr double kTaxaSsEmpresaDef = 23.75;
constexpr double kTaxaEniIrsDef = 27.5;
constexpr double kEniSsMensalDef = 400;
constexpr double kGerenteFactorDef = 1.79;
constexpr double kTaxaIrcDef = 21;
constexpr double kTaxaIrsPessoalDef = 8.33;

// The six assumption fields that resetAssumptionsToDefaults restores.
constexpr EniLdaCampo kTaxas[] = {EniLdaCampo::taxaSsEmpresaPct, EniLdaCampo::taxaEniIrsPct,
                                  EniLdaCampo::eniSsMensal,      EniLdaCampo::ldaGerenteFactor,
                                  EniLdaCampo::taxaIrcPct,       EniLdaCampo::taxaIrsPessoalPct};

// Shortest decimal form of a double that always shows it is a real ("400000.0", "1e+21").
QString shortestRealText(double v)
{
    if (std::isnan(v))
        return u"NaN"_s;
    if (std::isinf(v))
        return v < 0 ? u"-Infinity"_s : u"Infinity"_s;
    char buf[64];
    const double a = std::fabs(v);
    // Zero and magnitudes in [1e-6, 1e21) use fixed notation, where to_chars gives the shortest
    // digits that read back to the same double; a whole number gets ".0" appended, so 400000
    // becomes "400000.0" while 0.5 stays "0.5".
    if (a == 0 || (a >= 1e-6 && a < 1e21)) {
        const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
        std::string s(buf, res.ptr);
        if (s.find('.') == std::string::npos)
            s += ".0";
        return QString::fromLatin1(s);
    }
    // Other magnitudes use scientific form, such as "1e+21".
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string s(buf, res.ptr);
    // "1e-07" -> "1e-7": no padded exponent.
    const auto e = s.find('e');
    // digits indexes the first exponent digit, past 'e' and its sign; the loop stops with one
    // digit left, so the exponent never becomes empty.
    std::size_t digits = e + 2;
    while (digits + 1 < s.size() && s[digits] == '0')
        s.erase(digits, 1);
    return QString::fromLatin1(s);
}

} // namespace

const std::array<EniLdaCampo, kEniLdaCampos> &eniLdaCampos()
{
    // Built once, on the first call, from kCampos, so it follows the table's order.
    static const std::array<EniLdaCampo, kEniLdaCampos> all = [] {
        std::array<EniLdaCampo, kEniLdaCampos> a{};
        for (std::size_t i = 0; i < a.size(); ++i)
            a[i] = kCampos[i].campo;
        return a;
    }();
    return all;
}

const char *eniLdaJsonKey(EniLdaCampo c) { return info(c).key; }
QString eniLdaDefaultText(EniLdaCampo c) { return QString::fromUtf16(info(c).defaultText); }
bool eniLdaCalculado(EniLdaCampo c) { return info(c).calculado; }

// Entered amounts and the six assumptions drive the calculation; computed fields and the three
// growth fields do not, so editing a growth percentage rewrites no computed field.
bool eniLdaDisparaCalculo(EniLdaCampo c)
{
    switch (c) {
    case EniLdaCampo::faturacao:
    case EniLdaCampo::salarios14:
    case EniLdaCampo::renda:
    case EniLdaCampo::outros:
    case EniLdaCampo::needMensal:
    case EniLdaCampo::taxaSsEmpresaPct:
    case EniLdaCampo::taxaEniIrsPct:
    case EniLdaCampo::eniSsMensal:
    case EniLdaCampo::ldaGerenteFactor:
    case EniLdaCampo::taxaIrcPct:
    case EniLdaCampo::taxaIrsPessoalPct: return true;
    default: return false;
    }
}

double parseNum(QStringView text)
{
    // Unparsable text reads as 0 here, the same as empty text.
    return parseNumChecked(text).value_or(0);
}

std::optional<double> parseNumChecked(QStringView text)
{
    QString s = text.trimmed().toString();
    s.remove(u' ');
    // Text that is empty after trimming counts as 0, not as bad input.
    if (s.isEmpty())
        return 0.0;
    // With both separators the dots are thousands marks: "1.234,5" becomes "1234,5" and then
    // 1234.5. A dot alone stays a decimal point, so "1.234" reads as 1.234; "1,5" reads as 1.5.
    if (s.contains(u',') && s.contains(u'.'))
        s.remove(u'.');
    s.replace(u',', u'.');
    bool ok = false;
    const double v = s.toDouble(&ok);
    // Infinity and NaN are turned away along with unparsable text.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString fmtNum(double v)
{
    if (!std::isfinite(v))
        return u"0"_s;
    // Values within 1e-9 of a whole number show without decimals, so 36000.0000000001 shows as
    // 36000; any other value gets two decimals through formatFixed.
    const double whole = std::round(v);
    if (std::fabs(v - whole) < 1e-9)
        return formatFixed(whole, 0);
    return formatFixed(v, 2);
}

QString eniLdaTextoDeJson(const Json &value)
{
    // Only a JSON floating value goes through shortestRealText; integers and strings are converted
    // by jsonToText.
    if (value.is_number_float())
        return shortestRealText(value.get<double>());
    return jsonToText(value);
}

EniLdaModel::EniLdaModel()
{
    for (const auto &ci : kCampos)
        m_texts[idx(ci.campo)] = QString::fromUtf16(ci.defaultText);
    // The computed fields then hold values calculated from the default inputs rather than their
    // table texts.
    recalcDerived();
}

void EniLdaModel::setText(EniLdaCampo c, const QString &text)
{
    // Unchanged text returns early: no listener call and no calculation.
    if (m_texts[idx(c)] == text)
        return;
    m_texts[idx(c)] = text;
    // The listener hears the typed field before the calculation runs, so calls for the computed
    // fields follow it.
    if (onChanged)
        onChanged(c);
    if (eniLdaDisparaCalculo(c))
        recalcDerived();
}

double EniLdaModel::pctOrDefault(EniLdaCampo c, double defPct) const
{
    const double v = valor(c);
    // Zero, negative and unparsable rates fall back to the default, so 0% cannot be set; 21
    // becomes 0.21.
    return v > 0 ? v / 100 : defPct / 100;
}

double EniLdaModel::numOrDefault(EniLdaCampo c, double def) const
{
    const double v = valor(c);
    // Any nonzero value is used, even a negative one; text that reads as 0 stays 0 unless it is
    // blank, which takes the default.
    if (v != 0)
        return v;
    return text(c).trimmed().isEmpty() ? def : 0;
}

void EniLdaModel::writeComputed(EniLdaCampo c, double v)
{
    // Computed values are stored as fmtNum text, so later reads parse the rounded figure, at most
    // two decimals.
    const QString t = fmtNum(v);
    if (m_texts[idx(c)] == t)
        return;
    m_texts[idx(c)] = t;
    if (onChanged)
        onChanged(c);
}

void EniLdaModel::recalcDerived()
{
    // If a listener called from writeComputed sets a driving field, setText calls back here; the
    // flag makes that nested call return at once.
    if (m_recalculating)
        return;
    m_recalculating = true;
    // The destructor clears the flag on every exit from the function, an exception included.
    struct Release {
        bool &flag;
        ~Release() { flag = false; }
    } release{m_recalculating};

    const double R = valor(EniLdaCampo::faturacao);
    const double S = valor(EniLdaCampo::salarios14);
    const double renda = valor(EniLdaCampo::renda);
    const double O = valor(EniLdaCampo::outros);
    const double N = valor(EniLdaCampo::needMensal);
    const double e = pctOrDefault(EniLdaCampo::taxaSsEmpresaPct, kTaxaSsEmpresaDef);
    const double t = pctOrDefault(EniLdaCampo::taxaEniIrsPct, kTaxaEniIrsDef);
    const double m = numOrDefault(EniLdaCampo::eniSsMensal, kEniSsMensalDef);
    const double f = numOrDefault(EniLdaCampo::ldaGerenteFactor, kGerenteFactorDef);
    const double c = pctOrDefault(EniLdaCampo::taxaIrcPct, kTaxaIrcDef);
    const double p = pctOrDefault(EniLdaCampo::taxaIrsPessoalPct, kTaxaIrsPessoalDef);

    // With the defaults: P = 400000 − 98000 − 23275 − 24000 − 24000 = 230725, so eniIrs = 0.275 ×
    // 230725 = 63449.375; Q = 230725 − 1.79 × 30000 = 177025, so irc = 0.21 × 177025 = 37175.25.
    const double P = R - S - e * S - renda - O;
    // Taxes are zero when their base is not positive.
    const double eniIrs = P > 0 ? t * P : 0;
    const double Q = P - f * (N * 12);
    const double irc = Q > 0 ? c * Q : 0;

    writeComputed(EniLdaCampo::ssEmpresa, e * S);
    writeComputed(EniLdaCampo::eniIrs, eniIrs);
    writeComputed(EniLdaCampo::eniSs, m * 12);
    writeComputed(EniLdaCampo::ldaCustoGerente, f * N * 12);
    writeComputed(EniLdaCampo::ldaIrc, irc);
    // With the defaults: 2500 × 12 × 0.0833 = 2499.
    writeComputed(EniLdaCampo::ldaIrsPessoal, N * 12 * p);
}

void EniLdaModel::resetAssumptionsToDefaults()
{
    // Texts are written directly, bypassing setText, so one calculation runs at the end; each
    // listener call comes after all six rates are restored, and all six are announced even if
    // unchanged.
    for (EniLdaCampo c : kTaxas)
        m_texts[idx(c)] = eniLdaDefaultText(c);
    for (EniLdaCampo c : kTaxas) {
        if (onChanged)
            onChanged(c);
    }
    recalcDerived();
}

void EniLdaModel::clearAll()
{
    constexpr EniLdaCampo entered[] = {EniLdaCampo::faturacao,    EniLdaCampo::salarios14, EniLdaCampo::renda,
                                       EniLdaCampo::outros,       EniLdaCampo::needMensal, EniLdaCampo::crescimento1,
                                       EniLdaCampo::crescimento2, EniLdaCampo::custosCrescimentoPct};
    for (EniLdaCampo c : entered) {
        // Already-empty fields are skipped, so listeners hear only real changes; the computed
        // fields follow through recalcDerived.
        if (m_texts[idx(c)].isEmpty())
            continue;
        m_texts[idx(c)].clear();
        if (onChanged)
            onChanged(c);
    }
    recalcDerived();
}

Json EniLdaModel::toJson() const
{
    Json o = Json::object();
    // Each key holds the parsed number, so bad text is stored as 0; computed fields are stored as
    // well.
    for (const auto &ci : kCampos)
        o[ci.key] = valor(ci.campo);
    return o;
}

void EniLdaModel::aplicarGuardado(const Json &data)
{
    if (!data.is_object())
        return;
    for (const auto &ci : kCampos) {
        // Fields apply in table order, each through setText; a loaded computed value is replaced
        // whenever a later driving field's change reruns the calculation.
        const auto it = data.find(ci.key);
        if (it == data.end() || it->is_null())
            continue;
        setText(ci.campo, eniLdaTextoDeJson(*it));
    }
}

double EniLdaModel::totalGastosOperacionais() const
{
    // The employer social security here is the text the last calculation wrote, not a fresh
    // product.
    return salariosAnuais() + ssEmp() + rendaAnual() + outrosAnual();
}

double EniLdaModel::lucroOperacional() const { return faturacaoAnual() - totalGastosOperacionais(); }
double EniLdaModel::eniEncargos() const { return eniIrsVal() + eniSsVal(); }

double EniLdaModel::eniResultadoLiquido() const
{
    // Equal to lucroOperacional minus eniEncargos.
    return faturacaoAnual() - totalGastosOperacionais() - eniEncargos();
}

double EniLdaModel::needAnual() const { return needMensalVal() * 12; }
double EniLdaModel::eniCapitalAcum() const { return eniResultadoLiquido() - needAnual(); }

double EniLdaModel::ldaLucroTributavel() const
{
    // Deducts the manager cost as Q does in recalcDerived, but using the rounded field texts, and
    // also subtracting ssEmp.
    return faturacaoAnual() - totalGastosOperacionais() - ldaCustoGerenteVal();
}

double EniLdaModel::ldaLucroRetido() const { return ldaLucroTributavel() - ldaIrcVal(); }
double EniLdaModel::ldaImpostosTotais() const { return ldaIrcVal() + ldaIrsPessoalVal(); }
// Positive when the sole trader's charges exceed the company's taxes.
double EniLdaModel::poupanca() const { return eniEncargos() - ldaImpostosTotais(); }

Json EniLdaModel::gettersJson() const
{
    Json o = Json::object();
    // Each figure is read from the current texts; no calculation runs here.
    o["faturacaoAnual"] = faturacaoAnual();
    o["salariosAnuais"] = salariosAnuais();
    o["ssEmp"] = ssEmp();
    o["rendaAnual"] = rendaAnual();
    o["outrosAnual"] = outrosAnual();
    o["totalGastosOperacionais"] = totalGastosOperacionais();
    o["lucroOperacional"] = lucroOperacional();
    o["eniIrsVal"] = eniIrsVal();
    o["eniSsVal"] = eniSsVal();
    o["eniEncargos"] = eniEncargos();
    o["eniResultadoLiquido"] = eniResultadoLiquido();
    o["needMensalVal"] = needMensalVal();
    o["needAnual"] = needAnual();
    o["eniCapitalAcum"] = eniCapitalAcum();
    o["ldaCustoGerenteVal"] = ldaCustoGerenteVal();
    o["ldaLucroTributavel"] = ldaLucroTributavel();
    o["ldaIrcVal"] = ldaIrcVal();
    o["ldaLucroRetido"] = ldaLucroRetido();
    o["ldaIrsPessoalVal"] = ldaIrsPessoalVal();
    o["ldaImpostosTotais"] = ldaImpostosTotais();
    o["poupanca"] = poupanca();
    return o;
}

} // namespace lumedra
