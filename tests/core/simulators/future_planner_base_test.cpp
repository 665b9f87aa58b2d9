// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/clients/cliente.h"
#include "core/simulators/future_planner_base.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

// Appends a budget line to the given year and month. Its id is "l" plus the month's current count,
// so ids stay distinct within a month; the timestamp is fixed.
void line(Cliente &c, int year, int month, PressupostoTipo tipo, double valor)
{
    QList<PressupostoItem> &lines = c.pressupostosPorAnoMes[year][month];
    lines.append({u"l%1"_s.arg(lines.size()), tipo, {}, valor, QDateTime(QDate(2026, 1, 1), QTime(9, 0))});
}

Funcionario staff(const QString &id, int ano, int mes, double outrosMensal)
{
    Funcionario f;
    f.id = id;
    f.entradaAno = ano;
    f.entradaMes = mes;
    f.outrosMensal = outrosMensal;
    return f;
}

// The base figures of the worked DCF example: R 100000, C 40000, F 20000, D 5000, O 5000,
// P 20000 (12 × 1000 for a member from 2025, 8 × 1000 for one who joins in May).
Cliente exampleClient()
{
    Cliente c;
    c.id = u"100"_s;
    c.pessoalPorAno[2025] = {staff(u"f1"_s, 2025, 3, 1000)};
    // The same id again with other costs: the first record met counts, once.
    c.pessoalPorAno[2026] = {staff(u"f1"_s, 2025, 3, 5000), staff(u"f2"_s, 2026, 5, 1000)};
    // f3 joins in 2027, so it counts only from that year; this gives 2 staff in 2026 and 3 in
    // 2027.
    c.pessoalPorAno[2027] = {staff(u"f3"_s, 2027, 1, 1000)};
    // R adds receita and outroProveito: 30000 + 50000 + 20000 = 100000. The cash, debt, asset and
    // financing lines below leave the year's figures unchanged and feed only the solvency test.
    line(c, 2026, 1, PressupostoTipo::receita, 30000);
    line(c, 2026, 12, PressupostoTipo::receita, 50000);
    line(c, 2026, 6, PressupostoTipo::outroProveito, 20000);
    line(c, 2026, 2, PressupostoTipo::mercadorias, 40000);
    line(c, 2026, 3, PressupostoTipo::fse, 20000);
    line(c, 2026, 4, PressupostoTipo::depreciacao, 5000);
    line(c, 2026, 5, PressupostoTipo::outroGasto, 5000);
    line(c, 2026, 7, PressupostoTipo::recebimentoClientes, 90000);
    line(c, 2026, 7, PressupostoTipo::pagamentoFornecedores, 30000);
    line(c, 2026, 8, PressupostoTipo::dividaFornecedores, 40000);
    line(c, 2026, 9, PressupostoTipo::financiamentoEntrada, 10000);
    line(c, 2026, 10, PressupostoTipo::financiamentoSaida, 4000);
    line(c, 2026, 11, PressupostoTipo::ativo, 8000);
    line(c, 2026, 6, PressupostoTipo::ativoFinanceiro, 3000);
    line(c, 2026, 12, PressupostoTipo::ativoFinanceiro, 5000);
    // A 2025 revenue line that must not leak into the 2026 figures.
    line(c, 2025, 12, PressupostoTipo::receita, 99999);
    return c;
}

} // namespace

TEST(FuturePlannerBase, FiguresOfTheYear)
{
    Cliente c = exampleClient();
    const FuturePlannerBase b = futurePlannerBase(c, 2026);
    EXPECT_DOUBLE_EQ(b.R, 100000);
    EXPECT_DOUBLE_EQ(b.C, 40000);
    EXPECT_DOUBLE_EQ(b.F, 20000);
    EXPECT_DOUBLE_EQ(b.D, 5000);
    EXPECT_DOUBLE_EQ(b.O, 5000);
    EXPECT_NEAR(b.P, 20000, 1e-9);
    EXPECT_EQ(b.funcionarios, 2) << "f1 once, f2; f3 only from 2027";
    EXPECT_EQ(funcionariosAtivosNoAno(c, 2027), 3);
    EXPECT_EQ(funcionariosAtivosNoAno(c, 2024), 0);

    // The whole chain: the example's estimated value.
    const FuturePlannerInputs in;
    // Default inputs carry these figures through projection and valuation to the same 348 571,57
    // as the worked DCF test.
    EXPECT_NEAR(valorEmpresaDCF(in, projecaoDCF(in, b)), 348571.57, 0.005);
}

TEST(FuturePlannerBase, Solvency)
{
    Cliente c = exampleClient();
    // cash 90000 − 30000 − 8000 + 10000 − 4000 − 20000 = 38000; AR 10000; fixed 8000;
    // financial 5000 (December only) → assets 61000; debts 10000 + 6000.
    EXPECT_NEAR(solvabilidadeAtual(c, 2026), (61000.0 - 16000) / 61000, 1e-12);

    Cliente empty;
    // With no assets the ratio is 0 rather than a division by zero.
    EXPECT_EQ(solvabilidadeAtual(empty, 2026), 0) << "no assets";
    const FuturePlannerBase b = futurePlannerBase(empty, 2026);
    EXPECT_EQ(b.R, 0);
    EXPECT_EQ(b.P, 0);
    EXPECT_EQ(b.funcionarios, 0);
}
