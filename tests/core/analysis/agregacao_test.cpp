// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/analysis/agregacao.h"

#include "test_data.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace lumedra::testdata;
using namespace Qt::Literals::StringLiterals;
using T = PressupostoTipo;

namespace {

// One employee with base 1000 costs this much every month.
const double kCusto1000 = staff(u"x"_s, 2000, 1, 1000).custoTotalMensal({2026, 1});

} // namespace

// Staff from all years are merged by id, and the record met first (2025 before 2026) is kept. A
// staffer counts from the joining month on, with no end.
TEST(Agregacao, StaffOfAllYearsWithJoiningMonthAndFirstRecordPerId)
{
    Cliente c;
    c.pessoalPorAno[2025].append(staff(u"a"_s, 2025, 3, 1000));   // only listed in 2025
    c.pessoalPorAno[2026].append(staff(u"a"_s, 2025, 3, 5000));   // same id: the 2025 record wins
    c.pessoalPorAno[2026].append(staff(u"b"_s, 2026, 6, 1000));   // joins in June 2026

    EXPECT_EQ(allFuncionarios(c).size(), 2);
    struct Case
    {
        YearMonth ym;
        double expected;
    };
    const Case cases[] = {
        {{2025, 2}, 0},               // before anyone joined
        {{2025, 3}, kCusto1000},      // the joining month counts
        {{2026, 5}, kCusto1000},      // b not yet
        {{2026, 6}, 2 * kCusto1000},  // b joins
        {{2027, 1}, 2 * kCusto1000},  // no leaving date
    };
    for (const Case &k : cases)
        EXPECT_NEAR(pessoalMensal(c, k.ym), k.expected, 1e-9) << k.ym.text().toStdString();
    // Months 1 to 5 of 2026 count only a and June counts a and b, so five costs plus two give
    // seven.
    EXPECT_NEAR(pessoalYTD(c, 2026, 6), 7 * kCusto1000, 1e-9);
    EXPECT_EQ(pessoalYTD(c, 2026, 0), 0.0);

    // The diagnosis variant takes the year's own list as it is.
    EXPECT_NEAR(pessoalMesCalc(c, 2026, 1), staff(u"a"_s, 0, 0, 5000).custoTotalMensal({2026, 1}) + kCusto1000,
                1e-9);
    // This variant skips the joining test: January 2026 already counts b, who joins in June, and a
    // at the 2026 base of 5000. A year with no list gives 0.
    EXPECT_EQ(pessoalMesCalc(c, 2030, 1), 0.0);
}

// The NoCreate forms leave the client's map untouched, while the shared forms insert the year and
// its months 1 to n as empty lists.
TEST(Agregacao, MonthListsAreCreatedOnlyByTheSharedForms)
{
    Cliente c;
    EXPECT_TRUE(pressupostosYTDNoCreate(c, 2025, 3).isEmpty());
    EXPECT_TRUE(pressupostosMesNoCreate(c, 2025, 3).isEmpty());
    EXPECT_TRUE(c.pressupostosPorAnoMes.isEmpty());

    EXPECT_TRUE(pressupostosYTD(c, 2025, 3).isEmpty());
    ASSERT_TRUE(c.pressupostosPorAnoMes.value(2025));
    EXPECT_EQ(c.pressupostosPorAnoMes.value(2025)->keysAs<QList<int>>(), (QList<int>{1, 2, 3}));

    // The month list is the client's own.
    pressupostosMes(c, 2025, 2).append({u"l"_s, T::receita, {}, 10, kNow});
    EXPECT_EQ(c.pressupostosPorAnoMes.value(2025)->value(2)->size(), 1);
    QList<PressupostoItem> &fev = pressupostosMes(c, 2025, 2);
    // The test expects the reference taken from the map to stay valid after a new month is
    // inserted.
    pressupostosMes(c, 2025, 11); // creating another month keeps the reference valid
    EXPECT_EQ(fev.size(), 1);
}

// Cash is receipts minus payments and fixed assets, plus financing in minus financing out, minus
// staff, over months 1 to n of the year only.
TEST(Agregacao, CashAtEnd)
{
    Cliente c;
    c.pessoalPorAno[2026].append(staff(u"a"_s, 2026, 1, 1000));
    line(c, 2026, 1, T::recebimentoClientes, 5000);
    line(c, 2026, 1, T::recebimentoOutros, 100);
    line(c, 2026, 1, T::pagamentoFornecedores, 1000);
    line(c, 2026, 1, T::pagamentoOutros, 50);
    line(c, 2026, 1, T::ativo, 700);
    line(c, 2026, 1, T::financiamentoEntrada, 2000);
    line(c, 2026, 1, T::financiamentoSaida, 300);
    // Not part of cash.
    line(c, 2026, 1, T::receita, 9999);
    line(c, 2026, 1, T::depreciacao, 99);
    line(c, 2026, 1, T::dividaFornecedores, 99);
    line(c, 2026, 1, T::ativoFinanceiro, 99);
    line(c, 2026, 2, T::recebimentoClientes, 1000);
    // A large December 2025 receipt checks that the previous year does not start the balance.
    line(c, 2025, 12, T::recebimentoClientes, 1e6); // nothing carried over

    EXPECT_EQ(cashAtEnd(c, 2026, 0), 0.0);
    // 5100 received minus 1050 paid is 4050; minus 700 in assets gives 3350; plus 2000 and minus
    // 300 in financing gives 5050, before January's staff cost.
    const double jan = 5000 + 100 - 1000 - 50 - 700 + 2000 - 300 - kCusto1000;
    EXPECT_NEAR(cashAtEnd(c, 2026, 1), jan, 1e-9);
    // February adds its 1000 receipt and a second month of staff.
    EXPECT_NEAR(cashAtEnd(c, 2026, 2), jan + 1000 - kCusto1000, 1e-9);
    // Operating flow leaves out assets and financing: 5100 minus 1050 minus staff.
    EXPECT_NEAR(cashflowOperacionalYTD(c, 2026, 1), 5100 - 1050 - kCusto1000, 1e-9);
}

TEST(Agregacao, DerivedQuantities)
{
    Cliente c;
    line(c, 2026, 1, T::receita, 1000);
    line(c, 2026, 1, T::outroProveito, 200);
    line(c, 2026, 1, T::mercadorias, 300);
    line(c, 2026, 1, T::fse, 100);
    line(c, 2026, 1, T::outroGasto, 50);
    line(c, 2026, 1, T::depreciacao, 25);
    line(c, 2026, 1, T::recebimentoClientes, 1500);
    line(c, 2026, 1, T::dividaFornecedores, 1000);
    line(c, 2026, 1, T::pagamentoFornecedores, 1500);
    line(c, 2026, 1, T::financiamentoEntrada, 100);
    line(c, 2026, 1, T::financiamentoSaida, 400);
    // Revenue joins receita and outroProveito (1000 + 200 = 1200), and the margin (1200 − 300) /
    // 1200 gives 75%.
    const SomasTipo s = somasTipo(pressupostosYTD(c, 2026, 1));
    EXPECT_DOUBLE_EQ(s.receita(), 1200);
    EXPECT_DOUBLE_EQ(s.ebitda(100), 1200 - 300 - 100 - 50 - 100);
    // EBITDA with a staff cost of 100 is 650, and depreciation of 25 brings the net result to 625.
    EXPECT_DOUBLE_EQ(s.resultadoLiquido(100), 650 - 25);
    EXPECT_DOUBLE_EQ(s.margemBrutaPct(), 75.0);
    EXPECT_DOUBLE_EQ(s.contasReceber(), 0.0); // receipts above revenue: never negative
    EXPECT_DOUBLE_EQ(s.contasPagar(), 0.0);   // payments above invoices: never negative
    // 100 borrowed against 400 repaid gives 0, not a negative loan balance.
    EXPECT_DOUBLE_EQ(s.emprestimos(), 0.0);
    // With no revenue the margin is 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(SomasTipo{}.margemBrutaPct(), 0.0);
    EXPECT_DOUBLE_EQ(receitasMes(pressupostosMes(c, 2026, 1)), 1200);
    EXPECT_DOUBLE_EQ(recebimentosMes(pressupostosMes(c, 2026, 1)), 1500);
    EXPECT_DOUBLE_EQ(pagamentosMes(pressupostosMes(c, 2026, 1)), 1500);
}

TEST(Agregacao, FinancialAssetsAreABalanceNotAFlow)
{
    Cliente c;
    for (int m = 1; m <= 6; ++m)
        line(c, 2026, m, T::ativoFinanceiro, 10000);
    EXPECT_DOUBLE_EQ(sumTipo(pressupostosMes(c, 2026, 6), T::ativoFinanceiro), 10000);
    // A balance repeated in six months adds to six times its value over the year to date, so only
    // the last month can stand for the holding.
    EXPECT_DOUBLE_EQ(sumTipo(pressupostosYTD(c, 2026, 6), T::ativoFinanceiro), 60000); // why the month alone is used
}

// DSO: 500 / 3000 × 3 months × 30 days = 15. The current ratio (100 + 50 + 50) / 100 = 2. Runway:
// 1200 / 400 = 3 months. Each is absent where its divisor is zero or has the wrong sign.
TEST(Agregacao, AbsentRatios)
{
    struct Case
    {
        const char *what;
        std::optional<double> got, expected;
    };
    const Case cases[] = {
        {"DSO", diasRecebimento(500, 3000, 3), 15.0},
        {"DSO without revenue", diasRecebimento(500, 0, 3), std::nullopt},
        {"DSO with negative revenue", diasRecebimento(500, -10, 3), std::nullopt},
        {"DSO at month 0", diasRecebimento(500, 3000, 0), std::nullopt},
        {"current ratio", liquidezCorrente(100, 50, 50, 100), 2.0},
        {"current ratio without payables", liquidezCorrente(100, 50, 50, 0), std::nullopt},
        {"runway", runwayMeses(1200, -400), 3.0},
        {"runway without burn", runwayMeses(1200, 0), std::nullopt},
        {"runway when cash grows", runwayMeses(1200, 50), std::nullopt},
    };
    for (const Case &k : cases)
        EXPECT_EQ(k.got, k.expected) << k.what;
}

// The change is divided by the signed previous value: (50 − (−100)) / −100 gives −150%, and (−150
// − (−100)) / −100 gives +50%. From zero it reads 100, or 0 when both are zero.
TEST(Agregacao, YearOnYearChange)
{
    struct Case
    {
        double atual, anterior, expected;
    };
    const Case cases[] = {
        {150, 100, 50},
        {50, -100, -150}, // signed previous value: the sign flips
        {-150, -100, 50},
        {10, 0, 100},
        {0, 0, 0},
    };
    for (const Case &k : cases)
        EXPECT_DOUBLE_EQ(variacaoPct(k.atual, k.anterior), k.expected) << k.atual << " vs " << k.anterior;
}

TEST(Agregacao, ReportHeadcountAndLastMonthWithData)
{
    Cliente c;
    c.pessoalPorAno[2025].append(staff(u"a"_s, 2025, 1, 1000));
    c.pessoalPorAno[2026].append(staff(u"a"_s, 2025, 1, 1000));
    c.pessoalPorAno[2026].append(staff(u"b"_s, 2026, 3, 1000));
    // Staff listed only in a later year must not count toward 2026.
    c.pessoalPorAno[2027].append(staff(u"z"_s, 2026, 1, 1000)); // later year: skipped
    EXPECT_EQ(headcountAteMes(c, 2026, 2), 1);
    EXPECT_EQ(headcountAteMes(c, 2026, 3), 2);
    // One member in January and February, two from March: (1 + 1 + 2 + 2) / 4 = 1.5.
    EXPECT_DOUBLE_EQ(headcountMedioYtd(c, 2026, 4), (1 + 1 + 2 + 2) / 4.0);
    EXPECT_EQ(headcountMedioYtd(c, 2026, 0), 0.0);

    struct Case
    {
        const char *what;
        Cliente cliente;
        int expected;
    };
    Cliente staffOnly;
    staffOnly.pessoalPorAno[2026].append(staff(u"a"_s, 2026, 1, 1000));
    Cliente linesInMay;
    line(linesInMay, 2026, 5, T::receita, 1);
    // An empty month list, as viewing leaves behind, must not count as data.
    linesInMay.pressupostosPorAnoMes[2026][9]; // an empty month left by viewing
    Cliente emptyStaff;
    emptyStaff.pessoalPorAno[2026];
    Cliente otherYear;
    line(otherYear, 2025, 12, T::receita, 1);
    // Any staff in the year gives 12; otherwise the last month with lines counts. With neither, an
    // empty staff list and another year's lines both fall back to 3 here.
    const Case cases[] = {
        {"staff only", staffOnly, 12},
        {"lines up to May", linesInMay, 5},
        {"an empty staff list", emptyStaff, 3},
        {"data of another year", otherYear, 3},
    };
    for (const Case &k : cases)
        EXPECT_EQ(ultimoMesComDados(k.cliente, 2026, kNow), k.expected) << k.what;
    EXPECT_TRUE(otherYear.pressupostosPorAnoMes.value(2025)->contains(12));
    // The month search must not create a 2026 entry.
    EXPECT_FALSE(otherYear.pressupostosPorAnoMes.contains(2026)); // nothing created
}

TEST(Agregacao, OverviewCounts)
{
    Cliente c;
    Funcionario a = staff(u"a"_s, 2026, 1, 1000);
    a.projetosPorMes.insert({2026, 1}, 2);
    a.projetosPorMes.insert({2026, 4}, 5);
    Funcionario b = staff(u"b"_s, 2026, 1, 1000);
    b.projetosPorMes.insert({2026, 2}, 1);
    c.pessoalPorAno[2026] = {a, b};
    EXPECT_EQ(numFteAno(c, 2026), 2);
    EXPECT_EQ(numFteAno(c, 2025), 0);
    // By March the projects are 2 (January) + 1 (February) = 3; by December, May's 5 brings the
    // total to 8.
    EXPECT_EQ(projetosYtd(c, 2026, 3), 3);
    EXPECT_EQ(projetosYtd(c, 2026, 12), 8);
}

TEST(Agregacao, DashboardAggregates)
{
    QList<Cliente> clientes(2);
    clientes[0].id = u"1"_s;
    clientes[0].anos = {2024};
    clientes[1].id = u"2"_s;
    clientes[1].anos = {2026};
    clientes[0].pessoalPorAno[2026].append(staff(u"a"_s, 2026, 6, 1000)); // no joining test here
    clientes[1].pessoalPorAno[2025];
    line(clientes[0], 2026, 1, T::receita, 1000);
    line(clientes[0], 2026, 1, T::outroProveito, 100);
    line(clientes[0], 2026, 1, T::dividaFornecedores, 300);
    line(clientes[0], 2026, 1, T::ativoFinanceiro, 200);
    line(clientes[1], 2026, 1, T::receita, 500);
    line(clientes[1], 2026, 1, T::recebimentoClientes, 400);
    line(clientes[1], 2026, 2, T::receita, 50);

    // __ALL__ selects every client; any other filter selects by id.
    const auto todos = clientesSelecionados(clientes, u"__ALL__"_s);
    const auto so2 = clientesSelecionados(clientes, u"2"_s);
    ASSERT_EQ(todos.size(), 2);
    ASSERT_EQ(so2.size(), 1);

    const AggMes jan = aggMes(todos, 2026, 1);
    EXPECT_DOUBLE_EQ(jan.receita, 1500);
    EXPECT_DOUBLE_EQ(jan.outrosProveitos, 100);
    EXPECT_NEAR(jan.pessoal, kCusto1000, 1e-9);
    // Dashboard cash counts supplier debt in and financial assets out: 300 − 200 + 400 = 500.
    EXPECT_DOUBLE_EQ(jan.caixa, 300 - 200 + 400); // invoices in, financial assets out
    EXPECT_NEAR(jan.ebitda(), 1600 - kCusto1000, 1e-9);
    EXPECT_DOUBLE_EQ(aggYtd(so2, 2026, 2).receita, 550);
    EXPECT_DOUBLE_EQ(aggYtd(so2, 2026, 0).receita, 0);
    // Three months of one member's cost, although the member joins only in June.
    EXPECT_NEAR(aggYtdCliente(clientes[0], 2026, 3).pessoal, 3 * kCusto1000, 1e-9);
    EXPECT_EQ(pessoalSelecionado(todos, 2026).size(), 1);
    EXPECT_EQ(itensMes(todos, 2026, 5).size(), 0);
    // Reading May through itensMes must not create that month.
    EXPECT_FALSE(clientes[0].pressupostosPorAnoMes.value(2026)->contains(5)); // nothing created
    // The years come from both the clients' year lists and their staff years, sorted and without
    // repeats.
    EXPECT_EQ(anosDisponiveis(clientes), (QList<int>{2024, 2025, 2026}));
    EXPECT_TRUE(anosDisponiveis({}).isEmpty());
}

// ---- The fast forms against the definitions, to the last bit ------------------------------
//
// The shared operations avoid copies and cost each member's year in one go; they must still add
// the same terms in the same order as the definitions. The references below are the
// definitions written out literally; the values mix magnitudes so that any change in the order
// of the additions changes the rounding.

namespace {

// The literal definition: years in map order, keeping the first record of each id.
QList<Funcionario> refAllFuncionarios(const Cliente &c)
{
    QList<Funcionario> out;
    QSet<QString> seen;
    for (const auto &[year, lista] : c.pessoalPorAno) {
        for (const Funcionario &f : lista) {
            if (!seen.contains(f.id)) {
                seen.insert(f.id);
                out.append(f);
            }
        }
    }
    return out;
}

double refPessoalMensal(const Cliente &c, YearMonth ym)
{
    double total = 0;
    for (const Funcionario &f : refAllFuncionarios(c)) {
        if (entrouAte(f, ym))
            total += f.custoTotalMensal(ym);
    }
    return total;
}

double refPessoalYTD(const Cliente &c, int year, int n)
{
    double total = 0;
    for (int m = 1; m <= n; ++m)
        total += refPessoalMensal(c, {year, m});
    return total;
}

// n below 1 returns before pressupostosYTD, so no months are created then. The client is non-const
// because that call inserts entries.
double refCashAtEnd(Cliente &c, int year, int n)
{
    if (n < 1)
        return 0;
    const QList<PressupostoItem> l = pressupostosYTD(c, year, n);
    return sumTipo(l, T::recebimentoClientes) + sumTipo(l, T::recebimentoOutros)
        - (sumTipo(l, T::pagamentoFornecedores) + sumTipo(l, T::pagamentoOutros)) - sumTipo(l, T::ativo)
        + sumTipo(l, T::financiamentoEntrada) - sumTipo(l, T::financiamentoSaida) - refPessoalYTD(c, year, n);
}

// Unlike cashAtEnd, dashboard cash adds supplier debt and subtracts financial assets; the term
// order here is the order the fast form must match.
AggMes refAggLinhas(const QList<PressupostoItem> &l)
{
    AggMes a;
    a.receita = sumTipo(l, T::receita);
    a.outrosProveitos = sumTipo(l, T::outroProveito);
    a.cmvmc = sumTipo(l, T::mercadorias);
    a.fse = sumTipo(l, T::fse);
    a.depreciacao = sumTipo(l, T::depreciacao);
    a.outrosGastos = sumTipo(l, T::outroGasto);
    a.caixa = sumTipo(l, T::recebimentoClientes) + sumTipo(l, T::recebimentoOutros)
        + sumTipo(l, T::financiamentoEntrada) + sumTipo(l, T::dividaFornecedores)
        - (sumTipo(l, T::pagamentoFornecedores) + sumTipo(l, T::pagamentoOutros)
           + sumTipo(l, T::financiamentoSaida) + sumTipo(l, T::ativo) + sumTipo(l, T::ativoFinanceiro));
    return a;
}

// Staff are costed without the joining test, from the year's selection.
AggMes refAggMes(const QList<const Cliente *> &sel, int year, int month)
{
    AggMes a = refAggLinhas(itensMes(sel, year, month));
    for (const Funcionario &f : pessoalSelecionado(sel, year))
        a.pessoal += f.custoTotalMensal({year, month});
    return a;
}

AggMes refAggYtdCliente(const Cliente &c, int year, int n)
{
    AggMes a = refAggLinhas(itensAteDoCliente(c, year, n));
    if (const QList<Funcionario> *lista = c.pessoalPorAno.value(year)) {
        // Each month is summed on its own before it joins the total; adding straight into the
        // total would round differently.
        for (int m = 1; m <= n; ++m) {
            double mes = 0;
            for (const Funcionario &f : *lista)
                mes += f.custoTotalMensal({year, m});
            a.pessoal += mes;
        }
    }
    return a;
}

// Exact equality on every field, with no tolerance, so any reordering of additions shows up.
bool igual(const AggMes &a, const AggMes &b)
{
    return a.caixa == b.caixa && a.cmvmc == b.cmvmc && a.depreciacao == b.depreciacao && a.fse == b.fse
        && a.outrosGastos == b.outrosGastos && a.outrosProveitos == b.outrosProveitos && a.pessoal == b.pessoal
        && a.receita == b.receita;
}

Funcionario membroVariado(int k, int ano)
{
    // k % 17 makes ids repeat from k = 17, k % 3 moves two in three members into the previous
    // year, and bases range from 0.1 to over 1e5 so rounding depends on order.
    Funcionario f = staff(u"f%1"_s.arg(k % 17), k % 3 ? ano - 1 : ano, 1 + (k * 5) % 12, 0.1 + 1e5 * (k % 4) + 37.7 * k);
    f.subsidioRefeicaoMensal = 0.3 * k;
    f.temVeiculoEmpresa = k % 2 == 0;
    f.custoVeiculoEmpresaMensal = 1e-3 + k;
    f.outrosMensal = 1e6 * (k % 5 == 0);
    // Every third member gets fixed overrides for one month, a commission near 1e7 and a December
    // bonus.
    if (k % 3 == 0) {
        FuncionarioFixosMensais o = f.fixosBase();
        o.precoBase = 0.7 + 3e5;
        o.temVeiculoEmpresa = !o.temVeiculoEmpresa;
        f.fixosPorMes.insert({ano, 1 + k % 12}, o);
        f.comissoesPorMes.insert({ano, 2 + k % 10}, 0.1 * k + 1e7);
        f.premiosPorMes.insert({ano, 12}, 0.2);
    }
    return f;
}

// Clients of increasing size: a couple of staff, a few dozen, and enough for a hash set; staff
// in two years with repeated ids; lines of every kind with a missing month now and then.
QList<Cliente> carteiraVariada()
{
    QList<Cliente> cs;
    for (int i = 0; i < 4; ++i) {
        Cliente c;
        c.id = u"c%1"_s.arg(i);
        c.anos = {2025, 2026};
        // Staff per year are 2, 30, 45 and 80 across the four clients.
        const int staffPorAno = i == 0 ? 2 : i == 1 ? 30 : i == 2 ? 45 : 80;
        for (int ano : {2025, 2026}) {
            for (int k = 0; k < staffPorAno; ++k)
                c.pessoalPorAno[ano].append(membroVariado(k + (ano - 2025) * 7, ano));
            for (int m = 1; m <= 12; ++m) {
                // Client 0 skips months 5 and 10, client 1 months 4 and 9, and so on.
                if ((m + i) % 5 == 0)
                    continue;
                for (int j = 0; j < 2 * kNumPressupostoTipos; ++j)
                    line(c, ano, m, allPressupostoTipos()[static_cast<size_t>((j + i + m) % kNumPressupostoTipos)],
                         j % 3 == 0 ? 1e15 + 0.5 * j : 0.1 * (j + 1) + m);
            }
        }
        cs << c;
    }
    return cs;
}

} // namespace

TEST(AgregacaoExata, StaffCostsEqualTheDefinitions)
{
    const QList<Cliente> cs = carteiraVariada();
    for (const Cliente &c : cs) {
        const QList<const Funcionario *> refs = allFuncionariosRefs(c);
        const QList<Funcionario> copias = allFuncionarios(c);
        const QList<Funcionario> esperado = refAllFuncionarios(c);
        ASSERT_EQ(refs.size(), esperado.size()) << c.id.toStdString();
        ASSERT_EQ(copias.size(), esperado.size());
        for (qsizetype i = 0; i < refs.size(); ++i) {
            EXPECT_EQ(refs[i]->id, esperado[i].id);
            EXPECT_EQ(refs[i]->precoBase, esperado[i].precoBase); // the first record of the id
            EXPECT_EQ(copias[i].precoBase, esperado[i].precoBase);
        }
        // 2027 has no staff list, so the empty-year path is checked too.
        for (int ano : {2025, 2026, 2027}) {
            const auto mensal = pessoalMensalAno(c, ano);
            const auto lista = pessoalMesCalcAno(c, ano);
            for (int m = 1; m <= 12; ++m) {
                EXPECT_EQ(pessoalMensal(c, {ano, m}), refPessoalMensal(c, {ano, m})) << ano << '-' << m;
                EXPECT_EQ(mensal[static_cast<size_t>(m - 1)], refPessoalMensal(c, {ano, m}));
                EXPECT_EQ(lista[static_cast<size_t>(m - 1)], pessoalMesCalc(c, ano, m));
            }
            // n of −1 and 14 test values outside the months.
            for (int n : {-1, 0, 1, 6, 12, 14})
                EXPECT_EQ(pessoalYTD(c, ano, n), refPessoalYTD(c, ano, n)) << ano << " n=" << n;
        }
    }
}

TEST(AgregacaoExata, LineSumsAndCashEqualTheDefinitionsAndCreateTheSameEntries)
{
    QList<Cliente> cs = carteiraVariada();
    // Separate copies, since both forms create entries, and the created keys are compared
    // afterwards.
    QList<Cliente> ref = cs;
    for (qsizetype i = 0; i < cs.size(); ++i) {
        for (int n : {0, 1, 5, 12}) {
            // 2024 is missing: both forms create it with the same months.
            for (int ano : {2026, 2024}) {
                EXPECT_EQ(cashAtEnd(cs[i], ano, n), refCashAtEnd(ref[i], ano, n)) << ano << " n=" << n;
                const QList<PressupostoItem> l = pressupostosYTD(ref[i], ano, n);
                EXPECT_EQ(cashflowOperacionalYTD(cs[i], ano, n),
                          recebimentosMes(l) - pagamentosMes(l) - refPessoalYTD(ref[i], ano, n));
                const SomasTipo s = somasYTD(cs[i], ano, n);
                for (PressupostoTipo t : allPressupostoTipos())
                    EXPECT_EQ(s[t], sumTipo(l, t));
            }
        }
        EXPECT_EQ(cs[i].pressupostosPorAnoMes.keysAs<QList<int>>(), ref[i].pressupostosPorAnoMes.keysAs<QList<int>>());
        for (const auto &[ano, meses] : ref[i].pressupostosPorAnoMes)
            EXPECT_EQ(cs[i].pressupostosPorAnoMes.value(ano)->keysAs<QList<int>>(), meses.keysAs<QList<int>>()) << ano;
    }
}

TEST(AgregacaoExata, DashboardAggregatesEqualTheDefinitions)
{
    const QList<Cliente> cs = carteiraVariada();
    for (const QString &filtro : {u"__ALL__"_s, u"c2"_s}) {
        const auto sel = clientesSelecionados(cs, filtro);
        AggMes ytd;
        for (int m = 0; m <= 13; ++m) {
            EXPECT_TRUE(igual(aggMes(sel, 2026, m), refAggMes(sel, 2026, m))) << m;
            if (m >= 1)
                ytd += refAggMes(sel, 2026, m);
            // The fast year-to-date must equal the month results added one by one, including m = 0
            // and m = 13.
            EXPECT_TRUE(igual(aggYtd(sel, 2026, m), ytd)) << m;
        }
        // The dashboard's single walk: the filter's months and every client's year to date.
        for (int n : {0, 6, 12, 13}) {
            // One walk gives the filter's twelve months and a year to date for every client in cs,
            // whatever the filter.
            const AggAno ano = aggAno(cs, filtro, 2026, n);
            for (int m = 1; m <= 12; ++m)
                EXPECT_TRUE(igual(ano.meses[static_cast<size_t>(m - 1)], refAggMes(sel, 2026, m))) << m;
            ASSERT_EQ(ano.ytdPorCliente.size(), cs.size());
            for (qsizetype i = 0; i < cs.size(); ++i)
                EXPECT_TRUE(igual(ano.ytdPorCliente[i], refAggYtdCliente(cs[i], 2026, n))) << n;
        }
    }
    for (const Cliente &c : cs) {
        for (int n : {-1, 0, 1, 7, 12, 13})
            EXPECT_TRUE(igual(aggYtdCliente(c, 2026, n), refAggYtdCliente(c, 2026, n))) << n;
    }
}
