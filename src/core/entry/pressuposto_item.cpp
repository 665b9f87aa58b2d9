// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/entry/pressuposto_item.h"

#include "core/common/iso8601.h"
#include "core/common/json_fields.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

struct TipoInfo
{
    PressupostoTipo tipo;
    const char16_t *name;
    const char16_t *pt;
    const char16_t *en;
};

// U+2011 (non-breaking hyphen) in "Matérias‑primas" is intended.
constexpr TipoInfo kTipos[kNumPressupostoTipos] = {
    {PressupostoTipo::receita, u"receita", u"Receita (faturação)", u"Revenue (invoiced)"},
    {PressupostoTipo::mercadorias, u"mercadorias", u"Mercadorias / Matérias\u2011primas (custo)",
     u"Merchandise / Raw materials (expense)"},
    {PressupostoTipo::fse, u"fse", u"FSE (serviços externos)", u"External services"},
    {PressupostoTipo::depreciacao, u"depreciacao", u"Depreciação / Amortização (custo)",
     u"Depreciation (expense)"},
    {PressupostoTipo::outroProveito, u"outroProveito", u"Outro proveito", u"Other income"},
    {PressupostoTipo::outroGasto, u"outroGasto", u"Outro gasto", u"Other expense"},
    {PressupostoTipo::ativo, u"ativo", u"Aquisição de ativo (CAPEX)", u"Asset purchase (CAPEX)"},
    {PressupostoTipo::ativoFinanceiro, u"ativoFinanceiro", u"Ativo financeiro (Carteira)",
     u"Financial assets (Portfolio)"},
    {PressupostoTipo::recebimentoClientes, u"recebimentoClientes", u"Recebimento de clientes (caixa +)",
     u"Customer receipts (cash +)"},
    {PressupostoTipo::recebimentoOutros, u"recebimentoOutros", u"Outros recebimentos (caixa +)",
     u"Other receipts (cash +)"},
    {PressupostoTipo::pagamentoFornecedores, u"pagamentoFornecedores",
     u"Pagamento a fornecedores (caixa -)", u"Supplier payments (cash -)"},
    {PressupostoTipo::pagamentoOutros, u"pagamentoOutros", u"Outros pagamentos (caixa -)",
     u"Other payments (cash -)"},
    {PressupostoTipo::dividaFornecedores, u"dividaFornecedores", u"Dívida a fornecedores (passivo +)",
     u"Supplier debt (liability +)"},
    {PressupostoTipo::financiamentoEntrada, u"financiamentoEntrada",
     u"Financiamento (entrada de caixa +)", u"Financing inflow (cash +)"},
    {PressupostoTipo::financiamentoSaida, u"financiamentoSaida", u"Financiamento (saída de caixa -)",
     u"Financing outflow (cash -)"},
};

// Looks up a kind's row by the enum's integer value, so the rows of kTipos must stay in
// declaration order. For example, fse has value 2 and reads kTipos[2], whose tipo is fse. The
// precondition is that t is one of the fifteen declared kinds.
const TipoInfo &info(PressupostoTipo t)
{
    return kTipos[static_cast<int>(t)];
}

} // namespace

// Built once, on the first call, from the tipo column of the table. The function-local static
// lives for the rest of the program, so the returned reference stays valid.
const std::array<PressupostoTipo, kNumPressupostoTipos> &allPressupostoTipos()
{
    static const std::array<PressupostoTipo, kNumPressupostoTipos> all = [] {
        std::array<PressupostoTipo, kNumPressupostoTipos> a{};
        for (int i = 0; i < kNumPressupostoTipos; ++i)
            a[static_cast<size_t>(i)] = kTipos[i].tipo;
        return a;
    }();
    return all;
}

// This stored name is what itemToJson writes and what tipoFromName reads back.
QString tipoName(PressupostoTipo tipo)
{
    return QString::fromUtf16(info(tipo).name);
}

// Scans all fifteen rows for an exact, case-sensitive match, so "Receita" finds nothing.
// itemFromJson then falls back to fse.
std::optional<PressupostoTipo> tipoFromName(QStringView name)
{
    for (const TipoInfo &t : kTipos) {
        if (name == QStringView(t.name))
            return t.tipo;
    }
    return std::nullopt;
}

// Any language other than pt gets the English label.
QString tipoLabel(PressupostoTipo tipo, AppLang lang)
{
    return QString::fromUtf16(lang == AppLang::pt ? info(tipo).pt : info(tipo).en);
}

const std::array<PressSection, 6> &allPressSections()
{
    static const std::array<PressSection, 6> all = {PressSection::resultados, PressSection::caixaOperacional,
                                                     PressSection::investimento, PressSection::financiamento,
                                                     PressSection::passivos, PressSection::outros};
    return all;
}

// The switch covers every PressSection enumerator, so the trailing empty return only runs for a
// value outside the enum.
QString sectionTitle(PressSection section, AppLang lang)
{
    switch (section) {
    case PressSection::resultados:
        return _t(lang, u"Resultados (DR)"_s, u"Performance (P&L)"_s);
    case PressSection::caixaOperacional:
        return _t(lang, u"Caixa operacional (Fluxo de Caixa)"_s, u"Operating cash (Cash Flow)"_s);
    case PressSection::investimento:
        return _t(lang, u"Investimento (Ativos)"_s, u"Investments (Assets)"_s);
    case PressSection::financiamento:
        return _t(lang, u"Financiamento"_s, u"Financing"_s);
    case PressSection::passivos:
        return _t(lang, u"Passivos / Dívidas"_s, u"Liabilities / Debt"_s);
    case PressSection::outros:
        return _t(lang, u"Outros"_s, u"Other"_s);
    }
    return {};
}

// Each kind except ativoFinanceiro is listed in exactly one section. pressupostosVista relies on
// this when it moves each kind's lines out once.
QList<PressupostoTipo> typesForSection(PressSection section)
{
    using T = PressupostoTipo;
    switch (section) {
    case PressSection::resultados:
        return {T::receita, T::mercadorias, T::fse, T::depreciacao};
    case PressSection::caixaOperacional:
        return {T::recebimentoClientes, T::recebimentoOutros, T::pagamentoFornecedores, T::pagamentoOutros};
    case PressSection::investimento:
        return {T::ativo};
    case PressSection::financiamento:
        return {T::financiamentoEntrada, T::financiamentoSaida};
    case PressSection::passivos:
        return {T::dividaFornecedores};
    case PressSection::outros:
        return {T::outroProveito, T::outroGasto};
    }
    return {};
}

// The reserved id is the only thing that marks the wallet line. eliminarLinha and linhasParaCopiar
// both test it, and so does aplicarLinhaCarteira.
bool PressupostoItem::isAutoCarteira() const
{
    return id == QStringView(kAutoCarteiraId);
}

// Adds valor with no sign by kind, so income and expense add alike. For example, receita 100 and
// fse 40 give 140.
double sum(const QList<PressupostoItem> &lines)
{
    double total = 0;
    for (const PressupostoItem &i : lines)
        total += i.valor;
    return total;
}

// Same as sum, but only lines whose tipo equals tipo count. A list with no such line gives 0.
double sumTipoLocal(const QList<PressupostoItem> &lines, PressupostoTipo tipo)
{
    double total = 0;
    for (const PressupostoItem &i : lines) {
        if (i.tipo == tipo)
            total += i.valor;
    }
    return total;
}

void sortByCriadoEm(QList<PressupostoItem> &lines)
{
    // Two local times compare by their date and time as written: QDateTime's own comparison
    // converts each through the time-zone rules, which a month of a thousand lines feels.
    const auto before = [](const PressupostoItem &a, const PressupostoItem &b) {
        const QDateTime &x = a.criadoEm;
        const QDateTime &y = b.criadoEm;
        // Takes the fast date-then-time path only when both times are local. Any other pair of
        // specs falls back to QDateTime's own ordering.
        if (x.timeSpec() == Qt::LocalTime && y.timeSpec() == Qt::LocalTime)
            return x.date() != y.date() ? x.date() < y.date() : x.time() < y.time();
        return x < y;
    };
    // An already-ordered list is left untouched, which skips the sort on most calls. The stable
    // sort keeps lines with equal creation times in their current order.
    if (!std::is_sorted(lines.cbegin(), lines.cend(), before))
        std::stable_sort(lines.begin(), lines.end(), before);
}

// The month comes from the caller because the item does not hold it. criadoEm is written as ISO
// text, which itemFromJson reads back through parseIsoDateTime.
Json itemToJson(const PressupostoItem &item, int mes)
{
    Json o = Json::object();
    o["mes"] = mes;
    o["id"] = toStd(item.id);
    o["tipo"] = toStd(tipoName(item.tipo));
    o["descricao"] = toStd(item.descricao);
    o["valor"] = static_cast<double>(item.valor);
    o["criadoEm"] = toStd(toIsoString(item.criadoEm));
    return o;
}

// The seed is now in milliseconds times 1000, so a clock reading of 1700000000000 ms starts the
// sequence at 1700000000000000. The taken set is moved in rather than copied.
LineIdSequence::LineIdSequence(const QDateTime &now, QSet<QString> taken)
    : m_next(now.toMSecsSinceEpoch() * 1000)
    , m_taken(std::move(taken))
{
}

// Post-increments past every taken id and records the id it returns, so one sequence never hands
// out the same id twice. For example, with seed 5000 and "5000" taken, it returns "5001" and then
// "5002".
QString LineIdSequence::next()
{
    QString id = QString::number(m_next++);
    while (m_taken.contains(id))
        id = QString::number(m_next++);
    m_taken.insert(id);
    return id;
}

PressupostoItem itemFromJson(const Json &map, const QDateTime &now, LineIdSequence *ids)
{
    // The Key values index kNames, so both must list the same keys in the same order, with kKeys
    // as the count.
    enum Key : std::size_t { kId, kTipo, kDescricao, kValor, kCriadoEm, kKeys };
    static constexpr JsonFields<kKeys>::Names kNames = {"id", "tipo", "descricao", "valor", "criadoEm"};
    const JsonFields<kKeys> m(map, kNames);
    PressupostoItem item;
    // A missing or unknown tipo name gives fse.
    item.tipo = tipoFromName(jsonToText(m[kTipo])).value_or(PressupostoTipo::fse);
    const Json &criado = m[kCriadoEm];
    std::optional<QDateTime> when;
    // Both a null member and a text that does not parse leave when empty, so value_or then falls
    // back to now.
    if (!criado.is_null())
        when = parseIsoDateTime(jsonToText(criado));
    item.criadoEm = when.value_or(now);
    const Json &valor = m[kValor];
    // A JSON number is taken as is, sign included. A text is trimmed and its decimal comma read as
    // a point, so "12,5" gives 12.5 and "abc" gives 0. Null leaves the default 0.
    if (valor.is_number()) {
        item.valor = valor.get<double>();
    } else if (!valor.is_null()) {
        bool ok = false;
        const double d = jsonToText(valor).trimmed().replace(u',', u'.').toDouble(&ok);
        item.valor = ok ? d : 0.0;
    }
    item.id = jsonToText(m[kId]);
    // Without a sequence, the id is now in microseconds, which is the first value a sequence
    // seeded with now would return.
    if (item.id.isEmpty())
        item.id = ids ? ids->next() : QString::number(now.toMSecsSinceEpoch() * 1000);
    item.descricao = jsonToText(m[kDescricao]);
    return item;
}

// A number outside the int range, or NaN or infinity, gives 0. Otherwise it is truncated toward
// zero, so 3.9 gives 3 and -0.5 gives 0. A text is parsed with toInt, so "  7 " gives 7 but "3.5"
// fails and gives 1.
int mesFromJson(const Json &mes)
{
    if (mes.is_number()) {
        const double d = mes.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<int>::max())
            return 0; // outside any month: the load drops it
        return static_cast<int>(std::trunc(d));
    }
    if (mes.is_null())
        return 1;
    bool ok = false;
    const int m = jsonToText(mes).trimmed().toInt(&ok);
    return ok ? m : 1;
}

// The id is always the reserved one and the kind is always ativoFinanceiro. A negative valor is
// clamped, so -50 gives 0.
PressupostoItem makeAutoCarteiraItem(double valor, const QDateTime &now, AppLang lang)
{
    PressupostoItem item;
    item.id = QString::fromUtf16(kAutoCarteiraId);
    item.tipo = PressupostoTipo::ativoFinanceiro;
    item.descricao = _t(lang, u"Carteira digital (valor atual)"_s, u"Digital portfolio (current value)"_s);
    item.valor = valor < 0 ? 0.0 : valor;
    item.criadoEm = now;
    return item;
}

} // namespace lumedra
