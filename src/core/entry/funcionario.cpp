// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/entry/funcionario.h"

#include "core/common/json_fields.h"

#include <QDate>

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Internal signal of a failed read; turned into the optional + message at the public edge.
struct ReadFailure
{
    // The whole text handed back through the public fromJson's @p error, with any fixosPorMes[…]
    // prefix already added.
    QString message;
};

// The library's own name for the value's JSON type; it fills the "got …" part of a failure
// message.
QString jsonTypeName(const Json &v)
{
    return QString::fromLatin1(v.type_name());
}

// Throws rather than returns, so a bad field deep inside a lambda or a map loop abandons the whole
// read at once; each public fromJson catches ReadFailure and turns it into nullopt plus the
// message, e.g. "precoBase: expected a number, got string".
[[noreturn]] void fail(const QString &key, const char *expected, const Json &v)
{
    throw ReadFailure{u"%1: expected %2, got %3"_s.arg(key, QString::fromLatin1(expected), jsonTypeName(v))};
}

// The eleven fixed components, in the stored order; readFixos reads them in this order too,
// so the first wrong one is the one named.
constexpr JsonFields<11>::Names kFixosNames = {
    "precoBase", "subsidioRefeicaoMensal", "temVeiculoEmpresa", "custoVeiculoEmpresaMensal",
    "combustivelMensal", "portagensMensal", "seguroAutomovelMensal", "seguroVidaMensal",
    "formacaoMensal", "medicinaTrabalhoMensal", "outrosMensal"};

// Indexes into kFuncionarioNames: kId..kEntradaMes are 0..4, the eleven fixed fields take 5..15,
// so kFixosPorMes is 16 and kProjetos 21, leaving kFuncionarioKeys at 22, the exact count of names
// below.
enum FuncionarioKey : std::size_t {
    kId, kNome, kFuncao, kEntradaAno, kEntradaMes, kFirstFixo,
    kFixosPorMes = kFirstFixo + kFixosNames.size(), kComissoes, kPremios, kFaturacao, kHoras, kProjetos,
    kFuncionarioKeys
};
// The employee's flat key list; its order must follow FuncionarioKey, because fromJson looks every
// key up by those indexes.
constexpr JsonFields<kFuncionarioKeys>::Names kFuncionarioNames = {
    "id", "nome", "funcao", "entradaAno", "entradaMes",
    "precoBase", "subsidioRefeicaoMensal", "temVeiculoEmpresa", "custoVeiculoEmpresaMensal",
    "combustivelMensal", "portagensMensal", "seguroAutomovelMensal", "seguroVidaMensal",
    "formacaoMensal", "medicinaTrabalhoMensal", "outrosMensal",
    "fixosPorMes", "comissoesPorMes", "premiosPorMes", "faturacaoAtribuidaPorMes",
    "horasTrabalhadasPorMes", "projetosPorMes"};
// Checks at compile time that the eleven names embedded from kFirstFixo on equal kFixosNames one
// by one, so reading an employee's base fields and reading a month's override use the same keys;
// editing one list without the other stops the build.
static_assert([] {
    for (std::size_t i = 0; i < kFixosNames.size(); ++i) {
        if (kFuncionarioNames[kFirstFixo + i] != kFixosNames[i])
            return false;
    }
    return true;
}());

QString latin1(std::string_view key)
{
    // The explicit length matters because a string_view need not end in a null.
    return QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
}

// Null gives 0, any JSON number (integer or real) is read as a double, and every other type throws
// with the key named.
double readAmount(const Json &v, std::string_view key)
{
    if (v.is_null())
        return 0;
    if (!v.is_number())
        fail(latin1(key), "a number", v);
    return v.get<double>();
}

// Same rule as readAmount for the one boolean component: null gives false, anything not a boolean
// throws.
bool readBool(const Json &v, std::string_view key)
{
    if (v.is_null())
        return false;
    if (!v.is_boolean())
        fail(latin1(key), "a boolean", v);
    return v.get<bool>();
}

// Integer as it is; absent or null gives the default; anything else through its text form.
int readIntTolerant(const Json &v, int fallback)
{
    if (v.is_null())
        return fallback;
    // An integer that does not fit in int gives the fallback instead of being truncated, e.g.
    // 3000000000 returns @p fallback.
    if (v.is_number_integer()) {
        const auto x = v.get<long long>();
        if (x >= std::numeric_limits<int>::min() && x <= std::numeric_limits<int>::max())
            return static_cast<int>(x);
        return fallback;
    }
    // Other types go through their text form: a string "7" gives 7, while text that is not an
    // integer gives the fallback.
    bool ok = false;
    const int parsed = jsonToText(v).toInt(&ok);
    return ok ? parsed : fallback;
}

/// @p member(i) is the stored value of kFixosNames[i].
template <typename Member>
FuncionarioFixosMensais readFixos(const Member &member)
{
    // Takes an accessor so the same body reads a standalone override object and the employee's
    // flat object (shifted by kFirstFixo); fields are read in index order, so the first wrong one
    // is the one reported.
    FuncionarioFixosMensais f;
    const auto amount = [&](std::size_t i) { return readAmount(member(i), kFixosNames[i]); };
    f.precoBase = amount(0);
    f.subsidioRefeicaoMensal = amount(1);
    // Index 2 is the only boolean of the eleven, hence readBool instead of amount.
    f.temVeiculoEmpresa = readBool(member(2), kFixosNames[2]);
    f.custoVeiculoEmpresaMensal = amount(3);
    f.combustivelMensal = amount(4);
    f.portagensMensal = amount(5);
    f.seguroAutomovelMensal = amount(6);
    f.seguroVidaMensal = amount(7);
    f.formacaoMensal = amount(8);
    f.medicinaTrabalhoMensal = amount(9);
    f.outrosMensal = amount(10);
    return f;
}

// The overload for one month's override: a JsonFields over just the eleven names.
FuncionarioFixosMensais readFixos(const Json &m)
{
    const JsonFields<kFixosNames.size()> fields(m, kFixosNames);
    return readFixos([&](std::size_t i) -> const Json & { return fields[i]; });
}

// Writes into an existing object, so Funcionario::toJson can put the base fields flat beside its
// other keys while FuncionarioFixosMensais::toJson gives them an object of their own.
void writeFixos(Json &o, const FuncionarioFixosMensais &f)
{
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

// A value that is not an object (absent, array, number) gives an empty map without failing; a null
// entry is kept as 0, and an entry of another type throws as "key[monthKey]: expected a number,
// got …".
OrderedMap<YearMonth, double> readRealMap(const Json &obj, std::string_view key)
{
    OrderedMap<YearMonth, double> out;
    if (!obj.is_object())
        return out;
    for (const auto &[k, v] : obj.get_ref<const Json::object_t &>()) {
        double x = 0;
        if (v.is_number())
            x = v.get<double>();
        else if (!v.is_null())
            fail(u"%1[%2]"_s.arg(latin1(key), toQ(k)), "a number", v);
        out.insert(YearMonth::fromKey(std::string_view(k)), x);
    }
    return out;
}

template <typename V>
Json writeMonthMap(const OrderedMap<YearMonth, V> &m)
{
    // An empty map still writes {}, so the key is always present in the stored object.
    Json o = Json::object();
    for (const auto &[ym, v] : m)
        o[toStd(ym.text())] = v;
    return o;
}

template <typename V>
V valueOr(const OrderedMap<YearMonth, V> &m, YearMonth ym, V fallback)
{
    // A null pointer means the month has no entry.
    const V *v = m.value(ym);
    return v ? *v : fallback;
}

// The entries of a per-month map that fall in months 1..12 of @p ano, by month.
template <typename V>
std::array<const V *, 12> entradasDoAno(const OrderedMap<YearMonth, V> &m, int ano)
{
    // Keeps a pointer per month into @p m, so the result is only valid while @p m is unchanged;
    // when several entries land on the same month the first in map order wins, and months outside
    // 1..12 are ignored.
    std::array<const V *, 12> out{};
    for (const auto &[ym, v] : m) {
        if (ym.year == ano && ym.month >= 1 && ym.month <= 12) {
            const V *&slot = out[static_cast<size_t>(ym.month - 1)];
            if (!slot)
                slot = &v;
        }
    }
    return out;
}

// The one place of the cost formula. @p x is the month's override or the employee itself (both
// carry the eleven fixed fields under the same names), so the base needs no copy. The terms are
// added in the documented order; every per-month and per-year form goes through here, so they
// agree to the last bit.
template <typename Fixos>
FuncionarioCustoMes custoDe(const Fixos &x, double comissao, double premio)
{
    // Example with base 1200, meal 150, no commission or bonus: each twelfth is 100, gross 1550,
    // charges 1550 × 0.2375 = 368.125, insurance 15.5, and with no fixed costs the total is
    // 1933.625.
    FuncionarioCustoMes c;
    const double duodecimo = x.precoBase / 12; // holiday and Christmas twelfths alike
    c.remuneracaoBruta = x.precoBase + comissao + premio + x.subsidioRefeicaoMensal + duodecimo + duodecimo;
    c.impostosEmpresa = c.remuneracaoBruta * kTaxaEncargosEmpresa;
    c.seguroTrabalho = c.remuneracaoBruta * kTaxaSeguroTrabalho;
    // The vehicle amount is dropped whenever the flag is false, even if it is non-zero.
    const double veiculo = x.temVeiculoEmpresa ? x.custoVeiculoEmpresaMensal : 0.0;
    c.totalFixos = veiculo
        + (x.combustivelMensal + x.portagensMensal + x.seguroAutomovelMensal + x.seguroVidaMensal
           + x.formacaoMensal + x.medicinaTrabalhoMensal + x.outrosMensal);
    c.total = c.remuneracaoBruta + c.impostosEmpresa + c.seguroTrabalho + c.totalFixos;
    return c;
}

} // namespace

Json FuncionarioFixosMensais::toJson() const
{
    Json o = Json::object();
    writeFixos(o, *this);
    return o;
}

// @p error is written only on failure and may be null; on success it is left untouched.
std::optional<FuncionarioFixosMensais> FuncionarioFixosMensais::fromJson(const Json &map, QString *error)
{
    try {
        return readFixos(map);
    } catch (const ReadFailure &f) {
        if (error)
            *error = f.message;
        return std::nullopt;
    }
}

// Field-for-field mirror of setFixosBase; a new component must be added here, there, to both name
// lists, readFixos, writeFixos and custoDe.
FuncionarioFixosMensais Funcionario::fixosBase() const
{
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

// Returns a copy; an override replaces all eleven fields at once, with no per-field merge onto the
// base.
FuncionarioFixosMensais Funcionario::fixosParaMes(YearMonth ym) const
{
    const FuncionarioFixosMensais *o = fixosPorMes.value(ym);
    return o ? *o : fixosBase();
}

double Funcionario::comissao(YearMonth ym) const { return valueOr(comissoesPorMes, ym, 0.0); }
double Funcionario::premio(YearMonth ym) const { return valueOr(premiosPorMes, ym, 0.0); }
double Funcionario::faturacao(YearMonth ym) const { return valueOr(faturacaoAtribuidaPorMes, ym, 0.0); }
double Funcionario::horas(YearMonth ym) const { return valueOr(horasTrabalhadasPorMes, ym, 0.0); }
int Funcionario::projetos(YearMonth ym) const { return valueOr(projetosPorMes, ym, 0); }

// Both twelfths use the month's override when there is one, the same base custoDe divides.
double Funcionario::duodecimoFerias(YearMonth ym) const { return fixosParaMes(ym).precoBase / 12; }
double Funcionario::duodecimoNatal(YearMonth ym) const { return fixosParaMes(ym).precoBase / 12; }

FuncionarioCustoMes Funcionario::custoMes(YearMonth ym) const
{
    // Reads the override through its pointer instead of fixosParaMes, avoiding a copy; custoDe
    // accepts the employee itself because its fields share the override's names.
    const FuncionarioFixosMensais *o = fixosPorMes.value(ym);
    const double c = comissao(ym);
    const double p = premio(ym);
    return o ? custoDe(*o, c, p) : custoDe(*this, c, p);
}

std::array<double, 12> Funcionario::custosTotaisDoAno(int ano) const
{
    // A month with no entry in any of the three maps costs exactly the base month, computed
    // once: same inputs, same result. Most employees have no per-month entries at all.
    const double custoBase = custoDe(*this, 0.0, 0.0).total;
    std::array<double, 12> out;
    out.fill(custoBase);
    // Only these three maps enter the cost; revenue, hours and projects never change it, so
    // without them every month is the base cost.
    if (fixosPorMes.isEmpty() && comissoesPorMes.isEmpty() && premiosPorMes.isEmpty())
        return out;
    const auto fixos = entradasDoAno(fixosPorMes, ano);
    const auto comissoes = entradasDoAno(comissoesPorMes, ano);
    const auto premios = entradasDoAno(premiosPorMes, ano);
    // A month with only a commission uses the base fields plus it: 200 in a month of the example
    // above makes the gross 1750.
    for (size_t i = 0; i < 12; ++i) {
        if (!fixos[i] && !comissoes[i] && !premios[i])
            continue;
        const double c = comissoes[i] ? *comissoes[i] : 0.0;
        const double p = premios[i] ? *premios[i] : 0.0;
        out[i] = (fixos[i] ? custoDe(*fixos[i], c, p) : custoDe(*this, c, p)).total;
    }
    return out;
}

std::array<double, 12> Funcionario::faturacaoDoAno(int ano) const
{
    // Zero-initialised: months with no attributed revenue stay 0, there being no base value to
    // fall back to.
    std::array<double, 12> out{};
    if (faturacaoAtribuidaPorMes.isEmpty())
        return out;
    const auto fat = entradasDoAno(faturacaoAtribuidaPorMes, ano);
    for (size_t i = 0; i < 12; ++i)
        out[i] = fat[i] ? *fat[i] : 0.0;
    return out;
}

double Funcionario::remuneracaoBrutaMensal(YearMonth ym) const { return custoMes(ym).remuneracaoBruta; }
double Funcionario::impostosEmpresaMensal(YearMonth ym) const { return custoMes(ym).impostosEmpresa; }
double Funcionario::seguroTrabalhoMensal(YearMonth ym) const { return custoMes(ym).seguroTrabalho; }
double Funcionario::totalFixosMensais(YearMonth ym) const { return custoMes(ym).totalFixos; }
double Funcionario::custoTotalMensal(YearMonth ym) const { return custoMes(ym).total; }

double Funcionario::custoTotalAnualAte(YearMonth ym) const
{
    double total = 0;
    // Clamping to 12 keeps the array index in range; a month of 0 or less sums nothing from the
    // yearly array.
    const int ate = std::min(ym.month, 12);
    if (ate >= 1) {
        const auto custos = custosTotaisDoAno(ym.year);
        for (int m = 1; m <= ate; ++m)
            total += custos[static_cast<size_t>(m - 1)];
    }
    for (int m = 13; m <= ym.month; ++m) // not a calendar month, but the sum has always run that far
        total += custoTotalMensal({ym.year, m});
    return total;
}

double Funcionario::faturacaoAte(YearMonth ym) const
{
    double total = 0;
    // Same split as custoTotalAnualAte: months 1..12 from one walk of the map, anything beyond
    // month-by-month.
    const int ate = std::min(ym.month, 12);
    if (ate >= 1) {
        const auto fat = faturacaoDoAno(ym.year);
        for (int m = 1; m <= ate; ++m)
            total += fat[static_cast<size_t>(m - 1)];
    }
    for (int m = 13; m <= ym.month; ++m)
        total += faturacao({ym.year, m});
    return total;
}

int Funcionario::mesesCasaAte(YearMonth ym) const
{
    // Normalise the joining month as a calendar date would (month 0 is December before).
    const long long idxEntrada = static_cast<long long>(entradaAno) * 12 + (entradaMes - 1);
    const long long idxRef = static_cast<long long>(ym.year) * 12 + (ym.month - 1);
    // Example: joined in month 3, asked for month 5 of the same year gives 2; the joining month
    // itself gives 0.
    const long long diff = idxRef - idxEntrada;
    return diff < 0 ? 0 : static_cast<int>(std::min<long long>(diff, std::numeric_limits<int>::max()));
}

void Funcionario::copiarFixosBaseParaMes(YearMonth ym)
{
    // The override is a snapshot: later changes to the base fields do not reach this month.
    fixosPorMes.insert(ym, fixosBase());
}

void Funcionario::limparFixosDoMes(YearMonth ym)
{
    fixosPorMes.remove(ym);
}

// Base fixed fields go flat at the top level, while each override is nested under fixosPorMes as
// its own object with the same eleven names.
Json Funcionario::toJson() const
{
    Json o = Json::object();
    o["id"] = toStd(id);
    o["nome"] = toStd(nome);
    o["funcao"] = toStd(funcao);
    o["entradaAno"] = entradaAno;
    o["entradaMes"] = entradaMes;
    writeFixos(o, fixosBase());
    Json fixos = Json::object();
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
        // Looks all 22 keys up once; every read below goes by index.
        const JsonFields<kFuncionarioKeys> m(map, kFuncionarioNames);
        Funcionario f;
        f.id = jsonToText(m[kId]);
        f.nome = jsonToText(m[kNome]);
        f.funcao = jsonToText(m[kFuncao]);
        // Year and month are read tolerantly, falling back to the struct's own defaults rather
        // than failing.
        f.entradaAno = readIntTolerant(m[kEntradaAno], 2026);
        f.entradaMes = readIntTolerant(m[kEntradaMes], 1);
        f.setFixosBase(readFixos([&](std::size_t i) -> const Json & { return m[kFirstFixo + i]; }));

        const Json &fixos = m[kFixosPorMes];
        if (fixos.is_object()) {
            for (const auto &[k, v] : fixos.get_ref<const Json::object_t &>()) {
                // An override entry that is not an object is skipped silently instead of failing
                // the read.
                if (!v.is_object())
                    continue;
                try {
                    f.fixosPorMes.insert(YearMonth::fromKey(std::string_view(k)), readFixos(v));
                } catch (ReadFailure &e) {
                    e.message.prepend(u"fixosPorMes[%1]."_s.arg(toQ(k)));
                    throw;
                }
            }
        }
        f.comissoesPorMes = readRealMap(m[kComissoes], kFuncionarioNames[kComissoes]);
        f.premiosPorMes = readRealMap(m[kPremios], kFuncionarioNames[kPremios]);
        f.faturacaoAtribuidaPorMes = readRealMap(m[kFaturacao], kFuncionarioNames[kFaturacao]);
        f.horasTrabalhadasPorMes = readRealMap(m[kHoras], kFuncionarioNames[kHoras]);

        // Unlike the real-valued maps, a wrong type here gives 0 instead of failing the read; an
        // integer is taken as is, anything else through its text form.
        const Json &proj = m[kProjetos];
        if (proj.is_object()) {
            for (const auto &[k, v] : proj.get_ref<const Json::object_t &>()) {
                int n = 0;
                if (v.is_number_integer()) {
                    n = static_cast<int>(v.get<long long>());
                } else if (!v.is_null()) {
                    bool ok = false;
                    n = jsonToText(v).toInt(&ok);
                    if (!ok)
                        n = 0;
                }
                f.projetosPorMes.insert(YearMonth::fromKey(std::string_view(k)), n);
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
