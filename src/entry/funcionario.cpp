// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "entry/funcionario.h"

#include <QDate>

#include <algorithm>
#include <limits>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Internal signal of a failed read; turned into the optional + message at the public edge.
struct ReadFailure
{
    // Text handed back through the caller's error pointer.
    QString message;
};

// Uses the type name the JSON value reports, for error messages.
QString jsonTypeName(const Json &v)
{
    return QString::fromLatin1(v.type_name());
}

[[noreturn]] void fail(const QString &key, const char *expected, const Json &v)
{
    // Builds "key: expected kind, got type" and unwinds to the nearest fromJson, which turns it
    // into nullopt.
    throw ReadFailure{u"%1: expected %2, got %3"_s.arg(key, QString::fromLatin1(expected), jsonTypeName(v))};
}

double readAmount(const Json &map, const char *key)
{
    const Json &v = jsonMember(map, key);
    // A null value reads as 0. Any other non-number type aborts the whole read.
    if (v.is_null())
        return 0;
    if (!v.is_number())
        fail(QString::fromLatin1(key), "a number", v);
    return v.get<double>();
}

bool readBool(const Json &map, const char *key)
{
    const Json &v = jsonMember(map, key);
    // A null value reads as false. Any non-boolean aborts the read.
    if (v.is_null())
        return false;
    if (!v.is_boolean())
        fail(QString::fromLatin1(key), "a boolean", v);
    return v.get<bool>();
}

// Integer as it is; absent gives the default; anything else through its text form.
int readIntTolerant(const Json &map, const char *key, int fallback)
{
    const auto it = map.find(key);
    // Needs an object map, since it calls find; Funcionario::fromJson checks is_object before
    // calling.
    if (it == map.end())
        return fallback;
    const Json &v = *it;
    if (v.is_number_integer()) {
        const auto x = v.get<long long>();
        // An integer outside the int range gives the fallback rather than a truncated value.
        if (x >= std::numeric_limits<int>::min() && x <= std::numeric_limits<int>::max())
            return static_cast<int>(x);
        return fallback;
    }
    bool ok = false;
    // Other values are parsed from their text form. Null becomes "null", which never parses, so it
    // gives the fallback.
    const int parsed = (v.is_null() ? u"null"_s : jsonToText(v)).toInt(&ok);
    return ok ? parsed : fallback;
}

FuncionarioFixosMensais readFixos(const Json &m)
{
    // Reads the eleven fixed-cost keys. Absent or null amounts give 0 and false; a wrong type
    // throws ReadFailure to the caller.
    FuncionarioFixosMensais f;
    f.precoBase = readAmount(m, "precoBase");
    f.subsidioRefeicaoMensal = readAmount(m, "subsidioRefeicaoMensal");
    f.temVeiculoEmpresa = readBool(m, "temVeiculoEmpresa");
    f.custoVeiculoEmpresaMensal = readAmount(m, "custoVeiculoEmpresaMensal");
    f.combustivelMensal = readAmount(m, "combustivelMensal");
    f.portagensMensal = readAmount(m, "portagensMensal");
    f.seguroAutomovelMensal = readAmount(m, "seguroAutomovelMensal");
    f.seguroVidaMensal = readAmount(m, "seguroVidaMensal");
    f.formacaoMensal = readAmount(m, "formacaoMensal");
    f.medicinaTrabalhoMensal = readAmount(m, "medicinaTrabalhoMensal");
    f.outrosMensal = readAmount(m, "outrosMensal");
    return f;
}

void writeFixos(Json &o, const FuncionarioFixosMensais &f)
{
    // Writes the same eleven keys readFixos reads, so a written set reads back field for field.
    o["precoBase"] = f.precoBase;
    o["subsidioRefeicaoMensal"] = f.subsidioRefeicaoMensal;
    o["temVeiculoEmpresa"] = f.temVeiculoEmpresa;
    o["custoVeiculoEmpresaMensal"] = f.custoVeiculoEmpresaMensal;
    o["combustivelMensal"] = f.combustivelMensal;
    o["portagensMensal"] = f.portagensMensal;
    o["seguroAutomovelMensal"] = f.seguroAutomovelMensal;
    o["seguroVidaMensal"] = f.seguroVidaMensal;
    o["formacaoMensal"] = f.formacaoMensal;
    o["medicinaTrabalhoMensal"] = f.medicinaTrabalhoMensal;
    o["outrosMensal"] = f.outrosMensal;
}

OrderedMap<YearMonth, double> readRealMap(const Json &map, const char *key)
{
    OrderedMap<YearMonth, double> out;
    const Json &obj = jsonMember(map, key);
    // Anything other than an object gives an empty map.
    if (!obj.is_object())
        return out;
    for (const auto &[k, v] : obj.items()) {
        double x = 0;
        // A null entry is kept as 0. Any other non-number aborts, with the month key in the
        // message, for example "premiosPorMes[key]".
        if (v.is_number())
            x = v.get<double>();
        else if (!v.is_null())
            fail(u"%1[%2]"_s.arg(QString::fromLatin1(key), toQ(k)), "a number", v);
        out.insert(YearMonth::fromKey(toQ(k)), x);
    }
    return out;
}

template <typename V>
Json writeMonthMap(const OrderedMap<YearMonth, V> &m)
{
    Json o = Json::object();
    // Keys are the month text, which readRealMap and fromJson turn back with YearMonth::fromKey.
    for (const auto &[ym, v] : m)
        o[toStd(ym.text())] = v;
    return o;
}

template <typename V>
V valueOr(const OrderedMap<YearMonth, V> &m, YearMonth ym, V fallback)
{
    // A month with no entry gives the fallback.
    const V *v = m.value(ym);
    return v ? *v : fallback;
}

} // namespace

Json FuncionarioFixosMensais::toJson() const
{
    Json o = Json::object();
    writeFixos(o, *this);
    return o;
}

std::optional<FuncionarioFixosMensais> FuncionarioFixosMensais::fromJson(const Json &map, QString *error)
{
    // The error text is written only when the caller passes a pointer.
    try {
        return readFixos(map);
    } catch (const ReadFailure &f) {
        if (error)
            *error = f.message;
        return std::nullopt;
    }
}

FuncionarioFixosMensais Funcionario::fixosBase() const
{
    // Copies the eleven flat base fields into one set; setFixosBase below is its exact inverse.
    FuncionarioFixosMensais f;
    f.precoBase = precoBase;
    f.subsidioRefeicaoMensal = subsidioRefeicaoMensal;
    f.temVeiculoEmpresa = temVeiculoEmpresa;
    f.custoVeiculoEmpresaMensal = custoVeiculoEmpresaMensal;
    f.combustivelMensal = combustivelMensal;
    f.portagensMensal = portagensMensal;
    f.seguroAutomovelMensal = seguroAutomovelMensal;
    f.seguroVidaMensal = seguroVidaMensal;
    f.formacaoMensal = formacaoMensal;
    f.medicinaTrabalhoMensal = medicinaTrabalhoMensal;
    f.outrosMensal = outrosMensal;
    return f;
}

void Funcionario::setFixosBase(const FuncionarioFixosMensais &f)
{
    precoBase = f.precoBase;
    subsidioRefeicaoMensal = f.subsidioRefeicaoMensal;
    temVeiculoEmpresa = f.temVeiculoEmpresa;
    custoVeiculoEmpresaMensal = f.custoVeiculoEmpresaMensal;
    combustivelMensal = f.combustivelMensal;
    portagensMensal = f.portagensMensal;
    seguroAutomovelMensal = f.seguroAutomovelMensal;
    seguroVidaMensal = f.seguroVidaMensal;
    formacaoMensal = f.formacaoMensal;
    medicinaTrabalhoMensal = f.medicinaTrabalhoMensal;
    outrosMensal = f.outrosMensal;
}

FuncionarioFixosMensais Funcionario::fixosParaMes(YearMonth ym) const
{
    // A month override replaces the whole base set, not single fields.
    const FuncionarioFixosMensais *o = fixosPorMes.value(ym);
    return o ? *o : fixosBase();
}

double Funcionario::comissao(YearMonth ym) const { return valueOr(comissoesPorMes, ym, 0.0); }
double Funcionario::premio(YearMonth ym) const { return valueOr(premiosPorMes, ym, 0.0); }
double Funcionario::faturacao(YearMonth ym) const { return valueOr(faturacaoAtribuidaPorMes, ym, 0.0); }
double Funcionario::horas(YearMonth ym) const { return valueOr(horasTrabalhadasPorMes, ym, 0.0); }
int Funcionario::projetos(YearMonth ym) const { return valueOr(projetosPorMes, ym, 0); }

// Each twelfth is one twelfth of the month's effective base pay. Example: a base of 1,200 gives
// 100 for the holiday twelfth and 100 for the Christmas twelfth.
double Funcionario::duodecimoFerias(YearMonth ym) const { return fixosParaMes(ym).precoBase / 12; }
double Funcionario::duodecimoNatal(YearMonth ym) const { return fixosParaMes(ym).precoBase / 12; }

double Funcionario::remuneracaoBrutaMensal(YearMonth ym) const
{
    const FuncionarioFixosMensais f = fixosParaMes(ym);
    // Example: base 1,200, meal allowance 100, no commission or bonus gives 1,200 + 100 + 100 +
    // 100 = 1,500.
    return f.precoBase + comissao(ym) + premio(ym) + f.subsidioRefeicaoMensal + duodecimoFerias(ym)
        + duodecimoNatal(ym);
}

double Funcionario::impostosEmpresaMensal(YearMonth ym) const
{
    // Employer charges and, below, the work insurance both scale with the whole gross, including
    // the meal allowance and both twelfths.
    return remuneracaoBrutaMensal(ym) * kTaxaEncargosEmpresa;
}

double Funcionario::seguroTrabalhoMensal(YearMonth ym) const
{
    return remuneracaoBrutaMensal(ym) * kTaxaSeguroTrabalho;
}

double Funcionario::totalFixosMensais(YearMonth ym) const
{
    const FuncionarioFixosMensais f = fixosParaMes(ym);
    // The company vehicle cost counts only when the flag is set; the other seven lines always
    // count.
    const double veiculo = f.temVeiculoEmpresa ? f.custoVeiculoEmpresaMensal : 0.0;
    return veiculo
        + (f.combustivelMensal + f.portagensMensal + f.seguroAutomovelMensal + f.seguroVidaMensal
           + f.formacaoMensal + f.medicinaTrabalhoMensal + f.outrosMensal);
}

double Funcionario::custoTotalMensal(YearMonth ym) const
{
    // Gross pay is computed three times here, and each time it uses the same month override.
    return remuneracaoBrutaMensal(ym) + impostosEmpresaMensal(ym) + seguroTrabalhoMensal(ym)
        + totalFixosMensais(ym);
}

double Funcionario::custoTotalAnualAte(YearMonth ym) const
{
    double total = 0;
    // Sums months 1 through ym.month of ym's year, each with its own override. A month of 0 or
    // less gives 0.
    for (int m = 1; m <= ym.month; ++m)
        total += custoTotalMensal({ym.year, m});
    return total;
}

double Funcionario::faturacaoAte(YearMonth ym) const
{
    double total = 0;
    for (int m = 1; m <= ym.month; ++m)
        total += faturacao({ym.year, m});
    return total;
}

int Funcionario::mesesCasaAte(YearMonth ym) const
{
    // Normalise the joining month as a calendar date would (month 0 is December before).
    const long long idxEntrada = static_cast<long long>(entradaAno) * 12 + (entradaMes - 1);
    // Month indices are built in 64 bits so extreme years cannot overflow. Example: joining
    // 2024-11 and a reference of 2025-02 give 3; the joining month itself gives 0.
    const long long idxRef = static_cast<long long>(ym.year) * 12 + (ym.month - 1);
    const long long diff = idxRef - idxEntrada;
    // Earlier reference months give 0, and the result is capped at the int maximum.
    return diff < 0 ? 0 : static_cast<int>(std::min<long long>(diff, std::numeric_limits<int>::max()));
}

void Funcionario::copiarFixosBaseParaMes(YearMonth ym)
{
    // Stores a snapshot, so later edits to the base do not change this month.
    fixosPorMes.insert(ym, fixosBase());
}

void Funcionario::limparFixosDoMes(YearMonth ym)
{
    // After removal the month falls back to the base set.
    fixosPorMes.remove(ym);
}

Json Funcionario::toJson() const
{
    Json o = Json::object();
    o["id"] = toStd(id);
    o["nome"] = toStd(nome);
    o["funcao"] = toStd(funcao);
    o["entradaAno"] = entradaAno;
    o["entradaMes"] = entradaMes;
    // The base set is written flat at the top level, where fromJson reads it back with readFixos.
    writeFixos(o, fixosBase());
    Json fixos = Json::object();
    // Overrides are nested under fixosPorMes, keyed by month text.
    for (const auto &[ym, f] : fixosPorMes)
        fixos[toStd(ym.text())] = f.toJson();
    o["fixosPorMes"] = std::move(fixos);
    o["comissoesPorMes"] = writeMonthMap(comissoesPorMes);
    o["premiosPorMes"] = writeMonthMap(premiosPorMes);
    o["faturacaoAtribuidaPorMes"] = writeMonthMap(faturacaoAtribuidaPorMes);
    o["horasTrabalhadasPorMes"] = writeMonthMap(horasTrabalhadasPorMes);
    o["projetosPorMes"] = writeMonthMap(projetosPorMes);
    return o;
}

std::optional<Funcionario> Funcionario::fromJson(const Json &map, QString *error)
{
    try {
        Funcionario f;
        f.id = jsonToText(jsonMember(map, "id"));
        f.nome = jsonToText(jsonMember(map, "nome"));
        f.funcao = jsonToText(jsonMember(map, "funcao"));
        // readIntTolerant needs an object, so any other map gives the defaults directly.
        f.entradaAno = map.is_object() ? readIntTolerant(map, "entradaAno", 2026) : 2026;
        f.entradaMes = map.is_object() ? readIntTolerant(map, "entradaMes", 1) : 1;
        f.setFixosBase(readFixos(map));

        const Json &fixos = jsonMember(map, "fixosPorMes");
        if (fixos.is_object()) {
            for (const auto &[k, v] : fixos.items()) {
                // Non-object entries are skipped silently. A bad amount inside an object aborts
                // the read.
                if (!v.is_object())
                    continue;
                try {
                    f.fixosPorMes.insert(YearMonth::fromKey(toQ(k)), readFixos(v));
                } catch (ReadFailure &e) {
                    // Prefixes the path, giving messages such as "fixosPorMes[key].precoBase: …".
                    e.message.prepend(u"fixosPorMes[%1]."_s.arg(toQ(k)));
                    throw;
                }
            }
        }
        f.comissoesPorMes = readRealMap(map, "comissoesPorMes");
        f.premiosPorMes = readRealMap(map, "premiosPorMes");
        f.faturacaoAtribuidaPorMes = readRealMap(map, "faturacaoAtribuidaPorMes");
        f.horasTrabalhadasPorMes = readRealMap(map, "horasTrabalhadasPorMes");

        const Json &proj = jsonMember(map, "projetosPorMes");
        if (proj.is_object()) {
            // Projects are read tolerantly and never fail the read: text that does not parse, and
            // null, both give 0.
            for (const auto &[k, v] : proj.items()) {
                int n = 0;
                if (v.is_number_integer()) {
                    n = static_cast<int>(v.get<long long>());
                } else if (!v.is_null()) {
                    bool ok = false;
                    n = jsonToText(v).toInt(&ok);
                    if (!ok)
                        n = 0;
                }
                f.projetosPorMes.insert(YearMonth::fromKey(toQ(k)), n);
            }
        }
        return f;
    } catch (const ReadFailure &e) {
        if (error)
            *error = e.message;
        return std::nullopt;
    }
}

} // namespace lumedra
