// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/entry/pessoal_rules.h"

#include "core/common/number_format.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

double racioFaturacaoCusto(double faturacao, double custo)
{
    // A cost not above 0 gives R 0, which textoRacio shows as "—" and semaforoPessoal rates
    // neutro. Negative revenue over a positive cost also gives R below 0.
    return custo > 0 ? faturacao / custo : 0.0;
}

SemaforoPessoal semaforoPessoal(double r)
{
    // Worked cases: 0.99 is vermelho, 1.15 is amarelo, and exactly 1.2 is verde.
    if (r <= 0)
        return SemaforoPessoal::neutro;
    if (r < 1.0)
        return SemaforoPessoal::vermelho;
    if (r < 1.2)
        return SemaforoPessoal::amarelo;
    return SemaforoPessoal::verde;
}

QString semaforoPessoalLabel(SemaforoPessoal s, AppLang lang)
{
    switch (s) {
    case SemaforoPessoal::verde: return u"OK"_s;
    case SemaforoPessoal::amarelo: return _t(lang, u"Atenção"_s, u"Caution"_s);
    case SemaforoPessoal::vermelho: return _t(lang, u"Risco"_s, u"Risk"_s);
    case SemaforoPessoal::neutro: break;
    }
    return _t(lang, u"Sem dados"_s, u"No data"_s);
}

QString textoRacio(double r)
{
    // R ≤ 0 shows "—"; 1.5 shows as "1.50".
    return r <= 0 ? u"—"_s : formatFixed(r, 2);
}

QString tempoDeCasa(int meses)
{
    // 27 months gives y=2, r=3, shown as "2a 3m"; 11 months shows as "11m".
    const int y = meses / 12;
    const int r = meses % 12;
    return y < 1 ? u"%1m"_s.arg(r) : u"%1a %2m"_s.arg(y).arg(r);
}

int mesInicialPessoal(int ano, const QDate &hoje)
{
    // Any other year, before or after the current one, opens on December.
    return ano == hoje.year() ? hoje.month() : 12;
}

PessoalMesVista pessoalMesVista(const QList<Funcionario> &lista, YearMonth ym, AppLang lang)
{
    PessoalMesVista v;
    v.funcionarios = int(lista.size());
    // The per-employee costs are kept so the tile loop below reuses them instead of calling
    // custoTotalMensal a second time.
    QList<double> custos;
    custos.reserve(lista.size());
    for (const Funcionario &f : lista) {
        const double c = f.custoTotalMensal(ym);
        custos << c;
        v.custoTotal += c;
        v.faturacao += f.faturacao(ym);
        v.projetos += f.projetos(ym);
    }
    // lucro is negative when the total cost exceeds the revenue.
    v.lucro = v.faturacao - v.custoTotal;
    v.racio = racioFaturacaoCusto(v.faturacao, v.custoTotal);

    v.resumoTitulo = _t(lang, u"Resumo • Mês %1"_s, u"Summary • Month %1"_s).arg(ym.month);
    v.resumoLinha = _t(lang, u"Funcionários: %1  •  Custo total do mês: %2"_s,
                       u"Employees: %1  •  Total monthly cost: %2"_s)
                        .arg(v.funcionarios)
                        .arg(fmtEurPointed(v.custoTotal));
    v.kpiFaturacao = fmtEurPointed(v.faturacao);
    v.kpiCusto = fmtEurPointed(v.custoTotal);
    v.kpiLucro = fmtEurPointed(v.lucro);
    v.kpiProjetos = QString::number(v.projetos);
    v.kpiRacio = textoRacio(v.racio);

    for (int i = 0; i < lista.size(); ++i) {
        const Funcionario &f = lista[i];
        PessoalLinhaVista l;
        l.index = i;
        l.custo = custos[i];
        l.racio = racioFaturacaoCusto(f.faturacao(ym), l.custo);
        l.semaforo = semaforoPessoal(l.racio);
        // Each employee's share of the month's total cost, in percent: 1500 of 6000 gives 25.0. A
        // total of 0 gives 0.
        const double peso = v.custoTotal > 0 ? l.custo / v.custoTotal * 100 : 0.0;
        l.titulo = f.nome + u" • "_s + f.funcao;
        l.linha1 = _t(lang, u"ID: %1  •  Tempo de casa: %2"_s, u"ID: %1  •  Tenure: %2"_s)
                       .arg(f.id, tempoDeCasa(f.mesesCasaAte(ym)));
        l.linha2 = _t(lang, u"Custo mês: %1  •  Peso: %2%  •  Projetos: %3"_s,
                      u"Monthly cost: %1  •  Weight: %2%  •  Projects: %3"_s)
                       .arg(fmtEurPointed(l.custo), formatFixed(peso, 1))
                       .arg(f.projetos(ym));
        l.chip = semaforoPessoalLabel(l.semaforo, lang) + u"  •  R: "_s + textoRacio(l.racio);
        v.linhas << l;
    }
    for (int i = 0; i < lista.size(); ++i)
        v.piramideOrdem << i;
    // stable_sort keeps list order among equal R. The lowest R comes first and so gets the
    // narrowest bar.
    std::stable_sort(v.piramideOrdem.begin(), v.piramideOrdem.end(),
                     [&](int a, int b) { return v.linhas[a].racio < v.linhas[b].racio; });
    return v;
}

QList<PiramideBarra> piramideBarras(const PessoalMesVista &vista, const QList<Funcionario> &lista, double largura)
{
    QList<PiramideBarra> barras;
    const qsizetype n = vista.piramideOrdem.size();
    // Below 120 units the minimum cannot be met: every bar takes the whole width.
    const double minimo = largura < 120 ? largura : std::clamp(0.35 * largura, 120.0, largura);
    for (qsizetype pos = 0; pos < n; ++pos) {
        const int i = vista.piramideOrdem[pos];
        // Positions that do not exist in @p lista are skipped, so a bar is built only for an
        // employee present in the list.
        if (i >= lista.size())
            continue;
        PiramideBarra b;
        b.index = i;
        // Widths grow linearly with position. For W=400 and three bars they are 140, 270 and 400.
        b.largura = n > 1 ? minimo + (largura - minimo) * double(pos) / double(n - 1) : largura;
        b.semaforo = vista.linhas[i].semaforo;
        b.texto = lista[i].nome + u" • "_s + lista[i].funcao;
        b.racio = u"R: "_s + textoRacio(vista.linhas[i].racio);
        barras << b;
    }
    return barras;
}

QString novoIdFuncionario(const QDateTime &now)
{
    return u"F-"_s + QString::number(now.toMSecsSinceEpoch());
}

namespace {

std::optional<int> inteiro(const QString &text)
{
    bool ok = false;
    // The text is trimmed first, so " 7 " reads as 7, while "7a" fails and gives nothing.
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

QString funcaoOuTraco(const QString &funcao)
{
    const QString f = funcao.trimmed();
    return f.isEmpty() ? u"-"_s : f;
}

} // namespace

std::optional<Funcionario> criarFuncionario(const FuncionarioForm &form, int anoPagina)
{
    const QString id = form.id.trimmed();
    const QString nome = form.nome.trimmed();
    // Either one being blank rejects the form, and no record is made.
    if (id.isEmpty() || nome.isEmpty())
        return std::nullopt;
    Funcionario f;
    f.id = id;
    f.nome = nome;
    f.funcao = funcaoOuTraco(form.funcao);
    f.entradaAno = inteiro(form.ano).value_or(anoPagina);
    // "13" is clamped to 12 and "0" to 1; text that is not an integer gives 1.
    f.entradaMes = std::clamp(inteiro(form.mes).value_or(1), 1, 12);
    return f;
}

bool editarFuncionario(Funcionario &f, const FuncionarioForm &form)
{
    const QString nome = form.nome.trimmed();
    if (nome.isEmpty())
        return false;
    f.nome = nome;
    f.funcao = funcaoOuTraco(form.funcao);
    // A failed parse keeps the current year or month. The clamp still applies to the kept month.
    f.entradaAno = inteiro(form.ano).value_or(f.entradaAno);
    f.entradaMes = std::clamp(inteiro(form.mes).value_or(f.entradaMes), 1, 12);
    return true;
}

} // namespace lumedra
