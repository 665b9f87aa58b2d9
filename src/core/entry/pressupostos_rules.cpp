// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/entry/pressupostos_rules.h"

#include "core/analysis/agregacao.h"
#include "core/common/number_format.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

using T = PressupostoTipo;

// Cash in, taken from the per-kind totals of s.
double entradas(const SomasTipo &s)
{
    return s[T::recebimentoClientes] + s[T::recebimentoOutros] + s[T::financiamentoEntrada];
}

// Cash out: payments, the given staff cost, CAPEX and financing outflow. For example, payments of
// 300, staff of 1000 and ativo of 200 give 1500.
double saidas(const SomasTipo &s, double pessoal)
{
    return s[T::pagamentoFornecedores] + s[T::pagamentoOutros] + pessoal + s[T::ativo] + s[T::financiamentoSaida];
}

} // namespace

// Clamping keeps the index inside the arrays, so 0 gives January and 13 gives December.
QString nomeMesCompleto(int mes, AppLang lang)
{
    static const char16_t *pt[] = {u"Janeiro", u"Fevereiro", u"Março",    u"Abril",   u"Maio",     u"Junho",
                                   u"Julho",   u"Agosto",    u"Setembro", u"Outubro", u"Novembro", u"Dezembro"};
    static const char16_t *en[] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                   u"July",    u"August",   u"September", u"October", u"November", u"December"};
    const int i = std::clamp(mes, 1, 12) - 1;
    return QString::fromUtf16(lang == AppLang::pt ? pt[i] : en[i]);
}

// Returns without touching any month when the year has no wallet or the wallet has no current
// value.
void aplicarLinhaCarteira(Cliente &cliente, int ano, const QDateTime &now, AppLang lang)
{
    const CarteiraDigitalAno *carteira = cliente.carteiraPorAno.value(ano);
    if (!carteira || !carteira->valorAtualEur)
        return;
    // The line is built once and copied into all twelve months, so every month carries the same
    // amount and creation time.
    const PressupostoItem linha = makeAutoCarteiraItem(*carteira->valorAtualEur, now, lang);
    for (int mes = 1; mes <= 12; ++mes) {
        QList<PressupostoItem> &lines = pressupostosMes(cliente, ano, mes);
        // Only the first line with the reserved id is replaced, and it keeps its position. A month
        // without one gets the line at its end.
        auto it = std::find_if(lines.begin(), lines.end(), [](const PressupostoItem &i) { return i.isAutoCarteira(); });
        if (it != lines.end())
            *it = linha;
        else
            lines.append(linha);
    }
}

// The month figures come from this month's lines alone. The YTD figures and caixaFimMes come from
// somasYTD and pessoalYTD through mes.
PressupostosFiguras pressupostosFiguras(Cliente &cliente, int ano, int mes)
{
    PressupostosFiguras f;
    const QList<PressupostoItem> &linhas = pressupostosMes(cliente, ano, mes);
    f.inputsMes = sum(linhas);
    f.pessoalMes = pessoalMensal(cliente, {ano, mes});
    const SomasTipo doMes = somasTipo(linhas);
    f.entradasMes = entradas(doMes);
    f.saidasMes = saidas(doMes, f.pessoalMes);
    const SomasTipo ytd = somasYTD(cliente, ano, mes);
    f.pessoalYtd = pessoalYTD(cliente, ano, mes);
    f.entradasYtd = entradas(ytd);
    f.saidasYtd = saidas(ytd, f.pessoalYtd);
    f.caixaFimMes = caixaDeSomas(ytd, f.pessoalYtd);
    return f;
}

PressupostosVista pressupostosVista(Cliente &cliente, int ano, int mes, const QDateTime &now, AppLang lang)
{
    // The wallet line goes in before sorting and before the figures, so both already include it.
    aplicarLinhaCarteira(cliente, ano, now, lang);
    QList<PressupostoItem> &linhas = pressupostosMes(cliente, ano, mes);
    sortByCriadoEm(linhas);

    PressupostosVista v;
    v.figuras = pressupostosFiguras(cliente, ano, mes);
    const PressupostosFiguras &f = v.figuras;
    v.mes = nomeMesCompleto(mes, lang);
    v.inputsMes = fmtEur(f.inputsMes);
    v.pessoalMes = fmtEur(f.pessoalMes);
    v.caixaFimMes = fmtEur(f.caixaFimMes);
    v.entradasMes = fmtEur(f.entradasMes);
    v.saidasMes = fmtEur(f.saidasMes);
    v.pessoalYtd = fmtEur(f.pessoalYtd);
    v.entradasYtd = fmtEur(f.entradasYtd);
    v.saidasYtd = fmtEur(f.saidasYtd);
    // The period always starts with "Jan" and an en dash in both languages.
    v.periodo = u"Jan–"_s + v.mes;
    // January has no earlier month in the year to copy from.
    v.podeCopiar = mes >= 2;
    v.podeLimpar = !linhas.isEmpty();

    // One pass over the month: each kind's lines in list order (already oldest first).
    std::array<QList<LinhaVista>, kNumPressupostoTipos> porTipo;
    std::array<double, kNumPressupostoTipos> totais{};
    // Groups lines by the enum value of their kind. Because the list is already sorted, each
    // kind's block comes out oldest first.
    for (const PressupostoItem &i : linhas) {
        const auto k = static_cast<size_t>(i.tipo);
        porTipo[k].append({i.id, i.descricao, fmtEur(i.valor), i.isAutoCarteira()});
        totais[k] += i.valor;
    }
    for (PressSection s : allPressSections()) {
        SeccaoVista sv;
        sv.seccao = s;
        sv.titulo = sectionTitle(s, lang);
        double total = 0;
        // ativoFinanceiro lines are grouped here, but no section lists that kind. They count in
        // inputsMes and in no section total.
        for (PressupostoTipo t : typesForSection(s)) {
            const auto k = static_cast<size_t>(t);
            TipoVista tv;
            tv.tipo = t;
            tv.label = tipoLabel(t, lang);
            tv.total = fmtEur(totais[k]);
            tv.movimentos = _t(lang, u"%1 movimentos"_s, u"%1 items"_s).arg(porTipo[k].size());
            // The move empties porTipo[k], which is harmless because each kind belongs to only one
            // section.
            tv.linhas = std::move(porTipo[k]);
            total += totais[k];
            sv.tipos << std::move(tv);
        }
        sv.total = fmtEur(total);
        // A section whose total is 0 or less opens collapsed.
        sv.expandida = total > 0;
        v.seccoes << std::move(sv);
    }
    return v;
}

QList<PressupostoTipo> tiposDoDialogo()
{
    QList<PressupostoTipo> tipos;
    for (PressupostoTipo t : allPressupostoTipos()) {
        if (t != PressupostoTipo::ativoFinanceiro)
            tipos << t;
    }
    return tipos;
}

// Writes two decimals and swaps the point for a comma, so 1234.5 gives "1234,50".
QString textoValorLinha(double valor)
{
    return formatFixed(valor, 2).replace(u'.', u',');
}

std::optional<double> lerValorLinha(QStringView texto)
{
    QString t = texto.trimmed().toString();
    // Spaces, no-break spaces and euro signs are dropped, and commas become points. "1 234,5 €"
    // reads as 1234.5, but "1.234,50" becomes "1.234.50", which fails and gives nothing.
    t.remove(u' ').remove(u'\u00a0').remove(u'€').replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Infinity and NaN are rejected along with unreadable text. Otherwise the sign is dropped, so
    // "-20" gives 20.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return std::fabs(v);
}

// Collects the ids of every month of the year. A year with no months gives an empty set.
QSet<QString> idsDoAno(const Cliente &cliente, int ano)
{
    QSet<QString> ids;
    if (const PressupostosMeses *meses = cliente.pressupostosPorAnoMes.value(ano)) {
        for (const auto &[mes, lines] : *meses) {
            for (const PressupostoItem &i : lines)
                ids.insert(i.id);
        }
    }
    return ids;
}

std::optional<PressupostoItem> linhaDoFormulario(const LinhaForm &form, const PressupostoItem *editada,
                                                 const QDateTime &now, AppLang lang, const QSet<QString> &idsUsados)
{
    const std::optional<double> valor = lerValorLinha(form.valor);
    if (!valor)
        return std::nullopt;
    PressupostoItem item;
    // Lines are edited and deleted by id: a new one never takes an id in use.
    item.id = editada ? editada->id : LineIdSequence(now, idsUsados).next();
    item.tipo = form.tipo;
    const QString descricao = form.descricao.trimmed();
    item.descricao = descricao.isEmpty() ? tipoLabel(form.tipo, lang) : descricao;
    item.valor = *valor;
    item.criadoEm = editada ? editada->criadoEm : now;
    return item;
}

void guardarLinha(QList<PressupostoItem> &mes, const PressupostoItem &linha, bool edicao)
{
    // Editing a line whose id is no longer in the month returns without adding it or sorting.
    if (edicao) {
        const auto it = std::find_if(mes.begin(), mes.end(), [&](const PressupostoItem &i) { return i.id == linha.id; });
        if (it == mes.end())
            return;
        *it = linha;
    } else {
        mes.append(linha);
    }
    sortByCriadoEm(mes);
}

void eliminarLinha(QList<PressupostoItem> &mes, const QString &id)
{
    // Removes every line with that id, but the reserved wallet line is never removed.
    mes.removeIf([&](const PressupostoItem &i) { return i.id == id && !i.isAutoCarteira(); });
}

QList<PressupostoItem> linhasParaCopiar(const QList<PressupostoItem> &anterior)
{
    QList<PressupostoItem> copia;
    for (const PressupostoItem &i : anterior) {
        // The wallet line is left out; aplicarLinhaCarteira puts it into every month, so copying
        // it would add a second line with the reserved id.
        if (!i.isAutoCarteira())
            copia << i;
    }
    return copia;
}

void copiarLinhas(QList<PressupostoItem> &mes, const QList<PressupostoItem> &copia, bool substituir,
                  const QDateTime &now, const QSet<QString> &idsUsados)
{
    if (substituir)
        mes.clear();
    // Counts the ids still in the month, after any clear, together with the caller's ids.
    QSet<QString> usados = idsUsados;
    for (const PressupostoItem &i : mes)
        usados.insert(i.id);
    LineIdSequence micros(now);
    QString prefixo;
    bool livre = false;
    // Tries one prefix per step until no copied line's prefixed id is in use. For example, at 1000
    // µs with ids "a" and "b" it tries "1000_"; if "1000_b" is used, it moves on to "1001_".
    while (!livre) {
        prefixo = micros.next() + u'_';
        livre = std::none_of(copia.cbegin(), copia.cend(),
                             [&](const PressupostoItem &i) { return usados.contains(prefixo + i.id); });
    }
    for (const PressupostoItem &i : copia) {
        PressupostoItem nova = i;
        nova.id = prefixo + i.id;
        // Every copy gets the same creation time, now, so the stable sort keeps the copies in the
        // order of copia.
        nova.criadoEm = now;
        mes.append(nova);
    }
    sortByCriadoEm(mes);
}

} // namespace lumedra
