// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/analysis/diagnostico.h"

#include "core/analysis/agregacao.h"
#include "core/common/number_format.h"

#include <QSet>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// Returns the accented display name of a business type; a value outside the three listed
// enumerators falls past the switch and yields an empty string.
QString diagnosticoTipoNegocioLabel(DiagnosticoTipoNegocio tipo)
{
    switch (tipo) {
    case DiagnosticoTipoNegocio::servicos: return u"Serviços"_s;
    case DiagnosticoTipoNegocio::comercio: return u"Comércio"_s;
    case DiagnosticoTipoNegocio::industria: return u"Indústria"_s;
    }
    return {};
}

// Returns the lowercase, unaccented name of a business type, the form that
// diagnosticoTipoNegocioFromName matches against; unlisted values give an empty string.
QString diagnosticoTipoNegocioName(DiagnosticoTipoNegocio tipo)
{
    switch (tipo) {
    case DiagnosticoTipoNegocio::servicos: return u"servicos"_s;
    case DiagnosticoTipoNegocio::comercio: return u"comercio"_s;
    case DiagnosticoTipoNegocio::industria: return u"industria"_s;
    }
    return {};
}

// Tries the three types in turn and returns the first whose name equals @p name ignoring case, so
// "Comercio" finds comercio, but the accented label "Comércio" does not match and gives nullopt,
// as does any unknown text.
std::optional<DiagnosticoTipoNegocio> diagnosticoTipoNegocioFromName(QStringView name)
{
    for (auto t : {DiagnosticoTipoNegocio::servicos, DiagnosticoTipoNegocio::comercio,
                   DiagnosticoTipoNegocio::industria}) {
        if (name.compare(diagnosticoTipoNegocioName(t), Qt::CaseInsensitive) == 0)
            return t;
    }
    return std::nullopt;
}

// Upper-case label of a traffic light, used in the report's summary line and in front of each
// alert.
QString semaforoLabel(Semaforo s)
{
    switch (s) {
    case Semaforo::ok: return u"OK"_s;
    case Semaforo::warn: return u"ATENÇÃO"_s;
    case Semaforo::risk: return u"RISCO"_s;
    }
    return {};
}

namespace diagnostico {

namespace {

// Share of revenue in percent, with zero revenue giving 0 instead of a division by zero; e.g. part
// 300 of revenue 1200 gives 25.
double pctOf(double part, double receita)
{
    return receita == 0 ? 0.0 : part / receita * 100;
}

// Month i's operating cash as the burn sees it: the year's own staff list (@p pessoalMesCalc,
// its pessoalMesCalc of month i), no joining test.
double caixaOperacionalMes(Cliente &c, int ano, int i, double pessoalMesCalc)
{
    // Operating cash of the month is its receipts minus its payments minus the given staff cost;
    // entradasDoAno repeats this sum from its own month sums.
    const QList<PressupostoItem> &l = pressupostosMes(c, ano, i);
    return recebimentosMes(l) - pagamentosMes(l) - pessoalMesCalc;
}

// Percentage change against the signed previous value: 120 after 100 gives 20. A previous value of
// exactly 0 gives 100 when the current value is non-zero and 0 when both are zero.
double variacao(double atual, double anterior)
{
    if (anterior != 0)
        return (atual - anterior) / anterior * 100;
    return atual != 0 ? 100.0 : 0.0;
}

// Per-business-type thresholds read by pilares for the profitability and staff pillars; the
// liquidity, treasury and collection pillars use fixed limits instead.
struct Limiares
{
    double rentOk, rentWarn;       // EBITDA margin: ok at or above, warn at or above
    double pessoasOk, pessoasRisk; // staff weight: ok at or below, risk above
};

// Servicos, and any value not matched above, gets the last set; e.g. a comercio client with EBITDA
// margin 8 is at or above rentWarn 6 but below rentOk 10, so pilares marks it warn.
Limiares limiares(DiagnosticoTipoNegocio tipo)
{
    switch (tipo) {
    case DiagnosticoTipoNegocio::comercio: return {10, 6, 25, 35};
    case DiagnosticoTipoNegocio::industria: return {12, 8, 35, 45};
    case DiagnosticoTipoNegocio::servicos: break;
    }
    return {18, 12, 55, 65};
}

// Drops later duplicates while keeping the first occurrence of each text in its original position,
// so the lists keep the order listas appended them in.
void semRepetidos(QStringList &l)
{
    QSet<QString> vistos;
    QStringList out;
    for (const QString &s : l) {
        if (!vistos.contains(s)) {
            vistos.insert(s);
            out << s;
        }
    }
    l = out;
}

} // namespace

namespace {

// What the figures of one reference month read from the client.
struct Entradas
{
    SomasTipo mes;            // the reference month's lines
    SomasTipo ytd;            // months 1..mes
    double pessoalYtd = 0;    // pessoalYTD
    double pessoalMes = 0;    // pessoalMesCalc of the month
    double somaCaixaOp = 0;   // Σ caixaOperacionalMes over months max(mes − 2, 1)..mes
    // Number of months averaged into somaCaixaOp: 1 for month 1, 2 for month 2, 3 from month 3 on,
    // and 0 when the month is below 1, which leaves burn at 0.
    int nCaixaOp = 0;
    int fte = 0;
    bool comAnterior = false; // the previous year is among the client's years
    SomasTipo ytdAnterior;    // months 1..mes of the previous year
    double pessoalYtdAnterior = 0;
};

// The figures from their inputs. The terms are combined as the definitions state them; both
// ways of reading the inputs below give the same values to the last bit.
DiagnosticoFiguras figurasDe(int ano, int mes, const Entradas &e)
{
    using T = PressupostoTipo;
    // Each field is derived purely from @p e, so the same Entradas always gives the same figures
    // whichever reader filled it.
    DiagnosticoFiguras f;
    f.ano = ano;
    f.mes = mes;
    const SomasTipo &l = e.ytd;
    const SomasTipo &lm = e.mes;

    f.receitaYtd = l.receita();
    f.receitaMes = lm.receita();
    f.cmvYtd = l[T::mercadorias];
    f.fseYtd = l[T::fse];
    f.depYtd = l[T::depreciacao];
    f.ogYtd = l[T::outroGasto];
    f.cmvMes = lm[T::mercadorias];
    f.fseMes = lm[T::fse];
    f.depMes = lm[T::depreciacao];
    f.ogMes = lm[T::outroGasto];
    f.pessoalYtd = e.pessoalYtd;
    f.pessoalMes = e.pessoalMes;

    const double r = f.receitaYtd;
    // EBITDA leaves depreciation out and profit subtracts it; e.g. revenue 10000, fse 2000, goods
    // 3000, other 500, staff 2500 give EBITDA 2000, and depreciation 300 leaves profit 1700, a 17%
    // margin.
    f.ebitdaYtd = r - (f.fseYtd + f.cmvYtd + f.ogYtd + f.pessoalYtd);
    f.ebitdaMes = f.receitaMes - (f.cmvMes + f.fseMes + f.ogMes + f.pessoalMes);
    f.lucroYtd = f.ebitdaYtd - f.depYtd;
    f.lucroMes = f.ebitdaMes - f.depMes;
    f.margemBrutaPct = pctOf(r - f.cmvYtd, r);
    f.margemEbitdaPct = pctOf(f.ebitdaYtd, r);
    f.margemLucroPct = pctOf(f.lucroYtd, r);
    f.pesoPessoalPct = pctOf(f.pessoalYtd, r);

    const double recebimentos = l.recebimentos();
    f.cashflowOpYtd = recebimentos - l.pagamentos() - f.pessoalYtd;
    f.cashflowOpMes = lm.recebimentos() - lm.pagamentos() - f.pessoalMes;

    // Receivables are year-to-date revenue not yet received, floored at 0 so receipts above
    // revenue never give a negative balance.
    f.contasReceber = std::max(0.0, r - recebimentos);
    // Average monthly revenue divides by the months elapsed; a month of 0 gives 0 so the DSO below
    // stays unset.
    f.receitaMediaMensal = mes > 0 ? r / mes : 0.0;
    // DSO expresses receivables in days of average revenue on a 30-day month; receivables 3000
    // against an average of 2000 give 45 days. With no positive average it stays empty and scores
    // no penalty.
    if (f.receitaMediaMensal > 0)
        f.dso = f.contasReceber / f.receitaMediaMensal * 30;
    // Payables are supplier debt recorded less supplier payments made, floored at 0.
    f.contasPagar = std::max(0.0, l[T::dividaFornecedores] - l[T::pagamentoFornecedores]);
    f.ativosFinanceiros = lm[T::ativoFinanceiro];
    f.caixa = mes < 1 ? 0.0 : caixaDeSomas(l, f.pessoalYtd); // cashAtEnd
    // Current liquidity only exists with positive payables; e.g. receivables 3000, cash 5000 and
    // financial assets 1000 over payables 6000 give 1.5. Without payables it stays empty.
    if (f.contasPagar > 0)
        f.liquidezCorrente = (f.contasReceber + f.caixa + f.ativosFinanceiros) / f.contasPagar;

    // Burn is the mean operating cash of the last one to three months, not only its negative part;
    // a positive mean sets no runway.
    f.burn = e.nCaixaOp > 0 ? e.somaCaixaOp / e.nCaixaOp : 0.0;
    // Runway counts the months the closing cash lasts at that burn: cash 9000 with burn −3000
    // gives 3.
    if (f.burn < 0)
        f.runway = f.caixa / (-f.burn);

    f.fte = e.fte;
    // Per-employee figures are only set for at least one FTE, so a client without staff has none
    // and listas skips its revenue-per-FTE remark.
    if (f.fte >= 1) {
        f.receitaPorFte = r / f.fte;
        f.ebitdaPorFte = f.ebitdaYtd / f.fte;
        f.lucroPorFte = f.lucroYtd / f.fte;
    }

    // The previous year is measured over the same months 1..mes with the same EBITDA and
    // operating-cash formulas, so the year-on-year change compares like periods.
    if (e.comAnterior) {
        const SomasTipo &lp = e.ytdAnterior;
        const double rp = lp.receita();
        const double ebitdaP = rp - (lp[T::mercadorias] + lp[T::fse] + lp[T::outroGasto] + e.pessoalYtdAnterior);
        const double ocfP = lp.recebimentos() - lp.pagamentos() - e.pessoalYtdAnterior; // cashflowOperacionalYTD
        f.yoyReceitaPct = variacao(r, rp);
        f.yoyEbitdaPct = variacao(f.ebitdaYtd, ebitdaP);
        f.yoyCashflowPct = variacao(f.cashflowOpYtd, ocfP);
    }
    return f;
}

// The inputs of one reference month through the shared operations. The month is read first,
// so a missing one is created before months 1..mes, as viewing the page always has.
Entradas entradasDoMes(Cliente &c, int ano, int mes)
{
    // Reads the month through the same shared functions as the page, one call per quantity.
    Entradas e;
    e.mes = somasTipo(pressupostosMes(c, ano, mes));
    e.ytd = somasYTD(c, ano, mes);
    e.pessoalYtd = pessoalYTD(c, ano, mes);
    // The year's own staff list costed once for the month and the burn's months.
    const bool calendario = mes >= 1 && mes <= 12;
    const std::array<double, 12> lista = calendario ? pessoalMesCalcAno(c, ano) : std::array<double, 12>{};
    const auto pessoalLista = [&](int i) {
        return calendario ? lista[static_cast<size_t>(i - 1)] : pessoalMesCalc(c, ano, i);
    };
    e.pessoalMes = pessoalLista(mes);
    // Sums operating cash over months max(mes − 2, 1)..mes while counting them in nCaixaOp; for
    // mes 5 that is months 3, 4 and 5.
    for (int i = std::max(mes - 2, 1); i <= mes; ++i, ++e.nCaixaOp)
        e.somaCaixaOp += caixaOperacionalMes(c, ano, i, pessoalLista(i));
    e.fte = numFteAno(c, ano);
    // Year-on-year inputs are read only when the previous year exists among the client's years;
    // otherwise they stay zero and figurasDe leaves the changes unset.
    e.comAnterior = c.anos.contains(ano - 1);
    if (e.comAnterior) {
        e.ytdAnterior = somasYTD(c, ano - 1, mes);
        e.pessoalYtdAnterior = pessoalYTD(c, ano - 1, mes);
    }
    return e;
}

// The inputs of every reference month 1..ate (at most 12) of a year, read in one pass: month
// sums once, year-to-date sums and staff costs as running totals. A running total after month
// m has added exactly what the month-by-month operations add, in the same order, so each
// month's inputs equal entradasDoMes(c, ano, m). The same empty entries are created.
std::array<Entradas, 12> entradasDoAno(Cliente &c, int ano, int ate)
{
    // Requires ate ≤ 12 since every index is m − 1 into a twelve-slot array; with ate below 1
    // every loop is skipped and all entries keep their defaults.
    std::array<Entradas, 12> out{};
    const auto idx = [](int m) { return static_cast<size_t>(m - 1); };

    PressupostosMeses &meses = c.pressupostosPorAnoMes[ano];
    std::array<SomasTipo, 12> doMes{};
    SomasTipo ytd;
    for (int m = 1; m <= ate; ++m) {
        const QList<PressupostoItem> &l = meses[m];
        doMes[idx(m)] = somasTipo(l);
        // The running sum is copied into each month after adding it, so month m's ytd holds months
        // 1..m.
        ytd.adicionar(l);
        out[idx(m)].mes = doMes[idx(m)];
        out[idx(m)].ytd = ytd;
    }

    // Two staff lists: pessoalMensalAno is accumulated into the year-to-date cost, while
    // pessoalMesCalcAno gives each month's own cost and feeds operating cash, mirroring pessoalYTD
    // and pessoalMesCalc in entradasDoMes.
    const std::array<double, 12> mensal = pessoalMensalAno(c, ano);
    const std::array<double, 12> lista = pessoalMesCalcAno(c, ano);
    std::array<double, 12> caixaOp{};
    double pessoalYtd = 0;
    for (int m = 1; m <= ate; ++m) {
        pessoalYtd += mensal[idx(m)];
        out[idx(m)].pessoalYtd = pessoalYtd;
        out[idx(m)].pessoalMes = lista[idx(m)];
        // Each month's operating cash is computed once here so the overlapping three-month windows
        // below reuse it instead of recomputing.
        caixaOp[idx(m)] = doMes[idx(m)].recebimentos() - doMes[idx(m)].pagamentos() - lista[idx(m)];
    }

    const int fte = numFteAno(c, ano);
    const bool comAnterior = c.anos.contains(ano - 1);
    for (int m = 1; m <= ate; ++m) {
        Entradas &e = out[idx(m)];
        // Same window as entradasDoMes: month 1 averages one value, month 2 two, later months
        // three.
        for (int i = std::max(m - 2, 1); i <= m; ++i, ++e.nCaixaOp)
            e.somaCaixaOp += caixaOp[idx(i)];
        e.fte = fte;
        e.comAnterior = comAnterior;
    }

    // The previous year's months are read only when that year exists and at least one month is
    // asked, matching the per-month reader.
    if (comAnterior && ate >= 1) {
        PressupostosMeses &anteriores = c.pressupostosPorAnoMes[ano - 1];
        const std::array<double, 12> mensalAnterior = pessoalMensalAno(c, ano - 1);
        SomasTipo ytdAnterior;
        double pessoalAnterior = 0;
        for (int m = 1; m <= ate; ++m) {
            ytdAnterior.adicionar(anteriores[m]);
            pessoalAnterior += mensalAnterior[idx(m)];
            out[idx(m)].ytdAnterior = ytdAnterior;
            out[idx(m)].pessoalYtdAnterior = pessoalAnterior;
        }
    }
    return out;
}

// Builds a table row from figures with the same score and light as calcular, plus the year-to-date
// totals and cash shown beside them.
DiagnosticoMesScore linhaScore(const DiagnosticoFiguras &f, int i)
{
    DiagnosticoMesScore row;
    row.mes = i;
    row.score = score(f.dso, f.liquidezCorrente, f.runway, f.margemEbitdaPct, f.pesoPessoalPct);
    row.semaforo = semaforoGlobal(row.score);
    row.receitaYtd = f.receitaYtd;
    row.ebitdaYtd = f.ebitdaYtd;
    row.lucroYtd = f.lucroYtd;
    row.caixa = f.caixa;
    return row;
}

} // namespace

// The single-month path; tabelaMeses reaches the same figures for months 1..12 through
// entradasDoAno.
DiagnosticoFiguras calcularFiguras(Cliente &c, int ano, int mes)
{
    return figurasDe(ano, mes, entradasDoMes(c, ano, mes));
}

// Starts from a base set by the EBITDA margin and subtracts a penalty per weak indicator, floored
// at 0; an empty optional adds no penalty. E.g. margin 12 gives 90, liquidity 1.1 −10, staff 40%
// −10, runway 4 −15 and DSO 50 −15, leaving 40.
int score(std::optional<double> dso, std::optional<double> liquidez, std::optional<double> runway,
           double margemEbitda, double pesoPessoal)
{
    int s = margemEbitda < 0 ? 60 : margemEbitda < 10 ? 80 : margemEbitda < 15 ? 90 : 100;
    if (liquidez) {
        if (*liquidez < 1)
            s -= 20;
        else if (*liquidez < 1.2)
            s -= 10;
    }
    if (pesoPessoal > 60)
        s -= 30;
    else if (pesoPessoal > 45)
        s -= 20;
    else if (pesoPessoal > 35)
        s -= 10;
    if (runway) {
        if (*runway < 3)
            s -= 30;
        else if (*runway < 6)
            s -= 15;
    }
    if (dso) {
        if (*dso > 60)
            s -= 25;
        else if (*dso > 45)
            s -= 15;
    }
    return std::max(s, 0);
}

// Scores of 75 and above are ok, 55 to 74 warn, anything lower risk; the 40 of the example above
// is risk.
Semaforo semaforoGlobal(int score)
{
    if (score >= 75)
        return Semaforo::ok;
    if (score >= 55)
        return Semaforo::warn;
    return Semaforo::risk;
}

// Profitability and staff use the type's thresholds; liquidity, treasury and collections use fixed
// limits and are only assigned when their figure exists, otherwise they keep the value
// DiagnosticoPilares starts with.
DiagnosticoPilares pilares(const DiagnosticoFiguras &f, DiagnosticoTipoNegocio tipo)
{
    const Limiares t = limiares(tipo);
    DiagnosticoPilares p;
    p.rentabilidade = f.margemEbitdaPct >= t.rentOk     ? Semaforo::ok
                      : f.margemEbitdaPct >= t.rentWarn ? Semaforo::warn
                                                        : Semaforo::risk;
    if (f.liquidezCorrente)
        p.liquidez = *f.liquidezCorrente >= 1.2   ? Semaforo::ok
                     : *f.liquidezCorrente >= 1.0 ? Semaforo::warn
                                                  : Semaforo::risk;
    if (f.runway)
        p.tesouraria = *f.runway >= 6 ? Semaforo::ok : *f.runway >= 3 ? Semaforo::warn : Semaforo::risk;
    if (f.dso)
        p.cobrancas = *f.dso <= 45 ? Semaforo::ok : *f.dso <= 60 ? Semaforo::warn : Semaforo::risk;
    p.pessoas = f.pesoPessoalPct <= t.pessoasOk     ? Semaforo::ok
                : f.pesoPessoalPct <= t.pessoasRisk ? Semaforo::warn
                                                    : Semaforo::risk;
    return p;
}

namespace {

// Alerts follow a fixed order of pillars; the runway alert reads the figure itself, so it appears
// whenever a runway below 6 exists, at most one of the two levels.
QList<DiagnosticoAlerta> alertas(const DiagnosticoFiguras &f, const DiagnosticoPilares &p)
{
    QList<DiagnosticoAlerta> a;
    if (p.rentabilidade == Semaforo::risk)
        a.append({u"Margem EBITDA crítica: rever preços, CMVMC, FSE e pessoal."_s, Semaforo::risk});
    if (p.rentabilidade == Semaforo::warn)
        a.append({u"Margem EBITDA baixa: há espaço para otimizar custos/margens."_s, Semaforo::warn});
    if (p.liquidez == Semaforo::risk)
        a.append({u"Liquidez fraca: risco de incumprimento no curto prazo."_s, Semaforo::risk});
    if (p.liquidez == Semaforo::warn)
        a.append({u"Liquidez apertada: reforçar caixa e reduzir necessidades de fundo de maneio."_s,
                  Semaforo::warn});
    if (f.runway && *f.runway < 3)
        a.append({u"Runway < 3 meses: urgência máxima na tesouraria."_s, Semaforo::risk});
    else if (f.runway && *f.runway < 6)
        a.append({u"Runway < 6 meses: priorizar tesouraria e margens."_s, Semaforo::warn});
    if (p.cobrancas == Semaforo::risk)
        a.append({u"Cobranças lentas (dias AR elevado): apertar recebimentos."_s, Semaforo::risk});
    if (p.cobrancas == Semaforo::warn)
        a.append({u"Cobranças a melhorar: definir rotinas e prazos."_s, Semaforo::warn});
    if (p.pessoas == Semaforo::risk)
        a.append({u"Peso do pessoal demasiado alto: aumentar produtividade/receita ou ajustar estrutura."_s,
                  Semaforo::risk});
    if (p.pessoas == Semaforo::warn)
        a.append({u"Peso do pessoal elevado: monitorizar e agir."_s, Semaforo::warn});
    return a;
}

// Appends positives, risks and advice for each pillar in turn, then for gross margin and revenue
// per FTE, into the three lists of @p d.
void listas(const DiagnosticoFiguras &f, const DiagnosticoPilares &p, Diagnostico &d)
{
    QStringList &pos = d.positivos;
    QStringList &ris = d.riscos;
    QStringList &con = d.conselhos;

    switch (p.rentabilidade) {
    case Semaforo::ok: pos << u"Rentabilidade saudável (margem EBITDA ≥ 15%)."_s; break;
    case Semaforo::warn:
        ris << u"Margem EBITDA moderada (10–15%): há espaço para melhorar custos/preço."_s;
        con << u"Rever FSE e “outros gastos” (cortes de 5–10%) e/ou ajustar preços (+2–5%)."_s;
        break;
    case Semaforo::risk:
        ris << u"Margem EBITDA baixa (<10%) — estrutura de custos pesada ou preços baixos."_s;
        con << u"Atuar já: renegociar custos fixos, cortar desperdícios e ajustar pricing/mix."_s;
        break;
    }

    // The low gross margin risk needs positive revenue, since pctOf returns 0 without revenue and
    // would otherwise always trigger it.
    if (f.margemBrutaPct < 25 && f.receitaYtd > 0) {
        ris << u"Margem bruta baixa: CMVMC está a consumir demasiada receita."_s;
        con << u"Reduzir CMVMC (negociação, perdas, mix) e/ou aumentar preço. Meta: +2pp margem bruta."_s;
    } else if (f.margemBrutaPct >= 35) {
        pos << u"Margem bruta sólida."_s;
    }

    switch (p.liquidez) {
    case Semaforo::ok: pos << u"Liquidez confortável."_s; break;
    case Semaforo::warn:
        ris << u"Liquidez corrente entre 1.0 e 1.2: atenção a picos de pagamentos."_s;
        con << u"Criar “mínimo de caixa” e controlar prazos de fornecedores vs cobranças."_s;
        break;
    case Semaforo::risk:
        ris << u"Liquidez corrente < 1.0: risco de aperto de tesouraria."_s;
        con << u"Aumentar caixa e/ou reduzir passivo corrente: negociar prazos, reduzir stock/CMVMC, reforçar cobranças."_s;
        break;
    }

    switch (p.tesouraria) {
    case Semaforo::risk:
        ris << u"Runway < 3 meses (com base nos últimos 3 meses): risco elevado."_s;
        con << u"Plano de sobrevivência: reduzir fixos já, acelerar cobranças e travar gastos não essenciais."_s;
        break;
    case Semaforo::warn:
        ris << u"Runway entre 3 e 6 meses: reforçar tesouraria para ganhar folga."_s;
        con << u"Definir objetivo: runway ≥ 6 meses (cortar custos + aumentar margens + cobrar mais rápido)."_s;
        break;
    case Semaforo::ok:
        // An ok treasury pillar earns a positive only when no runway was computed, meaning average
        // operating cash was not negative; a runway of 6 or more adds nothing.
        if (!f.runway)
            pos << u"Sem burn relevante (cashflow operacional médio ≥ 0)."_s;
        break;
    }

    switch (p.cobrancas) {
    case Semaforo::ok: pos << u"Cobranças saudáveis (AR dias ≤ 45)."_s; break;
    case Semaforo::warn:
        ris << u"Cobranças moderadas (45–60 dias): dá para melhorar."_s;
        con << u"Meta: reduzir AR dias para ≤ 45 dias nos próximos 60 dias."_s;
        break;
    case Semaforo::risk:
        ris << u"Cobranças lentas (AR dias > 60): pressão direta na caixa."_s;
        con << u"Implementar rotina de cobranças: lembretes, condições de pagamento, desconto por pronto pagamento."_s;
        break;
    }

    switch (p.pessoas) {
    case Semaforo::risk:
        ris << u"Peso do pessoal elevado (>45%): risco de margem e de caixa."_s;
        con << u"Rever produtividade/capacidade e pricing. Contratações só com cenário aprovado."_s;
        break;
    case Semaforo::warn:
        ris << u"Peso do pessoal moderado (35–45%): monitorizar crescimento vs custos."_s;
        con << u"Aumentar receita por funcionário (mais produtividade ou preço) para reduzir o peso."_s;
        break;
    case Semaforo::ok: pos << u"Peso do pessoal controlado."_s; break;
    }

    // Compares year-to-date revenue per FTE against 1500, so the same client can cross the
    // threshold as months accumulate.
    if (f.fte >= 1 && f.receitaPorFte) {
        if (*f.receitaPorFte >= 1500) {
            pos << u"Receita por funcionário está razoável (indicador genérico)."_s;
        } else {
            ris << u"Receita por funcionário baixa (indicador genérico): possível subutilização."_s;
            con << u"Aumentar ocupação/vendas e garantir que cada FTE “se paga”."_s;
        }
    }

    // Removes repeated texts from each list before the report reads them.
    semRepetidos(pos);
    semRepetidos(ris);
    semRepetidos(con);
}

// Candidate actions are sized on the reference month's figures, so impacts are monthly; e.g. a
// month fse of 4000 proposes a 400 saving.
QList<DiagnosticoAcao> planoAcao(const DiagnosticoFiguras &f, const DiagnosticoPilares &p)
{
    QList<DiagnosticoAcao> c;
    if (f.fseMes > 0)
        c.append({u"Reduzir FSE em 10% (renegociar, cortar desperdícios)."_s, 0.10 * f.fseMes,
                  u"EBITDA"_s, u"Baixa"_s, 14});
    if (f.cmvMes > 0)
        c.append({u"Reduzir CMVMC em 5% (negociação, perdas, mix)."_s, 0.05 * f.cmvMes, u"EBITDA"_s,
                  u"Média"_s, 30});
    if (f.receitaMes > 0)
        c.append({u"Ajustar preços +3% (ou melhorar mix) mantendo custos."_s, 0.03 * f.receitaMes,
                  u"EBITDA"_s, u"Média"_s, 30});
    if (f.pessoalMes > 0 && p.pessoas != Semaforo::ok)
        c.append({u"Aumentar produtividade/receita por FTE (ex.: +5%)."_s, 0.05 * f.receitaMes,
                  u"EBITDA"_s, u"Alta"_s, 60});
    // Collecting ten days sooner frees ten days of average revenue: an average of 6000 a month
    // gives 6000 / 30 × 10 = 2000.
    if (f.dso && *f.dso > 45 && f.receitaMediaMensal > 0)
        c.append({u"Reduzir prazo médio de recebimento em ~10 dias."_s, f.receitaMediaMensal / 30 * 10,
                  u"Caixa"_s, u"Média"_s, 30});
    if (f.runway && *f.runway < 6)
        c.append({u"Plano de tesouraria: reduzir custos fixos 10% + reforçar cobranças."_s,
                  0.10 * (f.fseMes + f.pessoalMes), u"EBITDA"_s, u"Alta"_s, 30});

    // Largest absolute impact first; the stable sort keeps equal impacts in the order they were
    // appended.
    std::stable_sort(c.begin(), c.end(), [](const DiagnosticoAcao &a, const DiagnosticoAcao &b) {
        return std::fabs(a.impacto) > std::fabs(b.impacto);
    });
    // Keeps at most the five largest actions.
    if (c.size() > 5)
        c.resize(5);
    return c;
}

} // namespace

// Figures come first because the score, pillars, alerts, lists and plan all read them, and alerts,
// lists and plan also read the pillars computed just before.
Diagnostico calcular(Cliente &cliente, int ano, int mes, DiagnosticoTipoNegocio tipo)
{
    Diagnostico d;
    d.tipoNegocio = tipo;
    d.fig = calcularFiguras(cliente, ano, mes);
    const DiagnosticoFiguras &f = d.fig;
    d.score = score(f.dso, f.liquidezCorrente, f.runway, f.margemEbitdaPct, f.pesoPessoalPct);
    d.semaforo = semaforoGlobal(d.score);
    d.pilares = pilares(f, tipo);
    d.alertas = alertas(f, d.pilares);
    listas(f, d.pilares, d);
    d.plano = planoAcao(f, d.pilares);
    for (const auto &a : d.plano)
        d.planoLinhas << linhaAcao(a);
    return d;
}

DiagnosticoMesScore calcMesScore(Cliente &cliente, int ano, int i)
{
    return linhaScore(calcularFiguras(cliente, ano, i), i);
}

// Months above 12 go row by row through calcMesScore, months below 1 give an empty table, and
// 1..12 share one read of the year.
QList<DiagnosticoMesScore> tabelaMeses(Cliente &cliente, int ano, int mes)
{
    QList<DiagnosticoMesScore> rows;
    if (mes > 12) { // not calendar months: row by row through the general path
        for (int i = 1; i <= mes; ++i)
            rows << calcMesScore(cliente, ano, i);
        return rows;
    }
    if (mes < 1)
        return rows;
    // Row i equals calcMesScore(cliente, ano, i); the year is read once for all rows.
    const std::array<Entradas, 12> entradas = entradasDoAno(cliente, ano, mes);
    rows.reserve(mes);
    for (int i = 1; i <= mes; ++i)
        rows << linhaScore(figurasDe(ano, i, entradas[static_cast<size_t>(i - 1)]), i);
    return rows;
}

// Formats with formatFixed and replaces every point by a comma, so a text 3.14 becomes 3,14.
QString decimal(double x, int decimals)
{
    return formatFixed(x, decimals).replace(u'.', u',');
}

QString moeda(double x)
{
    return decimal(x, 2) + u" €"_s;
}

QString percentagem(double x)
{
    return decimal(x, 1) + u'%';
}

// Year, a dash and the month padded to two digits, so month 3 prints as 03.
QString anoMes(int ano, int mes)
{
    return QString::number(ano) + u'-' + QString::number(mes).rightJustified(2, u'0');
}

QString dataHora(const QDateTime &t)
{
    return t.toString(u"yyyy-MM-dd HH:mm"_s);
}

// One plan line: title, monthly impact in euros with its kind, difficulty and term in days.
QString linhaAcao(const DiagnosticoAcao &a)
{
    return a.titulo + u" (Impacto ~ "_s + a.tipo + u": "_s + moeda(a.impacto) + u"/mês • "_s
        + a.dificuldade + u" • "_s + QString::number(a.prazo) + u" dias)"_s;
}

// Builds the report line by line, capping alerts at 8, positives at 5, risks at 6 and plan items
// at 8, with a blank line after each section present.
QString buildTextoDiagnostico(const QString &nome, const Diagnostico &d, const QDateTime &pedidoEm)
{
    const DiagnosticoFiguras &f = d.fig;
    QStringList l;
    l << u"DIAGNÓSTICO — "_s + nome;
    l << u"Referência: "_s + anoMes(f.ano, f.mes);
    l << u"Pedido do relatório: "_s + dataHora(pedidoEm);
    l << QString();
    l << u"Resumo (Score: "_s + QString::number(d.score) + u"/100 • "_s + semaforoLabel(d.semaforo) + u')';
    l << u"- Receita: mês "_s + moeda(f.receitaMes) + u" • YTD "_s + moeda(f.receitaYtd);
    l << u"- EBITDA: mês "_s + moeda(f.ebitdaMes) + u" • YTD "_s + moeda(f.ebitdaYtd) + u" • margem "_s
            + percentagem(f.margemEbitdaPct);
    l << u"- Lucro aprox.: mês "_s + moeda(f.lucroMes) + u" • YTD "_s + moeda(f.lucroYtd)
            + u" • margem "_s + percentagem(f.margemLucroPct);
    l << u"- Cashflow op.: mês "_s + moeda(f.cashflowOpMes) + u" • YTD "_s + moeda(f.cashflowOpYtd);
    l << u"- Margem bruta: "_s + percentagem(f.margemBrutaPct) + u" • Peso pessoal: "_s
            + percentagem(f.pesoPessoalPct) + u" • Funcionários: "_s + QString::number(f.fte);
    if (f.liquidezCorrente)
        l << u"- Liquidez corrente: "_s + decimal(*f.liquidezCorrente, 2);
    if (f.runway)
        l << u"- Runway (meses): "_s + decimal(*f.runway, 1);
    if (f.dso)
        l << u"- Cobranças (dias AR aprox.): "_s + decimal(*f.dso, 0);
    l << QString();

    // The year-on-year section only appears when at least one change was computed, which needs the
    // previous year.
    if (f.yoyReceitaPct || f.yoyEbitdaPct || f.yoyCashflowPct) {
        l << u"Comparação YoY (YTD vs ano anterior)"_s;
        if (f.yoyReceitaPct)
            l << u"- Receita YTD: "_s + percentagem(*f.yoyReceitaPct);
        if (f.yoyEbitdaPct)
            l << u"- EBITDA YTD: "_s + percentagem(*f.yoyEbitdaPct);
        if (f.yoyCashflowPct)
            l << u"- Cashflow op. YTD: "_s + percentagem(*f.yoyCashflowPct);
        l << QString();
    }
    if (!d.alertas.isEmpty()) {
        l << u"Alertas automáticos"_s;
        for (const auto &a : d.alertas.mid(0, 8))
            l << u"- "_s + semaforoLabel(a.sem) + u": "_s + a.msg;
        l << QString();
    }
    if (!d.positivos.isEmpty()) {
        l << u"Sinais positivos"_s;
        for (const auto &s : d.positivos.mid(0, 5))
            l << u"- "_s + s;
        l << QString();
    }
    if (!d.riscos.isEmpty()) {
        l << u"Riscos / alertas"_s;
        for (const auto &s : d.riscos.mid(0, 6))
            l << u"- "_s + s;
        l << QString();
    }
    // Falls back to the advice list when the plan is empty, so a client with no sized action still
    // gets numbered steps.
    const QStringList &plano = !d.planoLinhas.isEmpty() ? d.planoLinhas : d.conselhos;
    if (!plano.isEmpty()) {
        l << u"Plano de ação (Top)"_s;
        int n = 0;
        for (const auto &s : plano.mid(0, 8))
            l << QString::number(++n) + u") "_s + s;
        l << QString();
    }
    l << u"Nota: Este diagnóstico é gerado automaticamente com base nos pressupostos e pessoal registados."_s;

    // Every line, the last one included, ends with a newline.
    QString out;
    for (const auto &s : l)
        out += s + u'\n';
    return out;
}

QString textoCompleto(const QString &nome, const Diagnostico &d, const QDateTime &pedidoEm,
                      const QDateTime &emitidoEm)
{
    const QStringList cab = {
        u"LUMEDRA — Diagnóstico"_s,
        u"Cliente: "_s + nome,
        u"Ano/Mês referência: "_s + anoMes(d.fig.ano, d.fig.mes),
        u"Tipo de negócio: "_s + diagnosticoTipoNegocioLabel(d.tipoNegocio),
        u"Pedido em: "_s + dataHora(pedidoEm),
        u"Emitido em: "_s + dataHora(emitidoEm),
        u"—"_s,
    };
    // Puts the header with client, reference month, business type and both timestamps in front of
    // the same body buildTextoDiagnostico gives.
    return cab.join(u'\n') + u'\n' + buildTextoDiagnostico(nome, d, pedidoEm);
}

// Matches keywords in the lowercased title in a fixed order and the first match wins; "Reduzir
// CMVMC em 5% (negociação, perdas, mix)" also contains "mix" but is taken by the cmvmc branch
// first. A title matching nothing gives nullopt.
std::optional<FuturePlannerPrefill> prefillParaAcao(const DiagnosticoAcao &acao,
                                                    const DiagnosticoFiguras &f)
{
    const QString t = acao.titulo.toLower();
    const auto has = [&t](QStringView w) { return t.contains(w); };
    const auto diasRecebimento = [&f] {
        // Target collection days are the rounded DSO minus ten, kept within 0..365; DSO 52.4 gives
        // 42, and without a DSO the base 45 gives 35.
        const long base = f.dso ? std::lround(*f.dso) : 45L;
        return static_cast<int>(std::clamp<long>(base - 10, 0, 365));
    };

    FuturePlannerPrefill p;
    if (has(u"fse")) {
        // Fixed-cost savings are passed as a negative amount whatever the sign of the impact.
        p.outrosCustosFixos = -std::fabs(acao.impacto);
    } else if (has(u"cmvmc")) {
        // Takes the month's gross margin as a fraction kept within 0.05..0.9, or 0.35 without
        // revenue, and raises it by two points; revenue 10000 with goods 7000 gives 0.30 and a
        // prefill of 0.32.
        const double g = f.receitaMes > 0
            ? std::clamp((f.receitaMes - f.cmvMes) / f.receitaMes, 0.05, 0.9)
            : 0.35;
        p.margemContribuicao = std::clamp(g + 0.02, 0.05, 0.9);
    } else if (has(u"preços") || has(u"precos") || has(u"mix")) {
        p.receitaExtraMensal = std::fabs(acao.impacto);
    } else if (has(u"recebimento") || has(u"recebimentos") || has(u"prazo médio")) {
        p.diasRecebimento = diasRecebimento();
    } else if (has(u"produtividade") || has(u"fte")) {
        p.receitaExtraMensal = std::fabs(acao.impacto);
    } else if (has(u"tesouraria") || has(u"runway")) {
        p.outrosCustosFixos = -std::fabs(acao.impacto);
        p.diasRecebimento = diasRecebimento();
    } else {
        return std::nullopt;
    }
    return p;
}

} // namespace diagnostico

} // namespace lumedra
