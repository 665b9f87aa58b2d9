// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/analysis/diagnostico_pagina.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace lumedra::diagnostico {

namespace {

// Shows the month amount first, then the year-to-date amount after a bullet. For example, 12.5 and
// 40 give "12,50 €  •  YTD 40,00 €".
QString mesEYtd(double mes, double ytd)
{
    return moeda(mes) + u"  •  YTD "_s + moeda(ytd);
}

// The chip text is the light's own label, so the chip's colour and its words always name the same
// level.
IndicadorLinha comLuz(const QString &label, const QString &valor, Semaforo luz)
{
    return {label, valor, luz, semaforoLabel(luz)};
}

} // namespace

// Seven rows are always present and keep a fixed order. The FTE ratios, liquidity, runway and DSO
// rows are added only when the matching optional figure exists. The EBITDA row is the only chip
// whose text is not the light label: it shows the YTD EBITDA margin under the Rentabilidade
// colour.
QList<IndicadorLinha> indicadores(const Diagnostico &d)
{
    const DiagnosticoFiguras &f = d.fig;
    QList<IndicadorLinha> l;
    l.append({u"Receita"_s, mesEYtd(f.receitaMes, f.receitaYtd), std::nullopt, {}});
    l.append({u"EBITDA"_s, mesEYtd(f.ebitdaMes, f.ebitdaYtd), d.pilares.rentabilidade,
              u"margem "_s + percentagem(f.margemEbitdaPct)});
    l.append({u"Lucro (aprox.)"_s, mesEYtd(f.lucroMes, f.lucroYtd), std::nullopt, {}});
    l.append({u"Cashflow operacional"_s, mesEYtd(f.cashflowOpMes, f.cashflowOpYtd), std::nullopt, {}});
    l.append({u"Margem bruta (YTD)"_s, percentagem(f.margemBrutaPct), std::nullopt, {}});
    l.append(comLuz(u"Peso do pessoal (YTD)"_s, percentagem(f.pesoPessoalPct), d.pilares.pessoas));
    l.append({u"Funcionários (FTE)"_s, QString::number(f.fte), std::nullopt, {}});
    if (f.receitaPorFte)
        l.append({u"Receita por FTE (YTD)"_s, moeda(*f.receitaPorFte), std::nullopt, {}});
    if (f.ebitdaPorFte)
        l.append({u"EBITDA por FTE (YTD)"_s, moeda(*f.ebitdaPorFte), std::nullopt, {}});
    if (f.lucroPorFte)
        l.append({u"Lucro por FTE (YTD)"_s, moeda(*f.lucroPorFte), std::nullopt, {}});
    if (f.liquidezCorrente)
        l.append(comLuz(u"Liquidez corrente"_s, decimal(*f.liquidezCorrente, 2), d.pilares.liquidez));
    if (f.runway)
        l.append(comLuz(u"Runway (meses)"_s, decimal(*f.runway, 1), d.pilares.tesouraria));
    if (f.dso)
        l.append(comLuz(u"Cobranças (dias AR aprox.)"_s, decimal(*f.dso, 0), d.pilares.cobrancas));
    return l;
}

std::optional<ResumoAlertas> resumoAlertas(const QList<DiagnosticoAlerta> &alertas)
{
    // With no alerts there is no summary at all, so the card can be left out instead of drawn
    // empty.
    if (alertas.isEmpty())
        return std::nullopt;
    ResumoAlertas r;
    // Taking the maximum works because Semaforo lists its values in increasing severity. Starting
    // from ok, one risk alert is enough to make the card critical.
    for (const DiagnosticoAlerta &a : alertas)
        r.pior = std::max(r.pior, a.sem);
    r.critico = r.pior == Semaforo::risk;
    r.titulo = r.critico ? u"Alertas críticos"_s : u"Alertas"_s;
    // For example, nine alerts give six bullets followed by "(+3 alertas)". mid(0, 6) on a shorter
    // list returns the whole list, so no bounds check is needed.
    constexpr qsizetype kMostrados = 6;
    for (const DiagnosticoAlerta &a : alertas.mid(0, kMostrados))
        r.linhas << u"• "_s + a.msg;
    if (alertas.size() > kMostrados)
        r.linhas << u"(+"_s + QString::number(alertas.size() - kMostrados) + u" alertas)"_s;
    return r;
}

Semaforo luzRiscos(const Diagnostico &d)
{
    if (d.riscos.isEmpty())
        return Semaforo::ok;
    // When there are risks the card is never ok: an ok overall light becomes warn, and warn or
    // risk pass through unchanged.
    return d.semaforo == Semaforo::ok ? Semaforo::warn : d.semaforo;
}

QStringList chipsAcao(const DiagnosticoAcao &a)
{
    return {a.tipo + u": ~"_s + moeda(a.impacto) + u"/mês"_s, u"Dificuldade: "_s + a.dificuldade,
            u"Prazo: "_s + QString::number(a.prazo) + u" dias"_s};
}

QList<CaixaYoY> caixasYoY(const DiagnosticoFiguras &f)
{
    // If even one change is present, all three boxes are returned, and each missing change shows
    // as "—".
    if (!f.yoyReceitaPct && !f.yoyEbitdaPct && !f.yoyCashflowPct)
        return {};
    const auto valor = [](const std::optional<double> &x) { return x ? percentagem(*x) : u"—"_s; };
    return {{u"Receita YTD"_s, valor(f.yoyReceitaPct)},
            {u"EBITDA YTD"_s, valor(f.yoyEbitdaPct)},
            {u"Cashflow YTD"_s, valor(f.yoyCashflowPct)}};
}

QString linhaReferencia(const Diagnostico &d, const QDateTime &pedidoEm)
{
    return u"Referência: "_s + anoMes(d.fig.ano, d.fig.mes) + u" • Pedido: "_s + dataHora(pedidoEm);
}

QString nomeSugerido(const QString &nomeCliente, int ano, int mes)
{
    QString nome = nomeCliente;
    // The test runs per UTF-16 code unit. Accented letters, spaces and each half of a surrogate
    // pair become "_", so "João Silva" gives "Jo_o_Silva".
    for (QChar &c : nome) {
        const char16_t u = c.unicode();
        const bool keep = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')
            || u == u'_' || u == u'-';
        if (!keep)
            c = u'_';
    }
    return u"diagnostico_"_s + nome + u'_' + anoMes(ano, mes) + u".txt"_s;
}

QString nomeSugeridoPdf(const QString &nomeCliente, int ano, int mes)
{
    QString nome = nomeSugerido(nomeCliente, ano, mes);
    // Drops the four characters of the ".txt" suffix, which nomeSugerido always appends.
    nome.chop(4);
    return nome + u".pdf"_s;
}

} // namespace lumedra::diagnostico
