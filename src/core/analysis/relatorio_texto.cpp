// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/analysis/relatorio_texto.h"

#include "core/common/number_format.h"

#include <QStringList>

// GCC 12 reports a false overflow inside QStringBuilder when long chains with a QChar are
// inlined (the buffer is sized by the builder itself).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif

using namespace Qt::Literals::StringLiterals;

namespace lumedra::relatorio {

// Each block checks its own thresholds, and a figure that falls between them adds nothing to any
// list; the page's own lists come from listasPagina.
RelatorioListas listasTexto(const RelatorioFiguras &f, AppLang lang)
{
    RelatorioListas out;
    QStringList &pos = out.positivos;
    QStringList &ris = out.riscos;
    QStringList &con = out.conselhos;

    // A current ratio of 0 means there are no liabilities, so neither branch runs and no liquidity
    // line appears.
    if (f.liquidezCorrente >= 1.2) {
        pos << _t(lang, u"Liquidez corrente confortável (≥ 1,2)."_s, u"Comfortable current ratio (≥ 1.2)."_s);
    } else if (f.liquidezCorrente > 0) {
        ris << _t(lang, u"Liquidez corrente baixa (< 1,2) — risco de aperto de caixa."_s,
                  u"Low current ratio (< 1.2) — cash pressure risk."_s);
        con << _t(lang, u"Acelerar recebimentos, renegociar prazos com fornecedores e rever despesas fixas."_s,
                  u"Accelerate collections, renegotiate payables, review fixed costs."_s);
    }

    // A 5% margin adds a risk and an advice line; a margin of 0 or below is reported only when
    // there was revenue, so a year with no sales says nothing here.
    if (f.margemLiquidaPct >= 8) {
        pos << _t(lang, u"Margem líquida saudável (≥ 8%)."_s, u"Healthy net margin (≥ 8%)."_s);
    } else if (f.margemLiquidaPct > 0) {
        ris << _t(lang, u"Margem líquida apertada — pouca folga para imprevistos."_s,
                  u"Tight net margin — little buffer."_s);
        con << _t(lang, u"Rever preço/mix, reduzir CMVMC e controlar FSE."_s,
                  u"Review pricing/mix, reduce COGS and control OPEX."_s);
    } else if (f.receitaYtd > 0) {
        ris << _t(lang, u"Resultado líquido aproximado negativo — atenção urgente."_s,
                  u"Approximate net result negative — urgent attention."_s);
        con << _t(lang, u"Atacar custos fixos e procurar margem (subir preço, reduzir variáveis, melhorar produtividade)."_s,
                  u"Attack fixed costs and improve margin (pricing, variable costs, productivity)."_s);
    }

    // A turnover below 1 yields advice only when there are assets; it never adds a risk line.
    if (f.giroAtivo >= 1) {
        pos << _t(lang, u"Giro do ativo bom (≥ 1,0): ativos a gerar vendas."_s,
                  u"Good asset turnover (≥ 1.0): assets generating sales."_s);
    } else if (f.ativoTotal > 0) {
        con << _t(lang, u"Giro do ativo baixo: avaliar ativos imobilizados e acelerar rotação (vendas/stock/serviço)."_s,
                  u"Low asset turnover: review fixed assets and increase turnover."_s);
    }

    // DSO between 45 and 60, for example 52 days, adds nothing; the slow-collections risk also
    // needs a receivables balance above zero, and its day count is rounded to whole days.
    if (f.dso >= 60 && f.contasReceber > 0) {
        ris << _t(lang, u"Recebimentos lentos (AR ~%1 dias) — pressão na tesouraria."_s,
                  u"Slow collections (AR ~%1 days) — treasury pressure."_s)
                   .arg(formatFixed(f.dso, 0));
        con << _t(lang, u"Definir política de cobrança (prazo, lembretes, penalizações) e priorizar clientes em atraso."_s,
                  u"Set a collections policy (terms, reminders, penalties) and prioritize overdue customers."_s);
    } else if (f.dso > 0 && f.dso < 45) {
        pos << _t(lang, u"Cobrança rápida (< 45 dias)."_s, u"Fast collections (< 45 days)."_s);
    }

    // Both tiers need revenue in the month; a weight of 42% falls into the second tier and adds a
    // risk line with no advice.
    if (f.pesoPessoalMesPct > 50 && f.receitaMes > 0) {
        ris << _t(lang, u"Peso de pessoal elevado no mês (> 50% da receita)."_s,
                  u"High payroll weight this month (> 50% of revenue)."_s);
        con << _t(lang, u"Rever escalas/horas extra, otimizar equipa e garantir que a receita acompanha o crescimento de custos."_s,
                  u"Review schedules/overtime, optimize the team, and ensure revenue keeps up with cost growth."_s);
    } else if (f.pesoPessoalMesPct > 35 && f.receitaMes > 0) {
        ris << _t(lang, u"Peso de pessoal acima do ideal (35–50%)."_s, u"Payroll weight above ideal (35–50%)."_s);
    }

    // The COGS check has one tier: it applies above 70% of the month's revenue, and anything at or
    // below that adds nothing.
    if (f.pesoCmvMesPct > 70 && f.receitaMes > 0) {
        ris << _t(lang, u"CMVMC muito alto no mês (> 70%) — margem bruta em risco."_s,
                  u"COGS very high this month (> 70%) — gross margin at risk."_s);
        con << _t(lang, u"Renegociar compras, reduzir desperdício e rever preços/mix de produto."_s,
                  u"Renegotiate purchases, reduce waste, review pricing/product mix."_s);
    }

    // Scores from 26 to 50 add no line; only a score above 50 or one of 25 or less is mentioned.
    const QString score = QString::number(f.riscoScore);
    if (f.riscoScore > 50)
        ris << _t(lang, u"Risco global elevado (score %1/100)."_s, u"High overall risk (score %1/100)."_s).arg(score);
    else if (f.riscoScore <= 25)
        pos << _t(lang, u"Risco global baixo (score %1/100)."_s, u"Low overall risk (score %1/100)."_s).arg(score);

    // A burn of exactly zero, or a negative one, falls into the else branch and counts as a
    // positive.
    if (f.burn > 0) {
        ris << _t(lang, u"Cash burn (média 3 meses) ≈ %1/mês."_s, u"Cash burn (3-month avg) ≈ %1/month."_s)
                   .arg(moeda(f.burn));
        con << _t(lang, u"Garantir runway: reduzir burn ou reforçar caixa (financiamento/receita)."_s,
                  u"Secure runway: reduce burn or raise cash."_s);
    } else {
        pos << _t(lang, u"Caixa operacional não está a queimar (média recente ≥ 0)."_s,
                  u"No cash burn recently (avg ≥ 0)."_s);
    }
    return out;
}

// The figures and lists are computed once and shared by all sections; the result is plain text
// with a '\n' after every line, the last one included.
QString buildReportText(const Cliente &cliente, int ano, int mes, const QDateTime &pedidoEm,
                         const QDateTime &agora, AppLang lang)
{
    const RelatorioFiguras f = calcularFiguras(cliente, ano, mes);
    const RelatorioListas listas = listasTexto(f, lang);
    const auto t = [lang](const QString &pt, const QString &en) { return _t(lang, pt, en); };
    // Pads the month to two digits, so March gives "03" and the reference reads "2025-03" for year
    // 2025.
    const QString mes2 = QString::number(mes).rightJustified(2, u'0');
    const QString mesW = t(u"Mês"_s, u"Month"_s);
    const QString acum = t(u"Acum."_s, u"YTD"_s);

    QStringList l;
    l << u"LUMEDRA — "_s + t(u"RELATÓRIO DIGITAL"_s, u"DIGITAL REPORT"_s);
    // The year appears twice on this line, once on its own and once inside the year-month
    // reference.
    l << cliente.nome + u" • NIF "_s + cliente.nif + u" • "_s + t(u"Ano"_s, u"Year"_s) + u' '
            + QString::number(ano) + u" • "_s + t(u"Referência"_s, u"Reference"_s) + u' '
            + QString::number(ano) + u'-' + mes2;
    l << t(u"Pedido do relatório"_s, u"Report requested"_s) + u": "_s + dataHora(pedidoEm);
    l << t(u"Emitido em"_s, u"Generated at"_s) + u": "_s + dataHora(agora);
    l << QString();

    l << u"0) "_s + t(u"Resumo executivo"_s, u"Executive summary"_s);
    l << u"- "_s + t(u"Receita"_s, u"Revenue"_s) + u": "_s + mesW + u' ' + moeda(f.receitaMes) + u" | "_s
            + acum + u' ' + moeda(f.receitaYtd);
    l << u"- EBITDA: "_s + mesW + u' ' + moeda(f.ebitdaMes) + u" ("_s + percentagem(f.margemEbitdaMesPct)
            + u") | "_s + acum + u' ' + moeda(f.ebitdaYtd) + u" ("_s + percentagem(f.margemEbitdaPct) + u')';
    l << u"- "_s + t(u"Lucro"_s, u"Profit"_s) + u": "_s + mesW + u' ' + moeda(f.lucroMes) + u" ("_s
            + percentagem(f.margemLiquidaMesPct) + u") | "_s + acum + u' ' + moeda(f.lucroYtd) + u" ("_s
            + percentagem(f.margemLiquidaPct) + u')';
    l << u"- Cashflow: "_s + mesW + u' ' + moeda(f.fluxoCaixaMes) + u" | "_s + t(u"Caixa"_s, u"Cash"_s)
            + u" (YTD) "_s + moeda(f.caixa);
    // A headcount of zero prints a dash rather than "0".
    l << u"- "_s + t(u"Funcionários ativos"_s, u"Active employees"_s) + u": "_s
            + (f.headcount == 0 ? u"—"_s : QString::number(f.headcount));
    l << u"- "_s + t(u"Pesos (mês)"_s, u"Weights (month)"_s) + u": CMVMC "_s + percentagem(f.pesoCmvMesPct)
            + u" | FSE "_s + percentagem(f.pesoFseMesPct) + u" | "_s + t(u"Pessoal"_s, u"Payroll"_s) + u' '
            + percentagem(f.pesoPessoalMesPct);
    l << QString();

    l << u"1) "_s + t(u"Análise de Causa"_s, u"Cause Analysis"_s);
    l << u"- "_s + t(u"Variação Orçamental"_s, u"Budget vs Actual"_s) + u": "_s
            + t(u"Neste momento não existe “realizado” (lançamentos reais). O sistema assume Pressupostos como plano."_s,
                u"No “actuals” ledger yet. The system uses Assumptions as the plan."_s);
    l << u"- "_s + t(u"Receita vs Recebimentos"_s, u"Revenue vs Cash Receipts"_s) + u": "_s
            + t(u"AR (aprox.)"_s, u"AR (approx.)"_s) + u" = "_s + moeda(f.contasReceber);
    l << u"- "_s + t(u"Aging de Contas a Receber"_s, u"AR aging"_s) + u": "_s
            + t(u"Requer faturas por cliente (não disponível nesta versão)."_s,
                u"Requires invoice-by-customer data (not available)."_s);
    // The working capital need is receivables minus payables, with no inventory; 12 000 of
    // receivables and 5 000 of payables give 7 000.
    l << u"- "_s + t(u"Necessidade de Capital de Giro (NCG)"_s, u"Working Capital Need"_s) + u": "_s
            + moeda(f.contasReceber - f.contasPagar) + u' '
            + t(u"(aprox. sem stock)"_s, u"(approx. without inventory)"_s);
    // Fixed costs are FSE, OG, staff and depreciation to date, and the cost of goods sold is
    // counted as the only variable cost.
    l << u"- "_s + t(u"Custos Fixos vs Variáveis"_s, u"Fixed vs Variable Costs"_s) + u": "_s
            + t(u"Fixos (aprox.)"_s, u"Fixed (approx.)"_s) + u' '
            + moeda(f.fseYtd + f.ogYtd + f.pessoalYtd + f.depYtd) + u" | "_s
            + t(u"Variáveis (CMVMC)"_s, u"Variable (COGS)"_s) + u' ' + moeda(f.cmvYtd);
    l << u"- "_s + t(u"Conciliação Bancária"_s, u"Bank reconciliation"_s) + u": "_s
            + t(u"Requer saldo de extrato bancário para comparar (não disponível nesta versão)."_s,
                u"Requires bank statement balance to compare (not available)."_s);
    l << QString();

    l << u"2) "_s + t(u"Análise de Consequência"_s, u"Consequence Analysis"_s);
    // When the break-even does not apply, this line shows a zero amount, whereas the break-even
    // card shows "—".
    l << u"- "_s + t(u"Ponto de Equilíbrio"_s, u"Break-even"_s) + u": "_s
            + moeda(f.breakEvenAplicavel ? f.breakEven : 0.0);
    l << u"- "_s + t(u"Lucro Líquido Real"_s, u"Net Profit (approx.)"_s) + u": "_s + moeda(f.lucroYtd);
    // The gross margin ratio is stored as a fraction and scaled here, so 0.42 prints as a 42%
    // contribution margin.
    l << u"- "_s + t(u"Margem de Contribuição"_s, u"Contribution Margin"_s) + u": "_s
            + percentagem(f.margemBrutaRatio * 100);
    // Only a burn of exactly 0 prints a dash; a negative burn prints as money with no runway, and
    // the runway appears only when the burn is positive, to one decimal.
    l << u"- Cash Burn Rate: "_s + (f.burn != 0 ? moeda(f.burn) : u"—"_s) + u' '
            + (f.burn > 0 ? u"| Runway ≈ "_s + formatFixed(f.runway, 1) + t(u" meses"_s, u" months"_s)
                          : QString());
    // The six-month forecast line shows only the three-month cash average; no projection is
    // computed here.
    l << u"- Forecast (6 "_s + t(u"meses"_s, u"months"_s) + u"): "_s
            + t(u"média dos últimos 3 meses ="_s, u"3-month average ="_s) + u' ' + moeda(f.mediaCaixa3m);
    l << QString();

    l << u"3) "_s + t(u"Operação e Eficiência"_s, u"Operations & Efficiency"_s);
    l << u"- "_s + t(u"Giro do Ativo"_s, u"Asset Turnover"_s) + u": "_s + razao(f.giroAtivo);
    l << u"- "_s + t(u"Liquidez Corrente"_s, u"Current Ratio"_s) + u": "_s + razao(f.liquidezCorrente);
    l << u"- "_s + t(u"Capital de Giro"_s, u"Working Capital"_s) + u": "_s + moeda(f.capitalGiro);
    l << QString();

    l << u"4) "_s + t(u"Resultado e Valor"_s, u"Result & Value"_s);
    l << u"- "_s + t(u"Receita"_s, u"Revenue"_s) + u": "_s + moeda(f.receitaYtd);
    l << u"- "_s + t(u"EBITDA (aprox.)"_s, u"EBITDA (approx.)"_s) + u": "_s + moeda(f.ebitdaYtd);
    l << u"- "_s + t(u"Margem Bruta"_s, u"Gross Margin"_s) + u": "_s + percentagem(f.margemBrutaPct);
    l << u"- "_s + t(u"Margem Líquida"_s, u"Net Margin"_s) + u": "_s + percentagem(f.margemLiquidaPct);
    // Equity of zero prints a dash instead of dividing by it; negative equity is still divided,
    // and the ROE uses the year-to-date profit.
    l << u"- "_s + t(u"ROE (aprox.)"_s, u"ROE (approx.)"_s) + u": "_s
            + (f.capitalProprio == 0 ? u"—"_s : percentagem(f.lucroYtd / f.capitalProprio * 100));
    l << u"- "_s + t(u"Dívida/Capital Próprio"_s, u"Debt/Equity"_s) + u": "_s + razao(f.dividaCapital);
    l << QString();

    l << u"5) "_s + t(u"Resumo e Feedback"_s, u"Summary & Feedback"_s);
    // Empty lists print no heading at all, so a section with nothing to report leaves no trace in
    // the text.
    const auto bloco = [&l](const QString &titulo, const QStringList &itens) {
        if (itens.isEmpty())
            return;
        l << titulo;
        for (const QString &s : itens)
            l << u"  • "_s + s;
    };
    bloco(t(u"Pontos positivos:"_s, u"Positives:"_s), listas.positivos);
    bloco(t(u"Pontos negativos / riscos:"_s, u"Negatives / risks:"_s), listas.riscos);
    bloco(t(u"Recomendações práticas:"_s, u"Practical recommendations:"_s), listas.conselhos);
    l << QString();
    l << t(u"Nota: indicadores “aprox.” são estimativas baseadas nos Pressupostos e nos mapas atuais do Lumedra. Para análises como Aging por cliente ou Conciliação Bancária, é necessário registo de faturas/extratos."_s,
           u"Note: “approx.” indicators are estimates based on Assumptions and current Lumedra statements. AR aging and bank reconciliation require invoice/bank data."_s);

    // Lines are joined with '\n' rather than join(), so the text always ends with a newline,
    // including after the final note.
    QString out;
    for (const QString &s : l)
        out += s + u'\n';
    return out;
}

} // namespace lumedra::relatorio
