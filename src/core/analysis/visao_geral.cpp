// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/analysis/visao_geral.h"

#include "core/analysis/agregacao.h"
#include "core/common/number_format.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

using T = PressupostoTipo;

namespace {

// Shown in place of any figure that is absent or not finite, so a missing ratio never prints as 0,
// inf or nan.
const QString kTraco = u"—"_s;

// Divides only when the guard the caller computed holds, so a zero or negative divisor gives an
// absent figure instead of inf or a misleading sign; seDivisor(45000, 0.6, true) gives 75000.
std::optional<double> seDivisor(double num, double den, bool presente)
{
    return presente ? std::optional<double>(num / den) : std::nullopt;
}

// Same guarded division scaled to percent: pct(20000, 100000, true) gives 20.
std::optional<double> pct(double num, double den, bool presente)
{
    return presente ? std::optional<double>(num / den * 100) : std::nullopt;
}

} // namespace

QString fmtRacio(std::optional<double> x)
{
    // A value that is present but infinite or NaN also shows the dash, so absence and a degenerate
    // division read the same.
    return x && std::isfinite(*x) ? formatFixed(*x, 2) : kTraco;
}

QString fmtPctOuTraco(std::optional<double> x)
{
    return x && std::isfinite(*x) ? fmtPct(*x) : kTraco;
}

QString fmtEurPontoOuTraco(std::optional<double> x)
{
    return x ? fmtEurPrefixed(*x) : kTraco;
}

double percentagemDoCampo(QStringView texto)
{
    bool ok = false;
    // Surrounding spaces are ignored; text that does not read as a number, including an empty
    // field, gives 0 rather than an error.
    const double v = texto.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return 0;
    // Out-of-range entries are pulled back into the percent range: "150" reads as 100 and "-3" as
    // 0.
    return std::clamp(v, 0.0, 100.0);
}

QString textoCampoPercentagem(double pct)
{
    return formatFixed(pct, 0);
}

VisaoGeralNumeros visaoGeralNumeros(Cliente &cliente, int ano, const VisaoGeralEntrada &e)
{
    const int M = e.mes;
    VisaoGeralNumeros n;
    // s holds sums over months 1..M and sMes over month M alone; the flow figures use s, while the
    // financial-asset figure below is read from sMes.
    const SomasTipo s = somasTipo(pressupostosYTD(cliente, ano, M));
    const SomasTipo sMes = somasTipo(pressupostosMes(cliente, ano, M));
    n.receita = s.receita();
    n.cmv = s[T::mercadorias];
    n.fse = s[T::fse];
    n.depreciacao = s[T::depreciacao];
    n.outrosGastos = s[T::outroGasto];
    n.pessoal = pessoalYTD(cliente, ano, M);
    const double R = n.receita;

    n.margemBrutaPct = s.margemBrutaPct();
    n.custosOperacionais = n.cmv + n.fse + n.outrosGastos + n.pessoal;
    n.ebitda = R - n.custosOperacionais;
    n.resultadoLiquido = R - n.custosOperacionais - n.depreciacao;
    n.margemLiquidaPct = pctDaReceita(n.resultadoLiquido, R);
    // Only the chosen shares of fse and outroGasto count as variable, while cmv counts whole.
    // Example: R 100000, cmv 30000, fse 20000 at 50 %, outros 5000 at 0 %, pessoal 25000,
    // depreciacao 5000 gives variable costs 40000, c = 0.6, operating costs 80000, fixed costs
    // 85000 − 40000 = 45000 and break-even 45000 / 0.6 = 75000.
    n.custosVariaveis = n.cmv + n.fse * e.pctFseVariavel / 100 + n.outrosGastos * e.pctOutrosVariavel / 100;
    // Zero revenue gives c = 0 instead of a division by zero, which in turn leaves breakEven
    // absent.
    n.margemContribuicao = R == 0 ? 0.0 : (R - n.custosVariaveis) / R;
    // Fixed costs are everything charged, operating costs plus depreciation, minus the variable
    // part, so pessoal and depreciation count as fixed.
    n.custosFixos = n.custosOperacionais + n.depreciacao - n.custosVariaveis;
    // A zero or negative contribution margin means sales never cover fixed costs, so break-even
    // stays absent.
    n.breakEven = seDivisor(n.custosFixos, n.margemContribuicao, n.margemContribuicao > 0);

    n.contasReceber = s.contasReceber();
    n.contasPagar = s.contasPagar();
    n.emprestimos = s.emprestimos();
    n.caixa = cashAtEnd(cliente, ano, M);
    n.ativosFinanceiros = sMes[T::ativoFinanceiro];
    n.liquidezCorrente = liquidezCorrente(n.caixa, n.contasReceber, n.ativosFinanceiros, n.contasPagar);
    // Total assets add the ativo lines of months 1..M to month-end cash, receivables and financial
    // assets; when all of these are 0, A is 0 and every ratio over A is absent.
    n.ativoTotal = s[T::ativo] + n.caixa + n.contasReceber + n.ativosFinanceiros;
    const double A = n.ativoTotal;
    n.giroAtivo = seDivisor(R, A, A > 0);
    n.passivoTotal = n.emprestimos + n.contasPagar;
    // Equity is a residual and can be negative; ROE and debt/equity are then absent rather than
    // shown with a flipped sign.
    n.capitalProprio = A - n.passivoTotal;
    const double E = n.capitalProprio;
    n.roiPct = pct(n.resultadoLiquido, A, A > 0);
    n.roePct = pct(n.resultadoLiquido, E, E > 0);
    n.debtEquity = seDivisor(n.passivoTotal, E, E > 0);
    n.solvabilidadePct = pct(E, A, A > 0);
    n.fundoManeio = n.caixa + n.contasReceber + n.ativosFinanceiros - n.contasPagar;
    n.fluxoCaixaOperacional = s.recebimentos() - (s.pagamentos() + n.pessoal);

    // Previous-year revenue covers the same months 1..M, so growth compares like periods: R 120000
    // against 100000 gives 20 %.
    const double Rp = somasTipo(pressupostosYTD(cliente, ano - 1, M)).receita();
    n.crescimentoYoYPct = pct(R - Rp, Rp, Rp > 0);
    const int projetos = projetosYtd(cliente, ano, M);
    // Per-project and per-FTE averages are absent when their counts are 0; the FTE count is taken
    // for the year without M.
    n.ticketMedio = seDivisor(R, projetos, projetos > 0);
    const int fte = numFteAno(cliente, ano);
    n.receitaPorFte = seDivisor(R, fte, fte > 0);
    return n;
}

// Points add up independently, so several mild signals reach the same status as one severe one.
// Example: revenue 10000, EBITDA −500 (2), cash 2000, gross margin 15 % (1), current ratio 1.1 (1)
// gives 4, which estadoMes maps to risco.
int pontosSemaforoMes(double receita, double ebitda, double caixa, double margemBrutaPct,
                      std::optional<double> liquidez)
{
    int p = 0;
    if (receita <= 0)
        p += 2;
    if (ebitda < 0)
        p += 2;
    if (caixa < 0)
        p += 2;
    if (margemBrutaPct < 20)
        p += 1;
    // An absent current ratio adds no points, so a month without payables is not penalised on
    // liquidity.
    if (liquidez) {
        if (*liquidez < 1)
            p += 2;
        else if (*liquidez < 1.2)
            p += 1;
    }
    return p;
}

EstadoMes estadoMes(int pontos)
{
    // Thresholds are inclusive: 1 point is still ok and 3 still atencao.
    if (pontos <= 1)
        return EstadoMes::ok;
    if (pontos <= 3)
        return EstadoMes::atencao;
    return EstadoMes::risco;
}

QString estadoMesTexto(EstadoMes e, AppLang lang)
{
    switch (e) {
    case EstadoMes::ok:
        return u"OK"_s;
    case EstadoMes::atencao:
        return _t(lang, u"Atenção"_s, u"Watch"_s);
    case EstadoMes::risco:
        return _t(lang, u"Risco"_s, u"Risk"_s);
    }
    // Reached only for a value outside the three enumerators, giving an empty text.
    return {};
}

VisaoGeralLinhaMes visaoGeralLinhaMes(Cliente &cliente, int ano, int b, AppLang lang)
{
    VisaoGeralLinhaMes r;
    r.mes = b;
    // Each row is cumulative: month b's figures cover months 1..b, not month b alone, while the
    // financial assets come from month b only.
    const SomasTipo s = somasTipo(pressupostosYTD(cliente, ano, b));
    const double pessoal = pessoalYTD(cliente, ano, b);
    r.receita = s.receita();
    // EBITDA and profit follow the same formulas as visaoGeralNumeros, without the variable/fixed
    // split that the row has no fields for.
    r.ebitda = r.receita - (s[T::fse] + s[T::mercadorias] + s[T::outroGasto] + pessoal);
    r.lucro = r.ebitda - s[T::depreciacao];
    r.caixa = cashAtEnd(cliente, ano, b);
    r.margemBrutaPct = s.margemBrutaPct();
    const double fb = sumTipo(pressupostosMes(cliente, ano, b), T::ativoFinanceiro);
    r.liquidezCorrente = liquidezCorrente(r.caixa, s.contasReceber(), fb, s.contasPagar());
    r.pontos = pontosSemaforoMes(r.receita, r.ebitda, r.caixa, r.margemBrutaPct, r.liquidezCorrente);
    r.estado = estadoMes(r.pontos);
    // Month number padded to two digits: 3 becomes "03".
    r.mesTexto = u"%1"_s.arg(b, 2, 10, QLatin1Char('0'));
    r.receitaTexto = fmtEurPrefixed(r.receita);
    r.ebitdaTexto = fmtEurPrefixed(r.ebitda);
    r.lucroTexto = fmtEurPrefixed(r.lucro);
    r.caixaTexto = fmtEurPrefixed(r.caixa);
    r.estadoTexto = estadoMesTexto(r.estado, lang);
    return r;
}

VisaoGeralFiguras visaoGeralFiguras(Cliente &cliente, int ano, const VisaoGeralEntrada &entrada, AppLang lang,
                                    bool comTabela)
{
    VisaoGeralFiguras f;
    f.n = visaoGeralNumeros(cliente, ano, entrada);
    const VisaoGeralNumeros &n = f.n;
    f.titulo = cliente.nome + u" • "_s + QString::number(ano) + u" • "_s + _t(lang, u"Visão Geral"_s, u"Overview"_s);

    // Computed once because both the operations card and a comparison line show it;
    // margemContribuicao is a ratio, so it is scaled to percent here.
    const QString contrib = fmtPct(n.margemContribuicao * 100);
    f.destaques = {
        {_t(lang, u"Receita (YTD)"_s, u"Revenue (YTD)"_s), fmtEurPrefixed(n.receita)},
        {u"EBITDA (YTD)"_s, fmtEurPrefixed(n.ebitda)},
        {_t(lang, u"Margem líquida (aprox.)"_s, u"Net margin (approx.)"_s), fmtPct(n.margemLiquidaPct)},
        {_t(lang, u"Liquidez corrente"_s, u"Current ratio"_s), fmtRacio(n.liquidezCorrente)},
        {u"Break-even (YTD)"_s, fmtEurPontoOuTraco(n.breakEven)},
        {u"Debt/Equity"_s, fmtRacio(n.debtEquity)},
    };

    f.seccoes = {
        {_t(lang, u"Operação e Eficiência"_s, u"Operations & Efficiency"_s),
         {
             {_t(lang, u"Giro do Ativo"_s, u"Asset Turnover"_s), fmtRacio(n.giroAtivo)},
             {_t(lang, u"Margem de Contribuição (aprox.)"_s, u"Contribution margin (approx.)"_s), contrib},
             {_t(lang, u"Custos fixos (aprox.)"_s, u"Fixed costs (approx.)"_s), fmtEurPrefixed(n.custosFixos)},
             {_t(lang, u"Custos variáveis (aprox.)"_s, u"Variable costs (approx.)"_s),
              fmtEurPrefixed(n.custosVariaveis)},
             {_t(lang, u"Break-even (vendas)"_s, u"Break-even (sales)"_s), fmtEurPontoOuTraco(n.breakEven)},
         }},
        {_t(lang, u"Resultado e Valor"_s, u"Results & Value"_s),
         {
             {_t(lang, u"Margem bruta"_s, u"Gross margin"_s), fmtPct(n.margemBrutaPct)},
             {_t(lang, u"Margem líquida (aprox.)"_s, u"Net margin (approx.)"_s), fmtPct(n.margemLiquidaPct)},
             {u"EBITDA"_s, fmtEurPrefixed(n.ebitda)},
             {_t(lang, u"Resultado líquido (aprox.)"_s, u"Net income (approx.)"_s), fmtEurPrefixed(n.resultadoLiquido)},
             {u"ROI"_s, fmtPctOuTraco(n.roiPct)},
             {u"ROE"_s, fmtPctOuTraco(n.roePct)},
             {_t(lang, u"Crescimento faturação (YoY)"_s, u"Revenue growth (YoY)"_s), fmtPctOuTraco(n.crescimentoYoYPct)},
             {_t(lang, u"Ticket médio (por projeto)"_s, u"Avg ticket (per project)"_s),
              fmtEurPontoOuTraco(n.ticketMedio)},
             {_t(lang, u"Receita por funcionário (FTE)"_s, u"Revenue per employee (FTE)"_s),
              fmtEurPontoOuTraco(n.receitaPorFte)},
         }},
        {_t(lang, u"Liquidez e Fluxo de Caixa"_s, u"Liquidity & Cash Flow"_s),
         {
             {_t(lang, u"Fluxo de Caixa Operacional (YTD)"_s, u"Operating Cash Flow (YTD)"_s),
              fmtEurPrefixed(n.fluxoCaixaOperacional)},
             {_t(lang, u"Caixa (estimado, fim do mês)"_s, u"Cash (estimated, month-end)"_s), fmtEurPrefixed(n.caixa)},
             {_t(lang, u"Contas a Receber (AR)"_s, u"Accounts Receivable (AR)"_s), fmtEurPrefixed(n.contasReceber)},
             {_t(lang, u"Contas a Pagar (AP)"_s, u"Accounts Payable (AP)"_s), fmtEurPrefixed(n.contasPagar)},
             {_t(lang, u"Capital de giro"_s, u"Working capital"_s), fmtEurPrefixed(n.fundoManeio)},
             {_t(lang, u"Liquidez corrente"_s, u"Current ratio"_s), fmtRacio(n.liquidezCorrente)},
         }},
        {_t(lang, u"Retorno e Endividamento"_s, u"Return & Leverage"_s),
         {
             {u"Debt/Equity"_s, fmtRacio(n.debtEquity)},
             {_t(lang, u"Solvabilidade (CP/Ativo)"_s, u"Solvency (Equity/Assets)"_s), fmtPctOuTraco(n.solvabilidadePct)},
             {_t(lang, u"Ativo total (aprox.)"_s, u"Total assets (approx.)"_s), fmtEurPrefixed(n.ativoTotal)},
             {_t(lang, u"Passivo total (aprox.)"_s, u"Total liabilities (approx.)"_s), fmtEurPrefixed(n.passivoTotal)},
             {_t(lang, u"Capital próprio (aprox.)"_s, u"Equity (approx.)"_s), fmtEurPrefixed(n.capitalProprio)},
         }},
    };

    auto pergunta = [&](const QString &pt, const QString &en) {
        return QString(_t(lang, pt, en)).prepend(u'"').append(u'"');
    };
    f.comparativo.titulo = _t(lang, u"Gestor vs Patrão"_s, u"Manager vs Owner"_s);
    // Answers fall back to the dash when the figure they quote is absent; the contribution and
    // net-income answers are always present.
    f.comparativo.linhas = {
        {pergunta(u"Temos dinheiro para as contas de amanhã?"_s, u"Do we have cash for tomorrow?"_s),
         n.liquidezCorrente ? _t(lang, u"Liquidez"_s, u"Liquidity"_s) + u' ' + fmtRacio(n.liquidezCorrente) : kTraco},
        {pergunta(u"Onde estamos a perder dinheiro nos processos?"_s, u"Where are we leaking money?"_s),
         _t(lang, u"Contrib."_s, u"CM"_s) + u' ' + contrib},
        {pergunta(u"A equipa de vendas está a ser eficiente?"_s, u"Is the sales team efficient?"_s),
         n.receitaPorFte ? fmtEurPrefixed(*n.receitaPorFte) + u" / FTE"_s : kTraco},
        {pergunta(u"Quanto lucro este negócio vai gerar este ano?"_s, u"How much profit this year?"_s),
         fmtEurPrefixed(n.resultadoLiquido)},
        {pergunta(u"O valor da minha empresa está a aumentar?"_s, u"Is my company value rising?"_s),
         n.roePct ? u"ROE "_s + fmtPct(*n.roePct) : kTraco},
        {pergunta(u"O meu investimento está a render mais que o banco?"_s, u"Is ROI better than the bank?"_s),
         n.roiPct ? u"ROI "_s + fmtPct(*n.roiPct) : kTraco},
    };

    // Each row recomputes its own sums from month 1, so filling the table costs one full pass per
    // month up to M.
    if (comTabela) {
        for (int b = 1; b <= entrada.mes; ++b)
            f.tabela.append(visaoGeralLinhaMes(cliente, ano, b, lang));
    }
    return f;
}

} // namespace lumedra
