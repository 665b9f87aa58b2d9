// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/analysis/relatorio_digital.h"

#include "core/analysis/agregacao.h"
#include "core/common/number_format.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace lumedra::relatorio {

namespace {

// Zero revenue gives 0 instead of a division by zero. For example, 25 of 200 gives 12.5.
double pctOf(double part, double receita)
{
    return receita == 0 ? 0.0 : part / receita * 100;
}

// Net cash flow of a set of lines as the report defines it: no staff costs.
double fluxoCaixa(const SomasTipo &s)
{
    // Receipts minus payments, minus asset purchases, plus financing received, minus financing
    // repaid. Staff costs are not part of this flow.
    return s.recebimentos() - s.pagamentos() - s[PressupostoTipo::ativo]
        + s[PressupostoTipo::financiamentoEntrada] - s[PressupostoTipo::financiamentoSaida];
}

QString rotulo(const QString &label, const QString &valor)
{
    return label + u": "_s + valor;
}

// Two-digit month, so 3 becomes "03".
QString mes2(int m)
{
    return QString::number(m).rightJustified(2, u'0');
}

} // namespace

QString moeda(double x)
{
    // NaN and infinite values print as "—" instead of a number.
    return std::isfinite(x) ? fmtEur(x) : u"—"_s;
}

QString percentagem(double x)
{
    return formatFixed(x, 1) + u'%';
}

QString razao(double x)
{
    return formatFixed(x, 2);
}

QString variacaoMoeda(double x)
{
    // Zero counts as non-negative and gets the "+" sign.
    return x >= 0 ? u'+' + moeda(x) : moeda(x);
}

QString variacaoPercentagem(double x)
{
    return x >= 0 ? u'+' + percentagem(x) : percentagem(x);
}

QString dataHora(const QDateTime &t)
{
    return t.toString(u"yyyy-MM-dd HH:mm"_s);
}

// Works on a const client and reads only through the NoCreate accessors. Each SomasTipo total
// comes in two versions: one over the reference month alone and one over months 1..@p mes.
RelatorioFiguras calcularFiguras(const Cliente &c, int ano, int mes)
{
    RelatorioFiguras f;
    f.ano = ano;
    f.mes = mes;

    const SomasTipo sm = somasTipo(pressupostosMesNoCreate(c, ano, mes));
    const SomasTipo s = somasTipo(pressupostosYTDNoCreate(c, ano, mes));

    f.receitaYtd = s.receita();
    f.receitaMes = sm.receita();
    f.cmvYtd = s[PressupostoTipo::mercadorias];
    f.cmvMes = sm[PressupostoTipo::mercadorias];
    f.fseYtd = s[PressupostoTipo::fse];
    f.fseMes = sm[PressupostoTipo::fse];
    f.ogYtd = s[PressupostoTipo::outroGasto];
    f.ogMes = sm[PressupostoTipo::outroGasto];
    f.depYtd = s[PressupostoTipo::depreciacao];
    f.depMes = sm[PressupostoTipo::depreciacao];
    f.pessoalYtd = pessoalYTD(c, ano, mes);
    // The month's staff cost is the difference of two YTD totals. For example, 9000 up to March
    // minus 6000 up to February gives 3000 for March.
    f.pessoalMes = f.pessoalYtd - pessoalYTD(c, ano, mes - 1);

    const double r = f.receitaYtd;
    const double rm = f.receitaMes;
    // EBITDA leaves depreciation out; profit then subtracts it.
    f.ebitdaYtd = r - (f.cmvYtd + f.fseYtd + f.ogYtd + f.pessoalYtd);
    f.ebitdaMes = rm - (f.cmvMes + f.fseMes + f.ogMes + f.pessoalMes);
    f.lucroYtd = f.ebitdaYtd - f.depYtd;
    f.lucroMes = f.ebitdaMes - f.depMes;

    // The gross margin is kept as a fraction for the break-even division below, and as a
    // percentage for display.
    f.margemBrutaRatio = r == 0 ? 0.0 : (r - f.cmvYtd) / r;
    f.margemBrutaPct = f.margemBrutaRatio * 100;
    f.margemEbitdaPct = pctOf(f.ebitdaYtd, r);
    f.margemLiquidaPct = pctOf(f.lucroYtd, r);
    f.margemBrutaMesPct = rm == 0 ? 0.0 : (rm - f.cmvMes) / rm * 100;
    f.margemEbitdaMesPct = pctOf(f.ebitdaMes, rm);
    f.margemLiquidaMesPct = pctOf(f.lucroMes, rm);
    f.pesoCmvPct = pctOf(f.cmvYtd, r);
    f.pesoFsePct = pctOf(f.fseYtd, r);
    f.pesoPessoalPct = pctOf(f.pessoalYtd, r);
    f.pesoCmvMesPct = pctOf(f.cmvMes, rm);
    f.pesoFseMesPct = pctOf(f.fseMes, rm);
    f.pesoPessoalMesPct = pctOf(f.pessoalMes, rm);

    f.recebimentos = s.recebimentos();
    f.taxaCobrancaPct = pctOf(f.recebimentos, r);
    // Receivables are approximated as revenue not yet received, floored at 0. For example, revenue
    // 12000 with 9000 received gives 3000.
    f.contasReceber = std::max(0.0, r - f.recebimentos);
    const double mediaMensal = mes > 0 ? r / mes : 0.0;
    // DSO is receivables divided by average monthly revenue, times 30. For example, mes 3 and
    // revenue 12000 give an average of 4000, and AR 3000 gives 22.5 days.
    f.dso = mediaMensal > 0 ? f.contasReceber / mediaMensal * 30 : 0.0;
    // "Caixa" is the cumulative YTD net flow defined by fluxoCaixa, not an opening balance plus
    // flow.
    f.caixa = fluxoCaixa(s);
    f.fluxoCaixaMes = fluxoCaixa(sm);
    f.contasPagar = s.contasPagar();
    f.emprestimos = s.emprestimos();
    f.passivo = f.contasPagar + f.emprestimos;
    // Without liabilities the ratio is 0. The lists and tiles below treat 0 as no value, while
    // riscoScore gives it 20 points.
    f.liquidezCorrente = f.passivo > 0 ? (f.contasReceber + f.caixa) / f.passivo : 0.0;
    f.capitalGiro = f.caixa + f.contasReceber - f.passivo;
    f.ativoTotal = s[PressupostoTipo::ativo] + f.caixa + f.contasReceber
        + sm[PressupostoTipo::ativoFinanceiro];
    f.capitalProprio = f.ativoTotal - f.passivo;
    // Both ratios are 0 when their divisor is not positive, rather than negative or infinite.
    f.dividaCapital = f.capitalProprio > 0 ? f.passivo / f.capitalProprio : 0.0;
    f.giroAtivo = f.ativoTotal > 0 ? r / f.ativoTotal : 0.0;

    // Break-even is fixed costs divided by the gross-margin fraction. For example, 6000 of costs
    // at 0.4 gives 15000. Revenue of 12000 then gives a coverage of 0.8, which is clamped to 0..2.
    f.breakEvenAplicavel = f.margemBrutaRatio > 0 && r > 0;
    if (f.breakEvenAplicavel) {
        f.breakEven = (f.ogYtd + f.fseYtd + f.pessoalYtd + f.depYtd) / f.margemBrutaRatio;
        if (f.breakEven > 0)
            f.cobertura = std::clamp(r / f.breakEven, 0.0, 2.0);
    }

    // Months without lines are left out of the average, not counted as zero.
    double soma = 0;
    int n = 0;
    // Looks back over the reference month and the two months before it. Months before January and
    // months without lines are skipped, so in February at most two months are averaged.
    for (int m = mes; m >= mes - 2; --m) {
        if (m < 1 || m > 12)
            continue;
        const QList<PressupostoItem> l = pressupostosMesNoCreate(c, ano, m);
        if (l.isEmpty())
            continue;
        soma += fluxoCaixa(somasTipo(l));
        ++n;
    }
    f.mediaCaixa3m = n > 0 ? soma / n : 0.0;
    // Burn exists only when the average flow is negative, and runway only when cash is also
    // positive. For example, cash 6000 with an average of -2000 gives a burn of 2000 and a runway
    // of 3 months.
    f.burn = f.mediaCaixa3m < 0 ? -f.mediaCaixa3m : 0.0;
    f.runway = f.burn > 0 && f.caixa > 0 ? f.caixa / f.burn : 0.0;

    f.headcount = headcountAteMes(c, ano, mes);
    f.headcountMedio = headcountMedioYtd(c, ano, mes);
    // With no headcount the per-employee month figures keep their defaults.
    if (f.headcount > 0) {
        f.custoPorFuncMes = f.pessoalMes / f.headcount;
        f.receitaPorFuncMes = rm / f.headcount;
        f.ebitdaPorFuncMes = f.ebitdaMes / f.headcount;
        f.lucroPorFuncMes = f.lucroMes / f.headcount;
    }
    if (f.headcountMedio > 0) {
        // Dividing by mes times the average headcount gives a monthly per-head figure. For
        // example, 9000 over 3 months with 2 people on average gives 1500.
        f.custoMedioPorFuncYtd = f.pessoalYtd / (mes * f.headcountMedio);
        f.receitaMediaPorFuncYtd = r / (mes * f.headcountMedio);
    }

    // The previous-month figures are filled only from February on. In January they stay empty, and
    // the tiles then show no variation line.
    if (mes >= 2) {
        const SomasTipo sp = somasTipo(pressupostosMesNoCreate(c, ano, mes - 1));
        const double pessoalAnterior = pessoalYTD(c, ano, mes - 1) - pessoalYTD(c, ano, mes - 2);
        f.receitaMesAnterior = sp.receita();
        f.ebitdaMesAnterior = sp.receita()
            - (sp[PressupostoTipo::mercadorias] + sp[PressupostoTipo::fse]
               + sp[PressupostoTipo::outroGasto] + pessoalAnterior);
    }

    f.riscoScore = riscoScore(f.dso, f.fluxoCaixaMes, f.dividaCapital, f.liquidezCorrente,
                               f.margemLiquidaPct, f.runway);
    return f;
}

// Adds points from six independent bands. The maximum is 25 + 15 + 20 + 15 + 12 + 4 = 91, and the
// result is never negative. For example, liquidity 1.1 (15), debt ratio 1 (0), margin 5 (6),
// runway 4 (8), DSO 30 (0) and a positive month flow (0) give 29.
int riscoScore(double dso, double fluxoCaixaMes, double dividaCapital, double liquidez,
                double margemLiquida, double runway)
{
    int s = 0;
    if (liquidez <= 0)
        s += 20;
    else if (liquidez < 1)
        s += 25;
    else if (liquidez < 1.2)
        s += 15;
    else if (liquidez < 2)
        s += 5;

    if (dividaCapital > 2.5)
        s += 15;
    else if (dividaCapital > 1.5)
        s += 8;

    if (margemLiquida < 0)
        s += 20;
    else if (margemLiquida < 4)
        s += 12;
    else if (margemLiquida < 8)
        s += 6;

    // A runway of 0 means there is no burn or no positive cash, so it adds nothing.
    if (runway > 0 && runway < 3)
        s += 15;
    else if (runway >= 3 && runway < 6)
        s += 8;

    if (dso >= 90)
        s += 12;
    else if (dso >= 60)
        s += 6;

    if (fluxoCaixaMes < 0)
        s += 4;
    return s;
}

// The bands are 0..25 low, 26..50 medium, 51..75 high and above 75 critical.
QString riscoNivel(int score, AppLang lang)
{
    if (score <= 25)
        return _t(lang, u"Baixo"_s, u"Low"_s);
    if (score <= 50)
        return _t(lang, u"Médio"_s, u"Medium"_s);
    if (score <= 75)
        return _t(lang, u"Alto"_s, u"High"_s);
    return _t(lang, u"Crítico"_s, u"Critical"_s);
}

// Each rule appends in a fixed order to some of the three lists. A score from 26 to 50 adds no
// score item.
RelatorioListas listasPagina(const RelatorioFiguras &f, AppLang lang)
{
    RelatorioListas out;
    QStringList &pos = out.positivos;
    QStringList &ris = out.riscos;
    QStringList &con = out.conselhos;
    const QString score = QString::number(f.riscoScore);

    if (f.riscoScore <= 25)
        pos << _t(lang, u"Risco global baixo (score %1/100)."_s, u"Low overall risk (score %1/100)."_s).arg(score);
    else if (f.riscoScore > 50)
        ris << _t(lang, u"Risco global elevado (score %1/100)."_s, u"High overall risk (score %1/100)."_s).arg(score);

    // A ratio of 0, meaning no liabilities, adds nothing to any list.
    if (f.liquidezCorrente >= 1.2) {
        pos << _t(lang, u"Liquidez corrente confortável (≥ 1,2)."_s, u"Comfortable current ratio (≥ 1.2)."_s);
    } else if (f.liquidezCorrente > 0) {
        ris << _t(lang, u"Liquidez corrente baixa (< 1,2) — risco de aperto de caixa."_s,
                  u"Low current ratio (< 1.2) — cash pressure risk."_s);
        con << _t(lang, u"Acelerar recebimentos, renegociar prazos e rever despesas fixas."_s,
                  u"Accelerate collections, renegotiate payables, review fixed costs."_s);
    }

    // A zero or negative month margin is reported as a negative result only when there was revenue
    // in the month. With no revenue, nothing is added.
    if (f.margemLiquidaMesPct >= 8) {
        pos << _t(lang, u"Margem líquida do mês saudável (≥ 8%)."_s, u"Healthy monthly net margin (≥ 8%)."_s);
    } else if (f.margemLiquidaMesPct > 0) {
        ris << _t(lang, u"Margem líquida do mês apertada."_s, u"Tight monthly net margin."_s);
        con << _t(lang, u"Rever preço/mix, reduzir CMVMC e controlar FSE."_s,
                  u"Review pricing/mix, reduce COGS and control OPEX."_s);
    } else if (f.receitaMes > 0) {
        ris << _t(lang, u"Resultado do mês negativo."_s, u"Monthly result negative."_s);
    }

    // A DSO from 45 up to 60 days, or 60 or more with no receivables, adds nothing.
    if (f.dso >= 60 && f.contasReceber > 0) {
        ris << _t(lang, u"Recebimentos lentos (AR ~%1 dias)."_s, u"Slow collections (AR ~%1 days)."_s)
                   .arg(formatFixed(f.dso, 0));
        con << _t(lang, u"Definir rotinas de cobrança e priorizar clientes em atraso."_s,
                  u"Set collections routines and prioritize overdue customers."_s);
    } else if (f.dso > 0 && f.dso < 45) {
        pos << _t(lang, u"Cobrança rápida (< 45 dias)."_s, u"Fast collections (< 45 days)."_s);
    }

    if (f.pesoPessoalMesPct > 50 && f.receitaMes > 0) {
        ris << _t(lang, u"Peso de pessoal elevado no mês (> 50% da receita)."_s,
                  u"High payroll weight this month (> 50% of revenue)."_s);
        con << _t(lang, u"Otimizar equipa e garantir que a receita acompanha os custos."_s,
                  u"Optimize team structure and ensure revenue keeps up with costs."_s);
    }

    if (f.runway > 0 && f.runway < 6) {
        ris << _t(lang, u"Runway curto (< 6 meses) se mantiver o burn atual."_s,
                  u"Short runway (< 6 months) at current burn rate."_s);
        con << _t(lang, u"Reduzir burn, adiar CAPEX e/ou reforçar financiamento."_s,
                  u"Reduce burn, postpone CAPEX and/or raise financing."_s);
    }

    // This rule always adds one item, so the positive list or the risk list always has at least
    // one entry.
    if (f.fluxoCaixaMes >= 0)
        pos << _t(lang, u"Cashflow do mês positivo."_s, u"Monthly cashflow positive."_s);
    else
        ris << _t(lang, u"Cashflow do mês negativo."_s, u"Monthly cashflow negative."_s);
    return out;
}

RelatorioBreakEven breakEvenCard(const RelatorioFiguras &f, AppLang lang)
{
    RelatorioBreakEven b;
    // The bar is clamped to 0..1 even though coverage can reach 2. When break-even does not apply,
    // coverage is 0 and the bar is empty.
    b.valor = f.breakEvenAplicavel ? moeda(f.breakEven) : u"—"_s;
    b.progresso = std::clamp(f.cobertura, 0.0, 1.0);
    if (!f.breakEvenAplicavel)
        b.texto = _t(lang, u"Break-even não aplicável: margem de contribuição ≤ 0 (CMVMC ≥ receita)."_s,
                     u"Break-even not applicable: contribution margin ≤ 0 (COGS ≥ revenue)."_s);
    else if (f.cobertura >= 1)
        b.texto = _t(lang, u"Acima do break-even (≥ 100%)."_s, u"Above break-even (≥ 100%)."_s);
    else
        b.texto = _t(lang, u"Abaixo do break-even (< 100%)."_s, u"Below break-even (< 100%)."_s);
    return b;
}

namespace {

// The percentage is added only when the previous value is not zero. For example, 1200 against 1000
// gives +200 and +20,0%.
QString linhaVariacao(double atual, double anterior)
{
    const double delta = atual - anterior;
    QString s = variacaoMoeda(delta);
    if (anterior != 0)
        s += u" • "_s + variacaoPercentagem(delta / anterior * 100);
    return s;
}

} // namespace

// The good, warn and danger flags are set separately. A tile with none of them set is neutral.
QList<RelatorioTile> painelIndicadores(const RelatorioFiguras &f, AppLang lang)
{
    const QString acum = _t(lang, u"Acum."_s, u"YTD"_s);
    const QString margemYtd = _t(lang, u"Margem YTD"_s, u"YTD margin"_s);
    QList<RelatorioTile> t;

    {
        RelatorioTile x{u"receita"_s, _t(lang, u"Receita"_s, u"Revenue"_s), moeda(f.receitaMes),
                        rotulo(acum, moeda(f.receitaYtd)), {}};
        // Without a previous month the change counts as 0. A January revenue tile is therefore
        // never warn, and it is good when YTD revenue is positive.
        const double delta = f.receitaMesAnterior ? f.receitaMes - *f.receitaMesAnterior : 0.0;
        if (f.receitaMesAnterior)
            x.variacao = linhaVariacao(f.receitaMes, *f.receitaMesAnterior);
        x.good = f.receitaYtd > 0 && delta >= 0;
        x.warn = delta < 0;
        t << x;
    }
    {
        RelatorioTile x{u"ebitda"_s, u"EBITDA"_s, moeda(f.ebitdaMes),
                        rotulo(acum, moeda(f.ebitdaYtd)) + u" • "_s
                            + rotulo(margemYtd, percentagem(f.margemEbitdaPct)),
                        {}};
        if (f.ebitdaMesAnterior)
            x.variacao = linhaVariacao(f.ebitdaMes, *f.ebitdaMesAnterior);
        x.good = f.ebitdaYtd > 0;
        x.danger = f.ebitdaYtd < 0;
        t << x;
    }
    {
        RelatorioTile x{u"lucro"_s, _t(lang, u"Lucro"_s, u"Profit"_s), moeda(f.lucroMes),
                        rotulo(acum, moeda(f.lucroYtd)) + u" • "_s
                            + rotulo(margemYtd, percentagem(f.margemLiquidaPct)),
                        {}};
        x.good = f.lucroYtd > 0;
        x.danger = f.lucroYtd < 0;
        t << x;
    }
    {
        RelatorioTile x{u"cashflowMes"_s, _t(lang, u"Cashflow do mês"_s, u"Monthly cashflow"_s),
                        moeda(f.fluxoCaixaMes),
                        rotulo(_t(lang, u"Caixa acum."_s, u"YTD cash"_s), moeda(f.caixa)) + u" • "_s
                            + rotulo(_t(lang, u"CF 3M"_s, u"3M cashflow"_s), moeda(f.mediaCaixa3m)),
                        {}};
        // The danger flag depends only on cumulative cash. With positive cash, the sign of the
        // three-month average chooses between good and warn.
        x.good = f.caixa > 0 && f.mediaCaixa3m >= 0;
        x.warn = f.caixa > 0 && f.mediaCaixa3m < 0;
        x.danger = f.caixa <= 0;
        t << x;
    }
    {
        RelatorioTile x{u"margemBruta"_s, _t(lang, u"Margem bruta"_s, u"Gross margin"_s),
                        percentagem(f.margemBrutaMesPct),
                        rotulo(acum, percentagem(f.margemBrutaPct)) + u" • "_s
                            + rotulo(_t(lang, u"CMVMC YTD"_s, u"COGS YTD"_s), moeda(f.cmvYtd)),
                        {}};
        // The flags follow the YTD gross margin, while the tile's main value is the month margin.
        x.good = f.margemBrutaPct >= 30;
        x.warn = f.margemBrutaPct > 0 && f.margemBrutaPct < 30;
        x.danger = f.receitaYtd > 0 && f.margemBrutaPct <= 0;
        t << x;
    }
    {
        RelatorioTile x{u"liquidez"_s, _t(lang, u"Liquidez corrente"_s, u"Current ratio"_s),
                        razao(f.liquidezCorrente),
                        rotulo(_t(lang, u"Capital de giro"_s, u"Working capital"_s), moeda(f.capitalGiro)),
                        {}};
        // A ratio of exactly 0 (no liabilities) sets no flag. A ratio of exactly 1 counts as
        // danger.
        x.good = f.liquidezCorrente >= 1.2;
        x.warn = f.liquidezCorrente > 1 && f.liquidezCorrente < 1.2;
        x.danger = f.liquidezCorrente > 0 && f.liquidezCorrente <= 1;
        t << x;
    }
    {
        const double arAp = f.contasReceber - f.contasPagar;
        RelatorioTile x{u"capitalGiro"_s, _t(lang, u"Capital de giro"_s, u"Working capital"_s),
                        moeda(f.capitalGiro),
                        rotulo(_t(lang, u"AR − AP (aprox.)"_s, u"AR − AP (approx.)"_s), moeda(arAp)), {}};
        x.good = f.capitalGiro >= 0;
        x.danger = f.capitalGiro < 0;
        t << x;
    }
    {
        RelatorioTile x{u"ar"_s, _t(lang, u"AR (aprox.)"_s, u"AR (approx.)"_s), moeda(f.contasReceber),
                        rotulo(_t(lang, u"Cobrança (YTD)"_s, u"Collections (YTD)"_s), percentagem(f.taxaCobrancaPct))
                            + u" • "_s + rotulo(_t(lang, u"Dias"_s, u"Days"_s), formatFixed(f.dso, 0)),
                        {}};
        // A DSO from 45 up to 60 days leaves this tile neutral.
        x.good = f.contasReceber > 0 && f.dso > 0 && f.dso < 45;
        x.warn = f.contasReceber > 0 && f.dso >= 60;
        t << x;
    }
    {
        RelatorioTile x{u"dividaCapital"_s, _t(lang, u"Dívida / CP"_s, u"Debt / Equity"_s),
                        razao(f.dividaCapital),
                        rotulo(_t(lang, u"Passivo (aprox.)"_s, u"Liabilities (approx.)"_s), moeda(f.passivo)), {}};
        x.good = f.dividaCapital > 0 && f.dividaCapital <= 1.5;
        x.warn = f.dividaCapital > 1.5 && f.dividaCapital <= 2.5;
        x.danger = f.dividaCapital > 2.5;
        t << x;
    }
    {
        // No burn shows "—" and counts as good.
        RelatorioTile x{u"burn"_s, u"Burn rate"_s, f.burn == 0 ? u"—"_s : moeda(f.burn),
                        _t(lang, u"Média 3 meses"_s, u"3-month avg"_s), {}};
        x.good = f.burn == 0;
        x.danger = f.burn > 0;
        t << x;
    }
    {
        RelatorioTile x{u"runway"_s, u"Runway"_s,
                        f.runway == 0 ? u"—"_s
                                      : formatFixed(f.runway, 1) + u' ' + _t(lang, u"meses"_s, u"months"_s),
                        _t(lang, u"com base no burn"_s, u"based on burn"_s), {}};
        x.good = f.runway >= 6;
        x.warn = f.runway > 0 && f.runway < 6;
        t << x;
    }
    {
        RelatorioTile x{u"lucroMes"_s, _t(lang, u"Lucro do mês"_s, u"Monthly profit"_s), moeda(f.lucroMes),
                        rotulo(u"Ref."_s, mes2(f.mes)), {}};
        x.good = f.lucroMes > 0;
        x.danger = f.lucroMes < 0;
        t << x;
    }
    return t;
}

QList<RelatorioTile> painelPessoas(const RelatorioFiguras &f, AppLang lang)
{
    const QString mediaYtd = _t(lang, u"Média YTD"_s, u"YTD avg"_s);
    const QString margemMes = _t(lang, u"Margem (mês)"_s, u"Margin (month)"_s);
    // When there is no headcount, every per-employee value shows "—" and no productivity flag is
    // set.
    const bool temPessoas = f.headcount >= 1;
    const auto porFunc = [&](double v) { return temPessoas ? moeda(v) : u"—"_s; };
    // Exactly zero is taken as having no YTD average to show.
    const auto ouTraco = [](double v) { return v == 0 ? u"—"_s : moeda(v); };
    QList<RelatorioTile> t;

    {
        RelatorioTile x{u"ativos"_s, _t(lang, u"Ativos"_s, u"Headcount"_s),
                        f.headcount == 0 ? u"—"_s : QString::number(f.headcount),
                        rotulo(mediaYtd, formatFixed(f.headcountMedio, 1)), {}};
        x.good = f.headcount >= 1;
        x.warn = f.headcount == 0;
        t << x;
    }
    {
        RelatorioTile x{u"custoPessoal"_s, _t(lang, u"Custo pessoal"_s, u"Payroll cost"_s), moeda(f.pessoalMes),
                        rotulo(_t(lang, u"Acum."_s, u"YTD"_s), moeda(f.pessoalYtd)) + u" • "_s
                            + rotulo(_t(lang, u"% receita (mês)"_s, u"% revenue (month)"_s),
                                     percentagem(f.pesoPessoalMesPct)),
                        {}};
        x.good = f.pesoPessoalMesPct > 0 && f.pesoPessoalMesPct <= 35;
        x.warn = f.pesoPessoalMesPct > 35 && f.pesoPessoalMesPct <= 50;
        x.danger = f.pesoPessoalMesPct > 50;
        t << x;
    }
    // Revenue per employee against cost per employee colours both productivity tiles.
    const double r = f.receitaPorFuncMes;
    const double c = f.custoPorFuncMes;
    // Month revenue per employee is compared with 1.5 and 2.5 times the cost per employee. For
    // example, a cost of 2000 and revenue of 4000 is 2.0 times, which is warn.
    const bool prodGood = temPessoas && r >= 2.5 * c;
    const bool prodWarn = temPessoas && r >= 1.5 * c && r < 2.5 * c;
    const bool prodDanger = temPessoas && r < 1.5 * c;
    {
        RelatorioTile x{u"custoFunc"_s, _t(lang, u"Custo/func"_s, u"Cost/employee"_s), porFunc(c),
                        rotulo(mediaYtd, ouTraco(f.custoMedioPorFuncYtd)), {}};
        x.good = prodGood;
        x.warn = prodWarn;
        x.danger = prodDanger;
        t << x;
    }
    {
        RelatorioTile x{u"receitaFunc"_s, _t(lang, u"Receita/func"_s, u"Revenue/employee"_s), porFunc(r),
                        rotulo(mediaYtd, ouTraco(f.receitaMediaPorFuncYtd)), {}};
        x.good = prodGood;
        x.warn = prodWarn;
        x.danger = prodDanger;
        t << x;
    }
    {
        RelatorioTile x{u"ebitdaFunc"_s, _t(lang, u"EBITDA/func"_s, u"EBITDA/employee"_s),
                        porFunc(f.ebitdaPorFuncMes), rotulo(margemMes, percentagem(f.margemEbitdaMesPct)), {}};
        x.good = temPessoas && f.ebitdaPorFuncMes > 0;
        x.danger = temPessoas && f.ebitdaPorFuncMes < 0;
        t << x;
    }
    {
        RelatorioTile x{u"lucroFunc"_s, _t(lang, u"Lucro/func"_s, u"Profit/employee"_s),
                        porFunc(f.lucroPorFuncMes), rotulo(margemMes, percentagem(f.margemLiquidaMesPct)), {}};
        x.good = temPessoas && f.lucroPorFuncMes > 0;
        x.danger = temPessoas && f.lucroPorFuncMes < 0;
        t << x;
    }
    return t;
}

QList<RelatorioTile> painelRisco(const RelatorioFiguras &f, AppLang lang)
{
    const QString acum = _t(lang, u"Acum."_s, u"YTD"_s);
    QList<RelatorioTile> t;
    {
        RelatorioTile x{u"risco"_s, _t(lang, u"Risco (score)"_s, u"Risk (score)"_s),
                        QString::number(f.riscoScore) + u"/100"_s,
                        rotulo(_t(lang, u"Nível"_s, u"Level"_s), riscoNivel(f.riscoScore, lang)), {}};
        x.good = f.riscoScore <= 25;
        x.warn = f.riscoScore > 25 && f.riscoScore <= 50;
        x.danger = f.riscoScore > 50;
        t << x;
    }
    {
        const double v = f.pesoCmvMesPct;
        RelatorioTile x{u"pesoCmv"_s, _t(lang, u"Peso CMVMC"_s, u"COGS weight"_s), percentagem(v),
                        rotulo(acum, percentagem(f.pesoCmvPct)), {}};
        x.good = v > 0 && v <= 60;
        x.warn = v > 60 && v <= 70;
        x.danger = v > 70;
        t << x;
    }
    {
        const double v = f.pesoFseMesPct;
        RelatorioTile x{u"pesoFse"_s, _t(lang, u"Peso FSE"_s, u"OPEX (FSE) weight"_s), percentagem(v),
                        rotulo(acum, percentagem(f.pesoFsePct)), {}};
        // Unlike the cost-of-goods and staff tiles, a FSE weight of 0 counts as good.
        x.good = v >= 0 && v <= 25;
        x.warn = v > 25 && v <= 35;
        x.danger = v > 35;
        t << x;
    }
    {
        const double v = f.pesoPessoalMesPct;
        RelatorioTile x{u"pesoPessoal"_s, _t(lang, u"Peso Pessoal"_s, u"Payroll weight"_s), percentagem(v),
                        rotulo(acum, percentagem(f.pesoPessoalPct)), {}};
        x.good = v > 0 && v <= 35;
        x.warn = v > 35 && v <= 50;
        x.danger = v > 50;
        t << x;
    }
    {
        RelatorioTile x{u"cobrancas"_s, _t(lang, u"Cobranças"_s, u"Collections"_s),
                        formatFixed(f.dso, 0) + u' ' + _t(lang, u"dias"_s, u"days"_s),
                        rotulo(_t(lang, u"Taxa (YTD)"_s, u"Rate (YTD)"_s), percentagem(f.taxaCobrancaPct))
                            + u" • "_s + rotulo(u"AR"_s, moeda(f.contasReceber)),
                        {}};
        x.good = f.dso > 0 && f.dso < 45;
        x.warn = f.dso >= 45 && f.dso < 60;
        x.danger = f.dso >= 60;
        t << x;
    }
    {
        RelatorioTile x{u"cashflow"_s, _t(lang, u"Cashflow (mês)"_s, u"Cashflow (month)"_s),
                        moeda(f.fluxoCaixaMes),
                        rotulo(_t(lang, u"Caixa acum."_s, u"YTD cash"_s), moeda(f.caixa)), {}};
        x.good = f.fluxoCaixaMes >= 0;
        x.danger = f.fluxoCaixaMes < 0;
        t << x;
    }
    return t;
}

QList<RelatorioMesLinha> tabelaMeses(const Cliente &c, int ano, const QDateTime &now)
{
    // Each month's flow is computed once and then reused for both the running cash and the
    // three-month windows below.
    const int ultimo = ultimoMesComDados(c, ano, now);
    QList<double> fluxos; // month flows 1..ultimo; a month without lines flows 0
    for (int m = 1; m <= ultimo; ++m)
        fluxos << fluxoCaixa(somasTipo(pressupostosMesNoCreate(c, ano, m)));

    QList<RelatorioMesLinha> rows;
    double caixaAcum = 0;
    double pessoal = 0;
    for (int b = 1; b <= ultimo; ++b) {
        caixaAcum += fluxos[b - 1];
        // Staff cost is accumulated month by month, so pessoal always holds the total for months
        // 1..b.
        pessoal += pessoalMensal(c, YearMonth{ano, b});

        const SomasTipo s = somasTipo(pressupostosYTDNoCreate(c, ano, b));
        const double d = s.receita();
        const double cmv = s[PressupostoTipo::mercadorias];
        const double ebitda = d - (cmv + s[PressupostoTipo::fse] + s[PressupostoTipo::outroGasto] + pessoal);
        const double lucro = ebitda - s[PressupostoTipo::depreciacao];
        const double g = d == 0 ? 0.0 : (d - cmv) / d;
        const bool aplicavel = g > 0 && d > 0;
        double breakEven = 0;
        double cobertura = 0;
        if (aplicavel) {
            breakEven = (s[PressupostoTipo::outroGasto] + s[PressupostoTipo::fse] + pessoal
                         + s[PressupostoTipo::depreciacao]) / g;
            if (breakEven > 0)
                cobertura = std::clamp(d / breakEven, 0.0, 2.0);
        }

        double soma = 0;
        int n = 0;
        // Unlike calcularFiguras, this window counts months without lines as a zero flow. It still
        // stops at January, so row 1 averages one month and row 2 averages two.
        for (int m = b; m >= std::max(b - 2, 1); --m, ++n)
            soma += fluxos[m - 1];
        const double media = soma / n;
        const double burn = media < 0 ? -media : 0.0;

        RelatorioMesLinha row;
        row.mes = b;
        row.receitaYtd = d;
        row.ebitdaYtd = ebitda;
        row.lucroYtd = lucro;
        row.caixaYtd = caixaAcum;
        if (aplicavel)
            row.breakEven = breakEven;
        if (burn > 0)
            row.runway = caixaAcum / burn;

        // The levels are 0 OK, 1 watch and 2 risk. Each later check can only raise the level,
        // never lower it.
        int nivel = 0;
        if (d <= 0)
            nivel = 2;
        // The margin is a fraction here, so 0.02 means 2%.
        const double margem = d == 0 ? 0.0 : lucro / d;
        if (margem < 0)
            nivel = std::max(nivel, 2);
        else if (margem < 0.02)
            nivel = std::max(nivel, 1);
        if (d != 0) {
            const double peso = pessoal / d;
            if (peso > 0.45)
                nivel = std::max(nivel, 2);
            else if (peso > 0.35)
                nivel = std::max(nivel, 1);
        }
        if (aplicavel) {
            if (cobertura < 0.9)
                nivel = std::max(nivel, 2);
            else if (cobertura < 1.0)
                nivel = std::max(nivel, 1);
        } else {
            // A month where break-even does not apply, meaning there is no positive revenue or
            // gross margin, is always marked risk.
            nivel = 2;
        }
        if (row.runway) {
            if (*row.runway < 6)
                nivel = std::max(nivel, 2);
            else if (*row.runway < 12)
                nivel = std::max(nivel, 1);
        }
        row.nivel = nivel;
        rows << row;
    }
    return rows;
}

QStringList tabelaColunas(AppLang lang)
{
    return {_t(lang, u"Mês"_s, u"Month"_s),          _t(lang, u"Receita (YTD)"_s, u"Revenue (YTD)"_s),
            u"EBITDA (YTD)"_s,                        _t(lang, u"Lucro (YTD)"_s, u"Profit (YTD)"_s),
            _t(lang, u"Caixa (YTD)"_s, u"Cash (YTD)"_s), u"Break-even (YTD)"_s,
            _t(lang, u"Semáforo"_s, u"Traffic light"_s)};
}

QStringList tabelaCelulas(const RelatorioMesLinha &row, AppLang lang)
{
    // Maps the level to its label. Any level other than 0 or 1 shows as risk.
    const QString luz = row.nivel == 0 ? u"OK"_s
        : row.nivel == 1               ? _t(lang, u"Atenção"_s, u"Watch"_s)
                                       : _t(lang, u"Risco"_s, u"Risk"_s);
    return {mes2(row.mes),        moeda(row.receitaYtd), moeda(row.ebitdaYtd), moeda(row.lucroYtd),
            moeda(row.caixaYtd), row.breakEven ? moeda(*row.breakEven) : u"—"_s, luz};
}

QList<RelatorioDrillLinha> drillDown(const Cliente &c, int ano, int mes, std::optional<PressupostoTipo> tipo)
{
    QList<RelatorioDrillLinha> out;
    // Keeps the lines in the order they are stored for the month. Without a type, every line of
    // the month is listed.
    for (const PressupostoItem &it : pressupostosMesNoCreate(c, ano, mes)) {
        if (tipo && it.tipo != *tipo)
            continue;
        out.append({it.descricao, tipoName(it.tipo) + u" • "_s + it.criadoEm.date().toString(Qt::ISODate),
                    moeda(it.valor)});
    }
    return out;
}

} // namespace lumedra::relatorio
