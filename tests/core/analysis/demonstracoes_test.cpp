// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/analysis/demonstracoes.h"

#include "core/analysis/agregacao.h"
#include "core/common/number_format.h"
#include "test_data.h"

#include <gtest/gtest.h>

using namespace lumedra;
using namespace lumedra::testdata;
using namespace Qt::Literals::StringLiterals;
using T = PressupostoTipo;

namespace {

// Checks the balance sheet, income statement and cash-flow statements built from one client's
// monthly lines. balanco makes a snapshot with only equity, liabilities and their sum as assets,
// to test the leverage traffic light. The other tests add lines with the shared test_data helpers
// and read the figures, formatted strings and change rows. soLinhas keeps only data rows, so the
// tests index rows by position. Month names and the cash-flow start month are pinned at the end.
BalancoSnapshot balanco(double capitalProprio, double passivo)
{
    BalancoSnapshot s;
    s.totalPassivo = passivo;
    s.capitalProprio = capitalProprio;
    s.totalAtivo = capitalProprio + passivo;
    return s;
}

// Drops every row whose kind is not linha, so the indexes below count data rows only.
QList<LinhaDemonstracao> soLinhas(const QList<LinhaDemonstracao> &all)
{
    QList<LinhaDemonstracao> out;
    for (const LinhaDemonstracao &l : all) {
        if (l.tipo == LinhaDemonstracao::Tipo::linha)
            out << l;
    }
    return out;
}

} // namespace

TEST(Demonstracoes, BalanceSheetTrafficLight)
{
    struct Case
    {
        double capitalProprio, passivo;
        SemaforoBalanco expected;
        QString texto;
    };
    // Leverage is liabilities over equity: 2500 / 1000 = 2.5 is OK and 2.6 is ATENÇÃO. Equity of
    // 0.005 is too small to divide by, so leverage becomes 999 (ATENÇÃO). Zero or negative equity
    // is RISCO.
    const Case cases[] = {
        {1000, 2500, SemaforoBalanco::ok, u"OK"_s},           // leverage 2.5
        {1000, 2600, SemaforoBalanco::atencao, u"ATENÇÃO"_s}, // leverage 2.6
        {0.005, 0, SemaforoBalanco::atencao, u"ATENÇÃO"_s},   // tiny equity: leverage 999
        {0, 0, SemaforoBalanco::risco, u"RISCO"_s},
        {-10, 100, SemaforoBalanco::risco, u"RISCO"_s},
    };
    for (const Case &c : cases) {
        const SemaforoBalanco s = semaforoBalanco(balanco(c.capitalProprio, c.passivo));
        EXPECT_EQ(s, c.expected) << c.capitalProprio << "/" << c.passivo;
        EXPECT_EQ(semaforoBalancoTexto(s), c.texto);
    }
    EXPECT_DOUBLE_EQ(alavancagem(balanco(0.005, 0)), 999.0);
}

TEST(Demonstracoes, SnapshotAndBalancePage)
{
    Cliente c;
    line(c, 2026, 1, T::receita, 3000);
    line(c, 2026, 1, T::recebimentoClientes, 1000);
    line(c, 2026, 1, T::ativo, 500);
    line(c, 2026, 1, T::ativoFinanceiro, 10000);
    line(c, 2026, 2, T::ativoFinanceiro, 10000);
    line(c, 2026, 2, T::dividaFornecedores, 1000);
    line(c, 2026, 2, T::pagamentoFornecedores, 1500);
    line(c, 2026, 2, T::financiamentoEntrada, 4000);

    const BalancoSnapshot fev = balancoSnapshot(c, 2026, 2);
    // Cash accumulates over January and February: receipts 1000, minus asset 500, minus supplier
    // payment 1500, plus financing 4000, gives 3000.
    EXPECT_DOUBLE_EQ(fev.caixa, 1000 - 500 - 1500 + 4000);
    // Receivables are revenue minus receipts: 3000 − 1000.
    EXPECT_DOUBLE_EQ(fev.clientes, 2000);
    EXPECT_DOUBLE_EQ(fev.ativoFixo, 500);
    EXPECT_DOUBLE_EQ(fev.ativosFinanceiros, 10000); // the month's balance, not 20000
    // Supplier debt 1000 minus payments 1500 would be −500, and it is clamped to 0.
    EXPECT_DOUBLE_EQ(fev.fornecedores, 0);          // never negative
    EXPECT_DOUBLE_EQ(fev.emprestimos, 4000);
    EXPECT_DOUBLE_EQ(fev.totalAtivo, 3000 + 2000 + 500 + 10000);
    // Equity is assets minus the 4000 loan, since suppliers are 0.
    EXPECT_DOUBLE_EQ(fev.capitalProprio, fev.totalAtivo - 4000);

    const BalancoFiguras jan = balancoFiguras(c, 2026, 1, true, false, AppLang::en);
    EXPECT_FALSE(jan.anterior);
    for (const LinhaBalanco &l : jan.linhas)
        EXPECT_TRUE(l.delta.isEmpty()) << l.label.toStdString(); // January: no change lines
    EXPECT_EQ(jan.semaforoTexto, u"OK"_s);

    const BalancoFiguras f = balancoFiguras(c, 2026, 2, true, true, AppLang::en);
    ASSERT_TRUE(f.anterior);
    const LinhaBalanco &caixa = f.linhas[1];
    EXPECT_EQ(caixa.label, u"Cash"_s);
    EXPECT_EQ(caixa.valor, fmtEur(3000));
    // February cash 3000 against January's 1000 − 500 = 500 gives a change of 2500.
    EXPECT_EQ(caixa.delta, u"Δ "_s + fmtEur(3000 - 500));
    EXPECT_FALSE(caixa.deltaNegativo);
    // The history lists months 1 to the selected month, and only the selected one is flagged.
    ASSERT_EQ(f.historico.size(), 2);
    EXPECT_EQ(f.historico[0].mesNome, u"January"_s);
    EXPECT_EQ(f.historico[1].caixa, u"Cash: "_s + fmtEur(3000));
    EXPECT_TRUE(f.historico[1].selecionado);
    EXPECT_FALSE(f.historico[0].selecionado);
}

TEST(Demonstracoes, IncomeStatementByNature)
{
    Cliente c;
    c.pessoalPorAno[2026].append(staff(u"a"_s, 2026, 2, 1000)); // joins in February
    line(c, 2026, 1, T::receita, 1000);
    line(c, 2026, 2, T::receita, 2000);
    line(c, 2026, 2, T::outroProveito, 100);
    line(c, 2026, 2, T::mercadorias, 300);
    line(c, 2026, 2, T::depreciacao, 50);
    const double p = pessoalMensal(c, {2026, 2});
    const QList<LinhaDemonstracao> l = soLinhas(drNaturezaLinhas(c, 2026, 2, AppLang::pt));
    // Eight data rows. Proceeds are 2000 + 100 this month, and YTD adds January's 1000 to give
    // 3100.
    ASSERT_EQ(l.size(), 8);
    EXPECT_EQ(l[0].label, u"Proveitos"_s);
    EXPECT_DOUBLE_EQ(l[0].valorMes, 2100);
    EXPECT_DOUBLE_EQ(*l[0].valorYtd, 3100);
    EXPECT_DOUBLE_EQ(l[3].valorMes, p);
    EXPECT_DOUBLE_EQ(*l[3].valorYtd, p); // January had no staff yet
    // Row 6 is total costs: goods 300 + staff + depreciation 50.
    EXPECT_NEAR(l[6].valorMes, 300 + p + 50, 1e-9);
    // Row 7 is the result, proceeds minus costs, and is highlighted.
    EXPECT_NEAR(l[7].valorMes, 2100 - (350 + p), 1e-9);
    EXPECT_TRUE(l[7].destaque);
    EXPECT_EQ(l[7].mes, fmtEur(l[7].valorMes));
}

TEST(Demonstracoes, CashFlowStatement)
{
    Cliente c;
    line(c, 2026, 1, T::recebimentoClientes, 1000);
    line(c, 2026, 1, T::pagamentoFornecedores, 200);
    line(c, 2026, 2, T::recebimentoClientes, 500);
    line(c, 2026, 2, T::ativo, 300);
    line(c, 2026, 2, T::financiamentoSaida, 100);

    const QList<LinhaDemonstracao> jan = soLinhas(fluxoCaixaLinhas(c, 2026, 1, AppLang::pt));
    // The last three rows are net change, opening cash and closing cash.
    const LinhaDemonstracao &inicialJan = jan[jan.size() - 2];
    const LinhaDemonstracao &finalJan = jan.back();
    const LinhaDemonstracao &variacaoJan = jan[jan.size() - 3];
    EXPECT_EQ(inicialJan.label, u"Caixa inicial (mês)"_s);
    EXPECT_EQ(inicialJan.mes, u"0,00 €"_s);
    EXPECT_EQ(inicialJan.ytd, QString());
    // January opens at 0, so closing equals the change.
    EXPECT_DOUBLE_EQ(finalJan.valorMes, variacaoJan.valorMes);
    EXPECT_EQ(jan[0].label, u"Recebimentos de clientes"_s);
    EXPECT_EQ(jan[2].mes, fmtEur(-200)); // an outflow shows negative
    // An outflow of 0 shows without a sign.
    EXPECT_EQ(jan[6].label, u"Aquisição de ativos (CAPEX)"_s);
    EXPECT_EQ(jan[6].mes, u"0,00 €"_s);

    const QList<LinhaDemonstracao> fev = soLinhas(fluxoCaixaLinhas(c, 2026, 2, AppLang::en));
    const LinhaDemonstracao &variacao = fev[fev.size() - 3];
    EXPECT_EQ(variacao.label, u"Net change in cash"_s);
    // February change: 500 − 300 − 100 = 100.
    EXPECT_DOUBLE_EQ(variacao.valorMes, 500 - 300 - 100);
    EXPECT_DOUBLE_EQ(*variacao.valorYtd, fev.back().valorMes); // YTD change equals closing cash
    // Closing minus opening must equal the month's change.
    EXPECT_DOUBLE_EQ(fev.back().valorMes - fev[fev.size() - 2].valorMes, variacao.valorMes);
}

TEST(Demonstracoes, MonthNames)
{
    EXPECT_EQ(nomeMes(3, AppLang::pt), u"Março"_s);
    EXPECT_EQ(nomeMes(12, AppLang::en), u"December"_s);
    EXPECT_EQ(mesInicialFluxoCaixa(kNow), 3);
}
