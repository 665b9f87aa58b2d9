// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/analysis/home_figures.h"

#include "core/common/number_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// The result is the largest year that appears in any client's year list or as a key of the staff,
// assumptions or portfolio maps. It falls back to @p anoAtual only when no client has any year at
// all. For example, data in 2024 and 2026 gives 2026 whatever the current year is.
int anoReferencia(const QList<Cliente> &clientes, int anoAtual)
{
    std::optional<int> maior;
    auto consider = [&](int y) { maior = maior ? std::max(*maior, y) : y; };
    for (const Cliente &c : clientes) {
        for (int y : c.anos)
            consider(y);
        for (const auto &[y, v] : c.pessoalPorAno)
            consider(y);
        for (const auto &[y, v] : c.pressupostosPorAnoMes)
            consider(y);
        for (const auto &[y, v] : c.carteiraPorAno)
            consider(y);
    }
    return maior.value_or(anoAtual);
}

bool temPessoalNoAno(const Cliente &c, int ano)
{
    // A missing list and an empty list both count as no staff.
    const QList<Funcionario> *l = c.pessoalPorAno.value(ano);
    return l && !l->isEmpty();
}

bool temLinhasNoAno(const PressupostosMeses &meses)
{
    // Months that are present but have no lines do not count. A year made only of empty month
    // entries therefore counts as having no lines.
    return std::any_of(meses.begin(), meses.end(), [](const auto &e) { return !e.second.isEmpty(); });
}

bool temLinhasNoAno(const Cliente &c, int ano)
{
    const PressupostosMeses *m = c.pressupostosPorAnoMes.value(ano);
    return m && temLinhasNoAno(*m);
}

// Checks the given year first as a shortcut, then any year of the client. This is the wider test
// used for the maturity stages.
bool temPessoalAlgum(const Cliente &c, int ano)
{
    if (temPessoalNoAno(c, ano))
        return true;
    return std::any_of(c.pessoalPorAno.begin(), c.pessoalPorAno.end(),
                       [](const auto &e) { return !e.second.isEmpty(); });
}

bool temLinhasAlgum(const Cliente &c, int ano)
{
    if (temLinhasNoAno(c, ano))
        return true;
    return std::any_of(c.pressupostosPorAnoMes.begin(), c.pressupostosPorAnoMes.end(),
                       [](const auto &e) { return temLinhasNoAno(e.second); });
}

// Staff-attributed revenue and staff cost of every month of a year, over every client's list
// of that year (no joining test). Each member's year is read in one go; the month sums add the
// members in the same order as a month-by-month walk would.
struct Ano
{
    std::array<double, 12> receita{};
    std::array<double, 12> custo{};
};

// Clients with no staff list for @p ano are skipped. Every member of the year's list contributes
// its twelve monthly amounts, with no check on the joining month.
Ano figurasAno(const QList<Cliente> &clientes, int ano)
{
    Ano r;
    for (const Cliente &c : clientes) {
        const QList<Funcionario> *l = c.pessoalPorAno.value(ano);
        if (!l)
            continue;
        for (const Funcionario &f : *l) {
            const std::array<double, 12> fat = f.faturacaoDoAno(ano);
            const std::array<double, 12> custo = f.custosTotaisDoAno(ano);
            for (size_t i = 0; i < 12; ++i) {
                r.receita[i] += fat[i];
                r.custo[i] += custo[i];
            }
        }
    }
    return r;
}

QString pad2(int v)
{
    // Zero-pads to two digits, so 7 becomes "07".
    return u"%1"_s.arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace

// The thresholds are inclusive: a width of 1200 gives 4 columns, 1199 gives 3, 600 gives 2 and 599
// gives 1.
int homeGridColumns(int width)
{
    if (width >= 1200)
        return 4;
    if (width >= 900)
        return 3;
    if (width >= 600)
        return 2;
    return 1;
}

double homeTileAspect(int columns)
{
    // Grids with one or two columns get wider tiles (2.35) than grids with three or four columns
    // (2.15).
    return columns < 3 ? 2.35 : 2.15;
}

HomeFigures homeFigures(const QList<Cliente> &clientes, const QDateTime &now, AppLang lang)
{
    HomeFigures h;
    const QDate hoje = now.date();
    const QTime agora = now.time();
    // The year comes from the data but the month comes from @p now. The month figures can
    // therefore belong to a year other than the current one.
    h.ano = anoReferencia(clientes, hoje.year());
    // The clamp keeps the h.mes - 1 index below inside 0..11 even if the date yields a month
    // outside 1..12.
    h.mes = std::clamp(hoje.month(), 1, 12);
    h.data = u"%1-%2-%3"_s.arg(hoje.year()).arg(pad2(hoje.month()), pad2(hoje.day()));
    h.hora = u"%1:%2:%3"_s.arg(pad2(agora.hour()), pad2(agora.minute()), pad2(agora.second()));

    const Ano porMes = figurasAno(clientes, h.ano);
    h.receitaMes = porMes.receita[static_cast<size_t>(h.mes - 1)];
    h.custoMes = porMes.custo[static_cast<size_t>(h.mes - 1)];
    h.resultadoMes = h.receitaMes - h.custoMes;

    int funcionarios = 0;
    int linhas = 0;
    int comAno = 0;
    int comPessoal = 0;
    int comPressupostos = 0;
    int semAno = 0, anoCriado = 0, soPessoal = 0, completo = 0;
    // The employee and line counts, and the three pipeline counts, look only at the reference
    // year. The maturity stage below also looks at every other year.
    for (const Cliente &c : clientes) {
        if (const QList<Funcionario> *l = c.pessoalPorAno.value(h.ano))
            funcionarios += static_cast<int>(l->size());
        if (const PressupostosMeses *meses = c.pressupostosPorAnoMes.value(h.ano)) {
            for (const auto &[mes, l] : *meses)
                linhas += static_cast<int>(l.size());
        }
        if (!c.anos.isEmpty())
            ++comAno;
        if (temPessoalNoAno(c, h.ano))
            ++comPessoal;
        if (temLinhasNoAno(c, h.ano))
            ++comPressupostos;

        // Each client falls into exactly one stage. "Sem ano" requires the year list, staff map
        // and assumptions map all to be empty. Any data with neither staff nor lines in any year
        // is "Ano criado". Staff without lines is "Com pessoal". Every case with lines, with or
        // without staff, is "Completo".
        const bool pessoal = temPessoalAlgum(c, h.ano);
        const bool pressupostos = temLinhasAlgum(c, h.ano);
        if (c.anos.isEmpty() && c.pessoalPorAno.isEmpty() && c.pressupostosPorAnoMes.isEmpty())
            ++semAno;
        else if (!pessoal && !pressupostos)
            ++anoCriado;
        else if (pessoal && !pressupostos)
            ++soPessoal;
        else
            ++completo;
    }
    const int n = static_cast<int>(clientes.size());
    const QString ano = QString::number(h.ano);
    const QString resultado = fmtEurCompact(h.resultadoMes);
    // The tile's negative flag is read from the formatted text, not from the number, so it follows
    // whatever sign fmtEurCompact prints.
    h.tiles = {
        {_t(lang, u"Clientes"_s, u"Clients"_s), QString::number(n),
         _t(lang, u"Registados no programa"_s, u"Registered in the app"_s), false},
        {_t(lang, u"Funcionários"_s, u"Employees"_s), QString::number(funcionarios),
         _t(lang, u"Ano"_s, u"Year"_s) + u' ' + ano, false},
        {_t(lang, u"Pressupostos"_s, u"Assumptions"_s), QString::number(linhas),
         _t(lang, u"Linhas no ano"_s, u"Lines in year"_s) + u' ' + ano, false},
        {_t(lang, u"Resultado do mês"_s, u"This month result"_s), resultado,
         _t(lang, u"Receita"_s, u"Revenue"_s) + u' ' + fmtEurCompact(h.receitaMes) + u" • "_s
             + _t(lang, u"Custo"_s, u"Cost"_s) + u' ' + fmtEurCompact(h.custoMes),
         resultado.startsWith(u'-')},
    };

    h.pipelineCartao = {_t(lang, u"Pipeline de setup"_s, u"Setup pipeline"_s),
                        _t(lang, u"Do registo ao uso completo"_s, u"From signup to full usage"_s)};
    h.pipeline = {
        {_t(lang, u"Clientes"_s, u"Clients"_s), n},
        {_t(lang, u"Com ano"_s, u"With year"_s), comAno},
        {_t(lang, u"Com pessoal"_s, u"With staff"_s), comPessoal},
        {_t(lang, u"Com pressupostos"_s, u"With assumptions"_s), comPressupostos},
    };

    h.maturidadeCartao = {_t(lang, u"Maturidade dos dados"_s, u"Data maturity"_s),
                          _t(lang, u"Distribuição por estágio"_s, u"Distribution by stage"_s)};
    h.maturidade = {
        {_t(lang, u"Sem ano"_s, u"No year"_s), semAno, HomeDonutCor::outlineVariant},
        {_t(lang, u"Ano criado"_s, u"Year created"_s), anoCriado, HomeDonutCor::primary},
        {_t(lang, u"Com pessoal"_s, u"With staff"_s), soPessoal, HomeDonutCor::secondary},
        {_t(lang, u"Completo"_s, u"Complete"_s), completo, HomeDonutCor::tertiary},
    };
    h.maturidadeLegenda = _t(lang, u"Clientes"_s, u"Clients"_s);
    h.maturidadeCentro = n;

    h.tendenciaCartao = {_t(lang, u"Tendência (resultado)"_s, u"Trend (result)"_s),
                         _t(lang, u"Ano"_s, u"Year"_s) + u' ' + ano};
    h.tendencia.reserve(12);
    // Always twelve points, January to December of the reference year, whatever the current month
    // is. Each point is the same revenue minus cost used for the month tile.
    for (size_t i = 0; i < 12; ++i)
        h.tendencia.append(porMes.receita[i] - porMes.custo[i]);
    h.tendenciaIntervalo = _t(lang, u"Intervalo"_s, u"Range"_s);
    h.tendenciaInicio = u"Jan"_s;
    h.tendenciaFim = _t(lang, u"Dez"_s, u"Dec"_s);
    return h;
}

} // namespace lumedra
