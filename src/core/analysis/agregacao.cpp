// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/analysis/agregacao.h"

#include <QSet>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

using T = PressupostoTipo;

namespace {

// The line list of a month when it exists; never creates anything.
const QList<PressupostoItem> *linhasNoCreate(const Cliente &c, int year, int month)
{
    // Looking the year up with value() returns null for a missing year instead of inserting one,
    // unlike the operator[] path of pressupostosMes, so a const client is enough.
    const PressupostosMeses *meses = c.pressupostosPorAnoMes.value(year);
    return meses ? meses->value(month) : nullptr;
}

// The existing line lists of months 1..12 of a year, by month, in one walk of the month map.
std::array<const QList<PressupostoItem> *, 12> linhasDoAno(const PressupostosMeses *meses)
{
    // Value-initialised, so every month with no list in the map stays null and callers skip it.
    std::array<const QList<PressupostoItem> *, 12> out{};
    if (!meses)
        return out;
    for (const auto &[m, l] : *meses) {
        // Keys outside 1..12 are left out of the array, so a month-13 list never shows up here;
        // callers that take n beyond 12 read those months another way.
        if (m >= 1 && m <= 12)
            out[static_cast<size_t>(m - 1)] = &l;
    }
    return out;
}

} // namespace

QList<const Funcionario *> allFuncionariosRefs(const Cliente &cliente)
{
    // The total record count sizes the output and picks the de-duplication path. With total ≤ 64
    // the output can never exceed 64 entries, which keeps the fixed hash array below in bounds.
    qsizetype total = 0;
    for (const auto &[year, lista] : cliente.pessoalPorAno)
        total += lista.size();
    QList<const Funcionario *> out;
    out.reserve(total);
    // A client has a few dozen staff records: a linear scan over the ids' hashes beats a hash
    // set. Large lists use a set so the cost stays linear.
    constexpr qsizetype kLimiteLinear = 64;
    if (total > kLimiteLinear) {
        // The set holds views of ids inside the client's own lists, so they stay valid for the
        // whole walk.
        QSet<QStringView> seen;
        seen.reserve(total);
        for (const auto &[year, lista] : cliente.pessoalPorAno) {
            for (const Funcionario &f : lista) {
                // The first record of an id wins, and years are visited in map order, so an
                // earlier year's record shadows later ones with the same id.
                if (!seen.contains(f.id)) {
                    seen.insert(f.id);
                    out.append(&f);
                }
            }
        }
        return out;
    }
    // Left uninitialised; only slots below out.size() are ever read, and each is written before
    // out grows past it.
    std::array<size_t, kLimiteLinear> hashes;
    for (const auto &[year, lista] : cliente.pessoalPorAno) {
        for (const Funcionario &f : lista) {
            const size_t h = qHash(f.id);
            bool repetido = false;
            for (qsizetype i = 0; i < out.size() && !repetido; ++i)
                repetido = hashes[static_cast<size_t>(i)] == h && out[i]->id == f.id;
            if (repetido)
                continue;
            // out.size() is below total, which is at most kLimiteLinear here, so this index is in
            // range.
            hashes[static_cast<size_t>(out.size())] = h;
            out.append(&f);
        }
    }
    return out;
}

QList<Funcionario> allFuncionarios(const Cliente &cliente)
{
    QList<Funcionario> out;
    const QList<const Funcionario *> refs = allFuncionariosRefs(cliente);
    out.reserve(refs.size());
    for (const Funcionario *f : refs)
        out.append(*f);
    return out;
}

bool entrouAte(const Funcionario &f, YearMonth ym)
{
    // For example, joining 2023-11 counts for 2024-03 because the year is earlier; joining 2024-05
    // does not count for 2024-03 because May is after March.
    return f.entradaAno < ym.year || (f.entradaAno == ym.year && f.entradaMes <= ym.month);
}

double pessoalMensal(const Cliente &cliente, YearMonth ym)
{
    double total = 0;
    // The de-duplicated member list is rebuilt on every call, so calling this once per month
    // repeats that work each time.
    for (const Funcionario *f : allFuncionariosRefs(cliente)) {
        if (entrouAte(*f, ym))
            total += f->custoTotalMensal(ym);
    }
    return total;
}

std::array<double, 12> pessoalMensalAno(const Cliente &cliente, int year)
{
    // Each month adds the members in the order pessoalMensal does; only the costing of a
    // member's year is done in one go.
    std::array<double, 12> mensal{};
    for (const Funcionario *f : allFuncionariosRefs(cliente)) {
        // A member who has not joined even by December adds nothing to any month of the year, so
        // their yearly costing is skipped.
        if (!entrouAte(*f, {year, 12}))
            continue;
        const std::array<double, 12> custos = f->custosTotaisDoAno(year);
        for (int m = 1; m <= 12; ++m) {
            // Each month gets its own join test. A member who joined in May of this year adds only
            // May to December; earlier months keep nothing from them.
            if (entrouAte(*f, {year, m}))
                mensal[static_cast<size_t>(m - 1)] += custos[static_cast<size_t>(m - 1)];
        }
    }
    return mensal;
}

double pessoalYTD(const Cliente &cliente, int year, int n)
{
    if (n < 1)
        return 0;
    const std::array<double, 12> mensal = pessoalMensalAno(cliente, year);
    double total = 0;
    // Months 1..min(n, 12) come from the one-pass yearly array.
    for (int m = 1; m <= std::min(n, 12); ++m)
        total += mensal[static_cast<size_t>(m - 1)];
    // Month numbers past 12 are passed as they are to pessoalMensal. For example, n = 14 takes the
    // twelve array months plus separate calls for months 13 and 14.
    for (int m = 13; m <= n; ++m)
        total += pessoalMensal(cliente, {year, m});
    return total;
}

QList<PressupostoItem> &pressupostosMes(Cliente &cliente, int year, int month)
{
    // operator[] on both maps inserts the missing year and month as empty entries, which is why
    // the client is taken non-const.
    return cliente.pressupostosPorAnoMes[year][month];
}

QList<PressupostoItem> pressupostosYTD(Cliente &cliente, int year, int n)
{
    QList<PressupostoItem> out;
    // Each month is fetched through pressupostosMes, so every month 1..n missing from the map is
    // inserted empty along the way.
    for (int m = 1; m <= n; ++m)
        out.append(pressupostosMes(cliente, year, m));
    return out;
}

SomasTipo somasYTD(Cliente &cliente, int year, int n)
{
    SomasTipo s;
    // Returning before the year lookup means n < 1 creates no year entry.
    if (n < 1)
        return s;
    PressupostosMeses &meses = cliente.pressupostosPorAnoMes[year];
    for (int m = 1; m <= n; ++m)
        s.adicionar(meses[m]);
    return s;
}

double sumTipo(const QList<PressupostoItem> &lines, PressupostoTipo tipo)
{
    return sumTipoLocal(lines, tipo);
}

double cashAtEnd(Cliente &cliente, int year, int n)
{
    if (n < 1)
        return 0;
    const SomasTipo s = somasYTD(cliente, year, n);
    // With receipts 1000, payments 400, ativo 100, financing in 500, financing out 50 and staff
    // 300, the cash is 1000 − 400 − 100 + 500 − 50 − 300 = 650.
    return caixaDeSomas(s, pessoalYTD(cliente, year, n));
}

double caixaDeSomas(const SomasTipo &s, double pessoalYtd)
{
    return s.recebimentos() - s.pagamentos() - s[T::ativo] + s[T::financiamentoEntrada]
        - s[T::financiamentoSaida] - pessoalYtd;
}

// ---- Derived quantities -------------------------------------------------------------------

double SomasTipo::receita() const { return (*this)[T::receita] + (*this)[T::outroProveito]; }
double SomasTipo::cmvmc() const { return (*this)[T::mercadorias]; }
double SomasTipo::recebimentos() const
{
    return (*this)[T::recebimentoClientes] + (*this)[T::recebimentoOutros];
}
double SomasTipo::pagamentos() const
{
    return (*this)[T::pagamentoFornecedores] + (*this)[T::pagamentoOutros];
}
// Clamped at zero: revenue 800 against receipts 1000 gives 0, not −200.
double SomasTipo::contasReceber() const { return std::max(0.0, receita() - recebimentos()); }
double SomasTipo::contasPagar() const
{
    // Only supplier payments offset supplier debt; pagamentoOutros is not subtracted here.
    return std::max(0.0, (*this)[T::dividaFornecedores] - (*this)[T::pagamentoFornecedores]);
}
double SomasTipo::emprestimos() const
{
    return std::max(0.0, (*this)[T::financiamentoEntrada] - (*this)[T::financiamentoSaida]);
}
double SomasTipo::custosOperacionais(double pessoal) const
{
    return cmvmc() + (*this)[T::fse] + (*this)[T::outroGasto] + pessoal;
}
double SomasTipo::ebitda(double pessoal) const { return receita() - custosOperacionais(pessoal); }
double SomasTipo::resultadoLiquido(double pessoal) const
{
    return ebitda(pessoal) - (*this)[T::depreciacao];
}
// The gross margin takes pctDaReceita's rule, so zero revenue gives 0 instead of a division by
// zero.
double SomasTipo::margemBrutaPct() const { return pctDaReceita(receita() - cmvmc(), receita()); }
double SomasTipo::fluxoCaixaOperacional(double pessoal) const
{
    return recebimentos() - pagamentos() - pessoal;
}

SomasTipo somasTipo(const QList<PressupostoItem> &lines)
{
    SomasTipo s;
    s.adicionar(lines);
    return s;
}

double pctDaReceita(double part, double revenue)
{
    // The test is exact, so a tiny nonzero revenue still divides and can yield very large
    // percentages.
    return revenue == 0 ? 0.0 : part / revenue * 100;
}

std::optional<double> diasRecebimento(double contasReceber, double receitaYtd, int n)
{
    if (n < 1)
        return std::nullopt;
    const double media = receitaYtd / n;
    // Written as !(media > 0) so that a NaN average is rejected together with zero and negative
    // averages.
    if (!(media > 0))
        return std::nullopt;
    // For example, AR 3000 with revenue YTD 18000 over n = 6 gives a monthly mean of 3000 and 3000
    // / 3000 × 30 = 30 days.
    return contasReceber / media * 30;
}

std::optional<double> liquidezCorrente(double caixa, double contasReceber, double ativosFinanceiros,
                                       double contasPagar)
{
    // The negated test rejects NaN as well as zero and negative payables.
    if (!(contasPagar > 0))
        return std::nullopt;
    return (caixa + contasReceber + ativosFinanceiros) / contasPagar;
}

std::optional<double> runwayMeses(double caixa, double burnMensal)
{
    if (!(burnMensal < 0))
        return std::nullopt;
    // Burn is a negative monthly flow: cash 12000 with burn −3000 gives 12000 / 3000 = 4 months.
    return caixa / -burnMensal;
}

double variacaoPct(double atual, double anterior)
{
    // For example, now 150 and prev −100 give (150 + 100) / −100 × 100 = −250.
    if (anterior != 0)
        return (atual - anterior) / anterior * 100;
    return atual != 0 ? 100.0 : 0.0;
}

// ---- Diagnosis variants -------------------------------------------------------------------

double pessoalMesCalc(const Cliente &cliente, int year, int month)
{
    double total = 0;
    // Only that year's own list is read, so a member listed in several years counts only through
    // this year's record.
    if (const QList<Funcionario> *lista = cliente.pessoalPorAno.value(year)) {
        for (const Funcionario &f : *lista)
            total += f.custoTotalMensal({year, month});
    }
    return total;
}

std::array<double, 12> pessoalMesCalcAno(const Cliente &cliente, int year)
{
    std::array<double, 12> out{};
    if (const QList<Funcionario> *lista = cliente.pessoalPorAno.value(year)) {
        for (const Funcionario &f : *lista) {
            const std::array<double, 12> custos = f.custosTotaisDoAno(year);
            // All twelve months are added with no joining test, matching pessoalMesCalc month by
            // month.
            for (size_t i = 0; i < 12; ++i)
                out[i] += custos[i];
        }
    }
    return out;
}

double receitasMes(const QList<PressupostoItem> &lines)
{
    // The list is scanned once per kind, two scans in all.
    return sumTipo(lines, T::receita) + sumTipo(lines, T::outroProveito);
}

double recebimentosMes(const QList<PressupostoItem> &lines)
{
    return sumTipo(lines, T::recebimentoClientes) + sumTipo(lines, T::recebimentoOutros);
}

double pagamentosMes(const QList<PressupostoItem> &lines)
{
    return sumTipo(lines, T::pagamentoFornecedores) + sumTipo(lines, T::pagamentoOutros);
}

double cashflowOperacionalYTD(Cliente &cliente, int year, int n)
{
    // No n < 1 guard is needed: somasYTD then returns zero sums and pessoalYTD returns 0, so the
    // result is 0.
    const SomasTipo s = somasYTD(cliente, year, n);
    return s.recebimentos() - s.pagamentos() - pessoalYTD(cliente, year, n);
}

// ---- Digital report variants --------------------------------------------------------------

QList<PressupostoItem> pressupostosMesNoCreate(const Cliente &cliente, int year, int month)
{
    if (const PressupostosMeses *meses = cliente.pressupostosPorAnoMes.value(year)) {
        if (const QList<PressupostoItem> *lines = meses->value(month))
            return *lines;
    }
    return {};
}

QList<PressupostoItem> pressupostosYTDNoCreate(const Cliente &cliente, int year, int n)
{
    QList<PressupostoItem> out;
    const PressupostosMeses *meses = cliente.pressupostosPorAnoMes.value(year);
    if (!meses)
        return out;
    // Missing months are skipped. Months above 12 are still looked up and added if the map happens
    // to hold them.
    for (int m = 1; m <= n; ++m) {
        if (const QList<PressupostoItem> *lines = meses->value(m))
            out.append(*lines);
    }
    return out;
}

int headcountAteMes(const Cliente &cliente, int year, int month)
{
    // Ids are collected in a set, so a person listed in several years counts once.
    QSet<QString> ids;
    for (const auto &[y, lista] : cliente.pessoalPorAno) {
        // Lists of later years are ignored; within the remaining lists the join test against
        // (year, month) decides.
        if (y > year)
            continue;
        for (const Funcionario &f : lista) {
            if (entrouAte(f, {year, month}))
                ids.insert(f.id);
        }
    }
    return static_cast<int>(ids.size());
}

double headcountMedioYtd(const Cliente &cliente, int year, int n)
{
    if (n < 1)
        return 0;
    double total = 0;
    for (int m = 1; m <= n; ++m)
        total += headcountAteMes(cliente, year, m);
    // For example, headcounts 2, 3 and 4 over n = 3 give 9 / 3 = 3.0.
    return total / n;
}

int ultimoMesComDados(const Cliente &cliente, int year, const QDateTime &now)
{
    const PressupostosMeses *meses = cliente.pressupostosPorAnoMes.value(year);
    const QList<Funcionario> *staff = cliente.pessoalPorAno.value(year);
    const bool temPessoal = staff && !staff->isEmpty();
    for (int m = 12; m >= 1; --m) {
        const QList<PressupostoItem> *lines = meses ? meses->value(m) : nullptr;
        // A nonempty staff list makes the very first iteration return, so any year with staff
        // reports month 12 whatever its lines hold.
        if ((lines && !lines->isEmpty()) || temPessoal)
            return m;
    }
    // Reached only when the year has no staff and no nonempty month list.
    return std::clamp(now.date().month(), 1, 12);
}

// ---- Overview variants --------------------------------------------------------------------

int numFteAno(const Cliente &cliente, int year)
{
    const QList<Funcionario> *lista = cliente.pessoalPorAno.value(year);
    return lista ? static_cast<int>(lista->size()) : 0;
}

int projetosYtd(const Cliente &cliente, int year, int n)
{
    int total = 0;
    if (const QList<Funcionario> *lista = cliente.pessoalPorAno.value(year)) {
        for (const Funcionario &f : *lista) {
            // Every member is asked once per month 1..n.
            for (int m = 1; m <= n; ++m)
                total += f.projetos({year, m});
        }
    }
    return total;
}

// ---- Dashboard aggregates -----------------------------------------------------------------

QList<const Cliente *> clientesSelecionados(const QList<Cliente> &clientes, const QString &filtro)
{
    QList<const Cliente *> out;
    // The sentinel is compared as a view; any other value is treated as a single client id.
    const bool todos = filtro == QStringView(kTodosClientes);
    for (const Cliente &c : clientes) {
        // With an id filter, every client carrying that id is kept, not only the first.
        if (todos || c.id == filtro)
            out.append(&c);
    }
    return out;
}

AggMes &AggMes::operator+=(const AggMes &o)
{
    caixa += o.caixa;
    cmvmc += o.cmvmc;
    depreciacao += o.depreciacao;
    fse += o.fse;
    outrosGastos += o.outrosGastos;
    outrosProveitos += o.outrosProveitos;
    pessoal += o.pessoal;
    receita += o.receita;
    return *this;
}

double AggMes::ebitda() const
{
    // receita holds only the revenue kind, so other income is added back here.
    return receita + outrosProveitos - (cmvmc + fse + outrosGastos + pessoal);
}

double AggMes::lucro() const
{
    return ebitda() - depreciacao;
}

AggMes aggDeSomas(const SomasTipo &s, double pessoal)
{
    AggMes a;
    a.receita = s[T::receita];
    a.outrosProveitos = s[T::outroProveito];
    a.cmvmc = s[T::mercadorias];
    a.fse = s[T::fse];
    a.depreciacao = s[T::depreciacao];
    a.outrosGastos = s[T::outroGasto];
    a.pessoal = pessoal;
    // Supplier invoices count as an inflow and financial assets as an outflow here: this is the
    // dashboard's own net flow, not the cash of the statements.
    a.caixa = s[T::recebimentoClientes] + s[T::recebimentoOutros] + s[T::financiamentoEntrada]
        + s[T::dividaFornecedores]
        - (s[T::pagamentoFornecedores] + s[T::pagamentoOutros] + s[T::financiamentoSaida] + s[T::ativo]
           + s[T::ativoFinanceiro]);
    // The eight fields cover sums of kind totals plus the staff cost given by the caller; kinds
    // not named here do not appear in the record.
    return a;
}

QList<PressupostoItem> itensMes(const QList<const Cliente *> &sel, int year, int month)
{
    QList<PressupostoItem> out;
    for (const Cliente *c : sel)
        out.append(pressupostosMesNoCreate(*c, year, month));
    return out;
}

QList<Funcionario> pessoalSelecionado(const QList<const Cliente *> &sel, int year)
{
    QList<Funcionario> out;
    for (const Cliente *c : sel) {
        if (const QList<Funcionario> *lista = c->pessoalPorAno.value(year))
            out.append(*lista);
    }
    return out;
}

// The dashboard aggregates below add exactly what itensMes and pessoalSelecionado would list,
// in the same order, without building those lists: the kind sums run line by line through the
// clients in list order, staff cost member by member, so every result equals the definition to
// the last bit.

AggMes aggMes(const QList<const Cliente *> &sel, int year, int month)
{
    // The line sums of all selected clients come first and staff cost second, each in client
    // order, matching itensMes and pessoalSelecionado.
    SomasTipo s;
    double pessoal = 0;
    for (const Cliente *c : sel) {
        // linhasNoCreate keeps the clients unchanged even when the month is missing.
        if (const QList<PressupostoItem> *l = linhasNoCreate(*c, year, month))
            s.adicionar(*l);
    }
    for (const Cliente *c : sel) {
        if (const QList<Funcionario> *lista = c->pessoalPorAno.value(year)) {
            for (const Funcionario &f : *lista)
                pessoal += f.custoTotalMensal({year, month});
        }
    }
    return aggDeSomas(s, pessoal);
}

AggMes aggYtd(const QList<const Cliente *> &sel, int year, int n)
{
    AggMes total;
    if (n < 1)
        return total;
    // The twelve months are accumulated side by side in one walk, then added month by month.
    const int ate = std::min(n, 12);
    std::array<SomasTipo, 12> linhas{};
    std::array<double, 12> pessoal{};
    for (const Cliente *c : sel) {
        // One walk of each client's month map replaces twelve separate lookups.
        const auto doAno = linhasDoAno(c->pressupostosPorAnoMes.value(year));
        for (int m = 1; m <= ate; ++m) {
            if (const QList<PressupostoItem> *l = doAno[static_cast<size_t>(m - 1)])
                linhas[static_cast<size_t>(m - 1)].adicionar(*l);
        }
        if (const QList<Funcionario> *lista = c->pessoalPorAno.value(year)) {
            for (const Funcionario &f : *lista) {
                // Each member's twelve costs are computed once and spread over the months up to
                // ate.
                const std::array<double, 12> custos = f.custosTotaisDoAno(year);
                for (int m = 1; m <= ate; ++m)
                    pessoal[static_cast<size_t>(m - 1)] += custos[static_cast<size_t>(m - 1)];
            }
        }
    }
    // Monthly records are added to the total in month order, so the result matches summing aggMes
    // month after month.
    for (int m = 1; m <= ate; ++m)
        total += aggDeSomas(linhas[static_cast<size_t>(m - 1)], pessoal[static_cast<size_t>(m - 1)]);
    // Months 13..n fall back to aggMes, which looks those months up and costs them individually.
    for (int m = 13; m <= n; ++m)
        total += aggMes(sel, year, m);
    return total;
}

QList<PressupostoItem> itensAteDoCliente(const Cliente &cliente, int year, int n)
{
    return pressupostosYTDNoCreate(cliente, year, n);
}

namespace {

// One client's year to date from its month lists and its members' monthly costs (index 0 is
// January): lines month after month, staff cost per month then summed over the months.
AggMes ytdCliente(const std::array<const QList<PressupostoItem> *, 12> &linhas,
                  const std::array<double, 12> &pessoalMensal, int ate)
{
    SomasTipo s;
    double pessoal = 0;
    for (int m = 1; m <= ate; ++m) {
        if (const QList<PressupostoItem> *l = linhas[static_cast<size_t>(m - 1)])
            s.adicionar(*l);
        // Staff cost is added month by month, the same order as a sum of monthly totals.
        pessoal += pessoalMensal[static_cast<size_t>(m - 1)];
    }
    return aggDeSomas(s, pessoal);
}

} // namespace

AggMes aggYtdCliente(const Cliente &cliente, int year, int n)
{
    if (n > 12) {
        // Not calendar months; kept to the literal definition.
        SomasTipo s;
        // The lines of months 1..n are concatenated in month order and then summed, so the
        // additions happen in that order.
        s.adicionar(itensAteDoCliente(cliente, year, n));
        double pessoal = 0;
        if (const QList<Funcionario> *lista = cliente.pessoalPorAno.value(year)) {
            for (int m = 1; m <= n; ++m) {
                // Each month is subtotalled before it is added, keeping the per-month grouping of
                // the staff sum.
                double mes = 0;
                for (const Funcionario &f : *lista)
                    mes += f.custoTotalMensal({year, m});
                pessoal += mes;
            }
        }
        return aggDeSomas(s, pessoal);
    }
    // Negative n becomes 0, which makes ytdCliente return an all-zero record.
    return ytdCliente(linhasDoAno(cliente.pressupostosPorAnoMes.value(year)),
                      pessoalMesCalcAno(cliente, year), std::max(n, 0));
}

AggAno aggAno(const QList<Cliente> &clientes, const QString &filtro, int year, int n)
{
    // Each member's twelve costs and each month's lines are read once and feed both the
    // selected clients' month records and the client's own year to date.
    const bool todos = filtro == QStringView(kTodosClientes);
    std::array<SomasTipo, 12> linhas{};
    std::array<double, 12> pessoal{};
    AggAno out;
    out.ytdPorCliente.reserve(clientes.size());
    for (const Cliente &c : clientes) {
        // Selection only decides whether this client feeds the month records; its year to date is
        // always produced.
        const bool sel = todos || c.id == filtro;
        const auto doAno = linhasDoAno(c.pressupostosPorAnoMes.value(year));
        // Reset for each client, so one client's staff totals never leak into the next.
        std::array<double, 12> pessoalCliente{};
        if (const QList<Funcionario> *lista = c.pessoalPorAno.value(year)) {
            for (const Funcionario &f : *lista) {
                const std::array<double, 12> custos = f.custosTotaisDoAno(year);
                for (size_t i = 0; i < 12; ++i) {
                    // Member by member into both sums: adding the client's subtotal instead
                    // would round differently from aggMes.
                    if (sel)
                        pessoal[i] += custos[i];
                    pessoalCliente[i] += custos[i];
                }
            }
        }
        // Past twelve months the client's year to date is recomputed by aggYtdCliente, while the
        // month records still take all twelve months of lines.
        if (n > 12) {
            out.ytdPorCliente.append(aggYtdCliente(c, year, n));
            if (sel) {
                for (size_t i = 0; i < 12; ++i) {
                    if (doAno[i])
                        linhas[i].adicionar(*doAno[i]);
                }
            }
            continue;
        }
        // Each line goes to its month's record (when selected) and, up to month n, to the
        // client's year to date, in one read of the list; each sum still sees its lines in order.
        SomasTipo ytd;
        double pessoalYtd = 0;
        for (size_t i = 0; i < 12; ++i) {
            // Index i is month i + 1, so it is in the year to date when month ≤ n; n ≤ 0 leaves
            // every month out.
            const bool noYtd = static_cast<int>(i) < n;
            if (noYtd)
                pessoalYtd += pessoalCliente[i];
            const QList<PressupostoItem> *l = doAno[i];
            if (!l)
                continue;
            // A month that feeds both sums is read once, and each line is added to both in list
            // order.
            if (sel && noYtd) {
                for (const PressupostoItem &it : *l) {
                    linhas[i].v[static_cast<size_t>(it.tipo)] += it.valor;
                    ytd.v[static_cast<size_t>(it.tipo)] += it.valor;
                }
            } else if (sel) {
                // A selected month after n still goes into its month record.
                linhas[i].adicionar(*l);
            } else if (noYtd) {
                ytd.adicionar(*l);
            }
        }
        // Appended for every client, selected or not, so positions match the order of clientes.
        out.ytdPorCliente.append(aggDeSomas(ytd, pessoalYtd));
    }
    for (size_t i = 0; i < 12; ++i)
        out.meses[i] = aggDeSomas(linhas[i], pessoal[i]);
    return out;
}

QList<int> anosDisponiveis(const QList<Cliente> &clientes)
{
    QList<int> anos;
    auto add = [&](int y) {
        // The linear contains check keeps each year once, in order of first appearance, until the
        // sort below.
        if (!anos.contains(y))
            anos.append(y);
    };
    for (const Cliente &c : clientes) {
        for (int y : c.anos)
            add(y);
        for (const auto &[y, lista] : c.pessoalPorAno)
            add(y);
    }
    // Sorting after de-duplication gives ascending distinct years.
    std::sort(anos.begin(), anos.end());
    return anos;
}

} // namespace lumedra
