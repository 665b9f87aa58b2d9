// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "analysis/agregacao.h"

#include <QSet>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

using T = PressupostoTipo;

// Merges staff across every year, keeping only the first record met for each id. Whichever year's
// list the loop reaches first decides which copy of a person is kept.
QList<Funcionario> _allFuncionarios(const Cliente &cliente)
{
    QList<Funcionario> out;
    QSet<QString> seen;
    for (const auto &[year, lista] : cliente.pessoalPorAno) {
        for (const Funcionario &f : lista) {
            if (seen.contains(f.id))
                continue;
            seen.insert(f.id);
            out.append(f);
        }
    }
    return out;
}

// True when the entry month is at or before ym. An entry of 2025/3 counts for 2025/3 and 2026/1
// but not for 2025/2. No leaving date is checked.
bool _entrouAte(const Funcionario &f, YearMonth ym)
{
    return f.entradaAno < ym.year || (f.entradaAno == ym.year && f.entradaMes <= ym.month);
}

// Uses the merged list from all years, not only ym.year's list, so someone listed only in an
// earlier year still counts once they have entered.
double _pessoalMensal(const Cliente &cliente, YearMonth ym)
{
    double total = 0;
    for (const Funcionario &f : _allFuncionarios(cliente)) {
        if (_entrouAte(f, ym))
            total += f.custoTotalMensal(ym);
    }
    return total;
}

// Sums months 1 to n. An n below 1 gives 0.
double _pessoalYTD(const Cliente &cliente, int year, int n)
{
    double total = 0;
    for (int m = 1; m <= n; ++m)
        total += _pessoalMensal(cliente, {year, m});
    return total;
}

// operator[] inserts empty year and month entries when they are missing, which is why cliente is
// non-const. The NoCreate variants below read without inserting.
QList<PressupostoItem> &_pressupostosMes(Cliente &cliente, int year, int month)
{
    return cliente.pressupostosPorAnoMes[year][month];
}

QList<PressupostoItem> _pressupostosYTD(Cliente &cliente, int year, int n)
{
    QList<PressupostoItem> out;
    for (int m = 1; m <= n; ++m)
        out.append(_pressupostosMes(cliente, year, m));
    return out;
}

double _sumTipo(const QList<PressupostoItem> &lines, PressupostoTipo tipo)
{
    return sumTipoLocal(lines, tipo);
}

// Cash at the end of month n: receipts, minus payments, minus fixed assets, plus financing in,
// minus financing out, minus staff cost. Every term is summed from January, and no balance is
// carried in from an earlier year.
double _cashAtEnd(Cliente &cliente, int year, int n)
{
    if (n < 1)
        return 0;
    const SomasTipo s = somasTipo(_pressupostosYTD(cliente, year, n));
    return s.recebimentos() - s.pagamentos() - s[T::ativo] + s[T::financiamentoEntrada]
        - s[T::financiamentoSaida] - _pessoalYTD(cliente, year, n);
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
// Clamped at zero: revenue 1000 with receipts 1200 gives 0, not -200.
double SomasTipo::contasReceber() const { return std::max(0.0, receita() - recebimentos()); }
double SomasTipo::contasPagar() const
{
    return std::max(0.0, (*this)[T::dividaFornecedores] - (*this)[T::pagamentoFornecedores]);
}
double SomasTipo::emprestimos() const
{
    return std::max(0.0, (*this)[T::financiamentoEntrada] - (*this)[T::financiamentoSaida]);
}
// Staff cost comes in as an argument because SomasTipo holds only budget lines.
double SomasTipo::custosOperacionais(double pessoal) const
{
    return cmvmc() + (*this)[T::fse] + (*this)[T::outroGasto] + pessoal;
}
double SomasTipo::ebitda(double pessoal) const { return receita() - custosOperacionais(pessoal); }
double SomasTipo::resultadoLiquido(double pessoal) const
{
    return ebitda(pessoal) - (*this)[T::depreciacao];
}
double SomasTipo::margemBrutaPct() const { return pctDaReceita(receita() - cmvmc(), receita()); }
double SomasTipo::fluxoCaixaOperacional(double pessoal) const
{
    return recebimentos() - pagamentos() - pessoal;
}

// Each line's value is added into the slot given by its tipo's integer value.
SomasTipo somasTipo(const QList<PressupostoItem> &lines)
{
    SomasTipo s;
    for (const PressupostoItem &i : lines)
        s.v[static_cast<size_t>(i.tipo)] += i.valor;
    return s;
}

// Zero revenue gives 0 instead of a division by zero. A part of 250 against revenue of 1000 gives
// 25.
double pctDaReceita(double part, double revenue)
{
    return revenue == 0 ? 0.0 : part / revenue * 100;
}

// Receivables divided by average monthly revenue, times 30. Receivables 3000 with YTD revenue
// 12000 over n = 4 gives an average of 3000 and so 30 days. The negated test also rejects NaN.
std::optional<double> diasRecebimento(double contasReceber, double receitaYtd, int n)
{
    if (n < 1)
        return std::nullopt;
    const double media = receitaYtd / n;
    if (!(media > 0))
        return std::nullopt;
    return contasReceber / media * 30;
}

// Returns no value unless payables are positive. For example, (10 + 5 + 5) / 10 gives 2.
std::optional<double> liquidezCorrente(double caixa, double contasReceber, double ativosFinanceiros,
                                       double contasPagar)
{
    if (!(contasPagar > 0))
        return std::nullopt;
    return (caixa + contasReceber + ativosFinanceiros) / contasPagar;
}

// Only a negative monthly flow counts as burn. Cash 6000 with a burn of -2000 gives 3 months.
std::optional<double> runwayMeses(double caixa, double burnMensal)
{
    if (!(burnMensal < 0))
        return std::nullopt;
    return caixa / -burnMensal;
}

// When the previous value is zero, any nonzero current value reports 100 and a zero reports 0.
double variacaoPct(double atual, double anterior)
{
    if (anterior != 0)
        return (atual - anterior) / anterior * 100;
    return atual != 0 ? 100.0 : 0.0;
}

// ---- Diagnosis variants -------------------------------------------------------------------

double _pessoalMesCalc(const Cliente &cliente, int year, int month)
{
    // Unlike _pessoalMensal, this reads only the given year's list and applies no entry-date
    // filter.
    double total = 0;
    if (const QList<Funcionario> *lista = cliente.pessoalPorAno.value(year)) {
        for (const Funcionario &f : *lista)
            total += f.custoTotalMensal({year, month});
    }
    return total;
}

double _receitasMes(const QList<PressupostoItem> &lines)
{
    return _sumTipo(lines, T::receita) + _sumTipo(lines, T::outroProveito);
}

double _recebimentosMes(const QList<PressupostoItem> &lines)
{
    return _sumTipo(lines, T::recebimentoClientes) + _sumTipo(lines, T::recebimentoOutros);
}

double _pagamentosMes(const QList<PressupostoItem> &lines)
{
    return _sumTipo(lines, T::pagamentoFornecedores) + _sumTipo(lines, T::pagamentoOutros);
}

// Receipts minus payments minus staff cost. Fixed assets and financing are left out, unlike
// _cashAtEnd.
double _cashflowOperacionalYTD(Cliente &cliente, int year, int n)
{
    const QList<PressupostoItem> lines = _pressupostosYTD(cliente, year, n);
    return _recebimentosMes(lines) - _pagamentosMes(lines) - _pessoalYTD(cliente, year, n);
}

// ---- Digital report variants --------------------------------------------------------------

QList<PressupostoItem> _pressupostosMesNoCreate(const Cliente &cliente, int year, int month)
{
    // Pointer lookups through value() return an empty list for a missing year or month without
    // inserting anything.
    if (const PressupostosMeses *meses = cliente.pressupostosPorAnoMes.value(year)) {
        if (const QList<PressupostoItem> *lines = meses->value(month))
            return *lines;
    }
    return {};
}

QList<PressupostoItem> _pressupostosYTDNoCreate(const Cliente &cliente, int year, int n)
{
    QList<PressupostoItem> out;
    const PressupostosMeses *meses = cliente.pressupostosPorAnoMes.value(year);
    if (!meses)
        return out;
    for (int m = 1; m <= n; ++m) {
        if (const QList<PressupostoItem> *lines = meses->value(m))
            out.append(*lines);
    }
    return out;
}

// Counts distinct ids, taken from the lists of years up to `year`, whose entry is at or before the
// month. Lists for later years are skipped.
int _headcountAteMes(const Cliente &cliente, int year, int month)
{
    QSet<QString> ids;
    for (const auto &[y, lista] : cliente.pessoalPorAno) {
        if (y > year)
            continue;
        for (const Funcionario &f : lista) {
            if (_entrouAte(f, {year, month}))
                ids.insert(f.id);
        }
    }
    return static_cast<int>(ids.size());
}

// The average of the month-end headcounts for months 1 to n. Headcounts 2, 2 and 3 give about
// 2.33.
double _headcountMedioYtd(const Cliente &cliente, int year, int n)
{
    if (n < 1)
        return 0;
    double total = 0;
    for (int m = 1; m <= n; ++m)
        total += _headcountAteMes(cliente, year, m);
    return total / n;
}

// Returns 12 whenever the year has any staff. Otherwise it returns the latest month with non-empty
// lines, falling back to the current calendar month when there are none.
int _ultimoMesComDados(const Cliente &cliente, int year, const QDateTime &now)
{
    const PressupostosMeses *meses = cliente.pressupostosPorAnoMes.value(year);
    const QList<Funcionario> *staff = cliente.pessoalPorAno.value(year);
    const bool temPessoal = staff && !staff->isEmpty();
    for (int m = 12; m >= 1; --m) {
        const QList<PressupostoItem> *lines = meses ? meses->value(m) : nullptr;
        if ((lines && !lines->isEmpty()) || temPessoal)
            return m;
    }
    return std::clamp(now.date().month(), 1, 12);
}

// ---- Overview variants --------------------------------------------------------------------

int _numFteAno(const Cliente &cliente, int year)
{
    const QList<Funcionario> *lista = cliente.pessoalPorAno.value(year);
    return lista ? static_cast<int>(lista->size()) : 0;
}

// Adds f.projetos for every month from 1 to n, for each person in that year's list.
int _projetosYtd(const Cliente &cliente, int year, int n)
{
    int total = 0;
    if (const QList<Funcionario> *lista = cliente.pessoalPorAno.value(year)) {
        for (const Funcionario &f : *lista) {
            for (int m = 1; m <= n; ++m)
                total += f.projetos({year, m});
        }
    }
    return total;
}

// ---- Dashboard aggregates -----------------------------------------------------------------

QList<const Cliente *> _clientesSelecionados(const QList<Cliente> &clientes, const QString &filtro)
{
    QList<const Cliente *> out;
    // The kTodosClientes value selects every client. Any other filter matches by id, so an unknown
    // id gives an empty selection. The pointers refer into clientes and are only valid while that
    // list is left unchanged.
    const bool todos = filtro == QStringView(kTodosClientes);
    for (const Cliente &c : clientes) {
        if (todos || c.id == filtro)
            out.append(&c);
    }
    return out;
}

// Adds field by field, caixa included, so _aggYtd can sum months.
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

// The same formula as SomasTipo::ebitda with staff cost passed in.
double AggMes::ebitda() const
{
    return receita + outrosProveitos - (cmvmc + fse + outrosGastos + pessoal);
}

double AggMes::lucro() const
{
    return ebitda() - depreciacao;
}

namespace {

// Copies each summed tipo into its field. Receipt, payment, debt, financing and asset tipos feed
// only caixa.
AggMes aggLinhas(const QList<PressupostoItem> &lines)
{
    const SomasTipo s = somasTipo(lines);
    AggMes a;
    a.receita = s[T::receita];
    a.outrosProveitos = s[T::outroProveito];
    a.cmvmc = s[T::mercadorias];
    a.fse = s[T::fse];
    a.depreciacao = s[T::depreciacao];
    a.outrosGastos = s[T::outroGasto];
    // Supplier invoices count as an inflow and financial assets as an outflow here: this is the
    // dashboard's own net flow, not the cash of the statements.
    a.caixa = s[T::recebimentoClientes] + s[T::recebimentoOutros] + s[T::financiamentoEntrada]
        + s[T::dividaFornecedores]
        - (s[T::pagamentoFornecedores] + s[T::pagamentoOutros] + s[T::financiamentoSaida] + s[T::ativo]
           + s[T::ativoFinanceiro]);
    return a;
}

double custoLista(const QList<Funcionario> &lista, YearMonth ym)
{
    double total = 0;
    for (const Funcionario &f : lista)
        total += f.custoTotalMensal(ym);
    return total;
}

} // namespace

QList<PressupostoItem> _itensMes(const QList<const Cliente *> &sel, int year, int month)
{
    QList<PressupostoItem> out;
    for (const Cliente *c : sel)
        out.append(_pressupostosMesNoCreate(*c, year, month));
    return out;
}

// Concatenates the year's lists of every selected client with no de-duplication.
QList<Funcionario> _pessoalSelecionado(const QList<const Cliente *> &sel, int year)
{
    QList<Funcionario> out;
    for (const Cliente *c : sel) {
        if (const QList<Funcionario> *lista = c->pessoalPorAno.value(year))
            out.append(*lista);
    }
    return out;
}

AggMes _aggMes(const QList<const Cliente *> &sel, int year, int month)
{
    AggMes a = aggLinhas(_itensMes(sel, year, month));
    // Every person in the year's list is counted regardless of entry month, unlike _pessoalMensal.
    a.pessoal = custoLista(_pessoalSelecionado(sel, year), {year, month});
    return a;
}

// Summed one month at a time, so each month's staff cost is priced with its own YearMonth.
AggMes _aggYtd(const QList<const Cliente *> &sel, int year, int n)
{
    AggMes total;
    for (int m = 1; m <= n; ++m)
        total += _aggMes(sel, year, m);
    return total;
}

QList<PressupostoItem> _itensAteDoCliente(const Cliente &cliente, int year, int n)
{
    return _pressupostosYTDNoCreate(cliente, year, n);
}

// The single-client form: lines for months 1 to n are gathered once, then staff cost is added
// month by month.
AggMes _aggYtdCliente(const Cliente &cliente, int year, int n)
{
    AggMes a = aggLinhas(_itensAteDoCliente(cliente, year, n));
    if (const QList<Funcionario> *lista = cliente.pessoalPorAno.value(year)) {
        for (int m = 1; m <= n; ++m)
            a.pessoal += custoLista(*lista, {year, m});
    }
    return a;
}

// Years come from both anos and pessoalPorAno. Duplicates are dropped and the result is sorted
// ascending.
QList<int> _anosDisponiveis(const QList<Cliente> &clientes)
{
    QList<int> anos;
    auto add = [&](int y) {
        if (!anos.contains(y))
            anos.append(y);
    };
    for (const Cliente &c : clientes) {
        for (int y : c.anos)
            add(y);
        for (const auto &[y, lista] : c.pessoalPorAno)
            add(y);
    }
    std::sort(anos.begin(), anos.end());
    return anos;
}

} // namespace lumedra
