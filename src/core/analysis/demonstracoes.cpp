// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/analysis/demonstracoes.h"

#include "core/analysis/agregacao.h"
#include "core/common/number_format.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

using T = PressupostoTipo;

namespace {

// Outflows are shown with the sign inverted; an outflow of 0 shows without a sign.
double saida(double x)
{
    // −0.0 compares equal to 0, so a negative zero is also turned into +0.0.
    return x == 0 ? 0.0 : -x;
}

// Stores both the number and its text. An empty ytd leaves the year-to-date text empty, as for the
// opening and closing cash rows.
LinhaDemonstracao linha(const QString &chave, const QString &label, double mes, std::optional<double> ytd,
                        bool destaque)
{
    LinhaDemonstracao l;
    l.chave = chave;
    l.label = label;
    l.valorMes = mes;
    l.valorYtd = ytd;
    l.mes = fmtEur(mes);
    l.ytd = ytd ? fmtEur(*ytd) : QString();
    l.destaque = destaque;
    return l;
}

// Section and divider rows carry only their kind and, for sections, a label; every value field
// stays default.
LinhaDemonstracao seccao(const QString &label)
{
    LinhaDemonstracao l;
    l.tipo = LinhaDemonstracao::Tipo::seccao;
    l.label = label;
    return l;
}

LinhaDemonstracao divisor()
{
    LinhaDemonstracao l;
    l.tipo = LinhaDemonstracao::Tipo::divisor;
    return l;
}

} // namespace

// Most flows are year-to-date sums up to month m. Cash comes from cashAtEnd, while financial
// assets are read from month m alone.
BalancoSnapshot balancoSnapshot(Cliente &cliente, int ano, int m)
{
    BalancoSnapshot b;
    const SomasTipo s = somasTipo(pressupostosYTD(cliente, ano, m));
    b.caixa = cashAtEnd(cliente, ano, m);
    b.clientes = s.contasReceber();
    b.ativoFixo = s[T::ativo];
    b.ativosFinanceiros = sumTipo(pressupostosMes(cliente, ano, m), T::ativoFinanceiro);
    b.totalAtivo = b.caixa + b.clientes + b.ativoFixo + b.ativosFinanceiros;
    b.fornecedores = s.contasPagar();
    b.emprestimos = s.emprestimos();
    b.totalPassivo = b.fornecedores + b.emprestimos;
    // Equity is derived as assets minus liabilities, so the balance sheet always balances. For
    // example, 1000 of assets and 400 of liabilities give 600 of equity.
    b.capitalProprio = b.totalAtivo - b.totalPassivo;
    return b;
}

double alavancagem(const BalancoSnapshot &s)
{
    // Liabilities over equity: 500 against 200 gives 2.5. Equity below 0.01, including zero and
    // negative, returns 999 instead of dividing.
    return s.capitalProprio >= 0.01 ? s.totalPassivo / s.capitalProprio : 999.0;
}

SemaforoBalanco semaforoBalanco(const BalancoSnapshot &s)
{
    // Non-positive equity is risk. Leverage above 2.5 needs attention, while exactly 2.5 stays OK.
    // Equity between 0 and 0.01 gets 999 and lands on attention.
    if (s.capitalProprio <= 0)
        return SemaforoBalanco::risco;
    return alavancagem(s) > 2.5 ? SemaforoBalanco::atencao : SemaforoBalanco::ok;
}

QString semaforoBalancoTexto(SemaforoBalanco s)
{
    // The labels are Portuguese whatever the language. A value outside the three cases gives an
    // empty string.
    switch (s) {
    case SemaforoBalanco::ok:
        return u"OK"_s;
    case SemaforoBalanco::atencao:
        return u"ATENÇÃO"_s;
    case SemaforoBalanco::risco:
        return u"RISCO"_s;
    }
    return {};
}

QList<LinhaDemonstracao> drNaturezaLinhas(Cliente &cliente, int ano, int M, AppLang lang)
{
    const SomasTipo m = somasTipo(pressupostosMes(cliente, ano, M));
    const SomasTipo y = somasTipo(pressupostosYTD(cliente, ano, M));
    // Payroll comes from the staff records, not from the budget sums; it replaces a payroll type
    // in the expense total.
    const double pm = pessoalMensal(cliente, {ano, M});
    const double py = pessoalYTD(cliente, ano, M);
    auto total = [](const SomasTipo &s, double p) {
        // Expenses are added as stored and subtracted from revenue for the result. Unlike the
        // cash-flow rows, they are not sign-inverted.
        return s[T::mercadorias] + s[T::fse] + p + s[T::depreciacao] + s[T::outroGasto];
    };
    const double tm = total(m, pm);
    const double ty = total(y, py);
    return {
        linha(u"proveitos"_s, _t(lang, u"Proveitos"_s, u"Income"_s), m.receita(), y.receita(), true),
        divisor(),
        linha(u"cmvmc"_s, _t(lang, u"CMVMC"_s, u"COGS"_s), m[T::mercadorias], y[T::mercadorias], false),
        linha(u"fse"_s, _t(lang, u"FSE"_s, u"External services"_s), m[T::fse], y[T::fse], false),
        linha(u"pessoal"_s, _t(lang, u"Gastos com pessoal (Pessoal)"_s, u"Payroll (People)"_s), pm, py, false),
        linha(u"depreciacoes"_s, _t(lang, u"Depreciações"_s, u"Depreciation"_s), m[T::depreciacao], y[T::depreciacao],
              false),
        linha(u"outrosGastos"_s, _t(lang, u"Outros gastos"_s, u"Other expenses"_s), m[T::outroGasto], y[T::outroGasto],
              false),
        divisor(),
        linha(u"totalGastos"_s, _t(lang, u"Total gastos"_s, u"Total expenses"_s), tm, ty, true),
        divisor(),
        linha(u"resultado"_s, _t(lang, u"Resultado (antes de impostos)"_s, u"Net result (pre-tax)"_s), m.receita() - tm,
              y.receita() - ty, true),
    };
}

QList<LinhaDemonstracao> fluxoCaixaLinhas(Cliente &cliente, int ano, int M, AppLang lang)
{
    const SomasTipo m = somasTipo(pressupostosMes(cliente, ano, M));
    const SomasTipo y = somasTipo(pressupostosYTD(cliente, ano, M));
    const double pm = pessoalMensal(cliente, {ano, M});
    const double py = pessoalYTD(cliente, ano, M);
    // Subtotals use the raw amounts, while outflow rows are displayed through saida. For example,
    // receipts 1000, payments 300 and payroll 200 give 500.
    const double opM = m.recebimentos() - m.pagamentos() - pm;
    const double opY = y.recebimentos() - y.pagamentos() - py;
    // Investing holds only asset purchases, so the CAPEX row and the investing subtotal always
    // carry the same figures.
    const double invM = saida(m[T::ativo]);
    const double invY = saida(y[T::ativo]);
    const double finM = m[T::financiamentoEntrada] - m[T::financiamentoSaida];
    const double finY = y[T::financiamentoEntrada] - y[T::financiamentoSaida];
    // Opening cash is the close of the previous month, or 0 in January. Opening and closing rows
    // have no year-to-date value.
    const double inicial = M >= 2 ? cashAtEnd(cliente, ano, M - 1) : 0.0;
    const double final_ = cashAtEnd(cliente, ano, M);
    return {
        seccao(_t(lang, u"Operacional"_s, u"Operating"_s)),
        linha(u"recebimentosClientes"_s, _t(lang, u"Recebimentos de clientes"_s, u"Customer receipts"_s),
              m[T::recebimentoClientes], y[T::recebimentoClientes], false),
        linha(u"outrosRecebimentos"_s, _t(lang, u"Outros recebimentos"_s, u"Other receipts"_s), m[T::recebimentoOutros],
              y[T::recebimentoOutros], false),
        linha(u"pagamentosFornecedores"_s, _t(lang, u"Pagamentos a fornecedores"_s, u"Supplier payments"_s),
              saida(m[T::pagamentoFornecedores]), saida(y[T::pagamentoFornecedores]), false),
        linha(u"outrosPagamentos"_s, _t(lang, u"Outros pagamentos"_s, u"Other payments"_s),
              saida(m[T::pagamentoOutros]), saida(y[T::pagamentoOutros]), false),
        linha(u"pagamentosPessoal"_s, _t(lang, u"Pagamentos de pessoal (Pessoal)"_s, u"Payroll payments (People)"_s),
              saida(pm), saida(py), false),
        linha(u"caixaOperacional"_s, _t(lang, u"Caixa operacional"_s, u"Operating cash"_s), opM, opY, true),
        seccao(_t(lang, u"Investimento"_s, u"Investing"_s)),
        linha(u"capex"_s, _t(lang, u"Aquisição de ativos (CAPEX)"_s, u"Asset purchases (CAPEX)"_s), invM, invY, false),
        linha(u"caixaInvestimento"_s, _t(lang, u"Caixa de investimento"_s, u"Investing cash"_s), invM, invY, true),
        seccao(_t(lang, u"Financiamento"_s, u"Financing"_s)),
        linha(u"financiamentoEntradas"_s, _t(lang, u"Entradas de financiamento"_s, u"Financing inflows"_s),
              m[T::financiamentoEntrada], y[T::financiamentoEntrada], false),
        linha(u"financiamentoSaidas"_s, _t(lang, u"Saídas de financiamento"_s, u"Financing outflows"_s),
              saida(m[T::financiamentoSaida]), saida(y[T::financiamentoSaida]), false),
        linha(u"caixaFinanciamento"_s, _t(lang, u"Caixa de financiamento"_s, u"Financing cash"_s), finM, finY, true),
        linha(u"variacaoCaixa"_s, _t(lang, u"Variação de caixa"_s, u"Net change in cash"_s), opM + invM + finM,
              opY + invY + finY, true),
        linha(u"caixaInicial"_s, _t(lang, u"Caixa inicial (mês)"_s, u"Opening cash"_s), inicial, std::nullopt, true),
        linha(u"caixaFinal"_s, _t(lang, u"Caixa final (mês)"_s, u"Closing cash"_s), final_, std::nullopt, true),
    };
}

BalancoFiguras balancoFiguras(Cliente &cliente, int ano, int M, bool mostrarVariacao, bool comHistorico,
                              AppLang lang)
{
    BalancoFiguras f;
    f.atual = balancoSnapshot(cliente, ano, M);
    // Month 1 has no previous snapshot, so January never shows deltas.
    if (M >= 2)
        f.anterior = balancoSnapshot(cliente, ano, M - 1);
    f.semaforo = semaforoBalanco(f.atual);
    f.semaforoTexto = semaforoBalancoTexto(f.semaforo);

    const bool comDelta = mostrarVariacao && f.anterior;
    // The pointer to member reads the same field from both snapshots, so each row's delta is
    // current minus previous for that field.
    auto valor = [&](const QString &chave, const QString &label, double BalancoSnapshot::*campo,
                     bool destaque) {
        LinhaBalanco l;
        l.chave = chave;
        l.label = label;
        l.valorNumero = f.atual.*campo;
        l.valor = fmtEur(l.valorNumero);
        l.destaque = destaque;
        if (comDelta) {
            const double d = f.atual.*campo - (*f.anterior).*campo;
            l.delta = u"Δ "_s + fmtEur(d);
            l.deltaNegativo = d < 0;
        }
        return l;
    };
    auto seccaoB = [](const QString &label) {
        LinhaBalanco l;
        l.tipo = LinhaBalanco::Tipo::seccao;
        l.label = label;
        return l;
    };
    // One divider row is copied into the list at both places it appears.
    LinhaBalanco div;
    div.tipo = LinhaBalanco::Tipo::divisor;
    using S = BalancoSnapshot;
    f.linhas = {
        seccaoB(_t(lang, u"ATIVO"_s, u"ASSETS"_s)),
        valor(u"caixa"_s, _t(lang, u"Caixa"_s, u"Cash"_s), &S::caixa, false),
        valor(u"clientes"_s, _t(lang, u"Clientes (a receber)"_s, u"Accounts receivable"_s), &S::clientes, false),
        valor(u"ativoFixo"_s, _t(lang, u"Ativo fixo (aquisições)"_s, u"Fixed assets (purchases)"_s), &S::ativoFixo,
              false),
        valor(u"ativosFinanceiros"_s, _t(lang, u"Ativos financeiros (Carteira)"_s, u"Financial assets (Portfolio)"_s),
              &S::ativosFinanceiros, false),
        div,
        valor(u"totalAtivo"_s, _t(lang, u"Total Ativo"_s, u"Total assets"_s), &S::totalAtivo, true),
        seccaoB(_t(lang, u"PASSIVO"_s, u"LIABILITIES"_s)),
        valor(u"fornecedores"_s, _t(lang, u"Fornecedores (a pagar)"_s, u"Accounts payable"_s), &S::fornecedores,
              false),
        valor(u"emprestimos"_s, _t(lang, u"Empréstimos"_s, u"Loans"_s), &S::emprestimos, false),
        div,
        valor(u"totalPassivo"_s, _t(lang, u"Total Passivo"_s, u"Total liabilities"_s), &S::totalPassivo, true),
        seccaoB(_t(lang, u"CAPITAL PRÓPRIO"_s, u"EQUITY"_s)),
        valor(u"capitalProprio"_s, _t(lang, u"Capital próprio (calculado)"_s, u"Equity (calculated)"_s),
              &S::capitalProprio, true),
    };

    if (comHistorico) {
        // One snapshot is built per month up to M, reusing the current one for M itself; only row
        // M is marked selected.
        for (int m = 1; m <= M; ++m) {
            const BalancoSnapshot s = m == M ? f.atual : balancoSnapshot(cliente, ano, m);
            LinhaHistoricoBalanco h;
            h.mes = m;
            h.mesNome = nomeMes(m, lang);
            h.caixa = _t(lang, u"Caixa: "_s, u"Cash: "_s) + fmtEur(s.caixa);
            h.ativo = _t(lang, u"Ativo: "_s, u"Assets: "_s) + fmtEur(s.totalAtivo);
            h.capitalProprio = _t(lang, u"CP: "_s, u"Equity: "_s) + fmtEur(s.capitalProprio);
            h.semaforo = semaforoBalanco(s);
            h.semaforoTexto = semaforoBalancoTexto(h.semaforo);
            h.selecionado = m == M;
            f.historico.append(h);
        }
    }
    return f;
}

QString nomeMes(int mes, AppLang lang)
{
    static const char16_t *const pt[] = {u"Janeiro", u"Fevereiro", u"Março",    u"Abril",
                                         u"Maio",    u"Junho",     u"Julho",    u"Agosto",
                                         u"Setembro", u"Outubro",  u"Novembro", u"Dezembro"};
    static const char16_t *const en[] = {u"January", u"February", u"March",     u"April",
                                         u"May",     u"June",     u"July",      u"August",
                                         u"September", u"October", u"November", u"December"};
    // Out-of-range months are clamped: 0 gives January and 13 gives December. Any language other
    // than pt gives English.
    const int i = std::clamp(mes, 1, 12) - 1;
    return QString::fromUtf16(lang == AppLang::pt ? pt[i] : en[i]);
}

int mesInicialFluxoCaixa(const QDateTime &now)
{
    // QDate::month() returns 0 for an invalid date, which the clamp turns into 1.
    return std::clamp(now.date().month(), 1, 12);
}

} // namespace lumedra
