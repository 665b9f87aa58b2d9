// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"
#include "core/entry/funcionario.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace lumedra {

/// Profitability light of an employee in a month, from R = revenue / cost.
enum class SemaforoPessoal { verde, amarelo, vermelho, neutro };

/// revenue / cost, or 0 when the cost is not above 0.
double racioFaturacaoCusto(double faturacao, double custo);
/// neutro for R ≤ 0, vermelho below 1.00, amarelo below 1.20, verde from 1.20.
SemaforoPessoal semaforoPessoal(double r);
/// "Sem dados" / "Risco" / "Atenção" / "OK" and their English forms.
QString semaforoPessoalLabel(SemaforoPessoal s, AppLang lang);
/// R with two decimals ("1.25"), or "—" when R ≤ 0.
QString textoRacio(double r);
/// "{r}m" under a year, else "{y}a {r}m", for @p meses months of tenure.
QString tempoDeCasa(int meses);
/// The month a staff page opens on: today's month in the current year, else December.
int mesInicialPessoal(int ano, const QDate &hoje);

/// One employee's tile on the staff page, texts ready to show.
struct PessoalLinhaVista
{
    int index = 0;   ///< position in the year's list
    double custo = 0;
    double racio = 0;
    SemaforoPessoal semaforo = SemaforoPessoal::neutro;
    QString titulo;  ///< "{nome} • {funcao}"
    QString linha1;  ///< "ID: {id}  •  Tempo de casa: {tenure}"
    QString linha2;  ///< "Custo mês: {cost}  •  Peso: {weight}%  •  Projetos: {n}"
    QString chip;    ///< "{label}  •  R: {R}"
};

/// One bar of the profitability pyramid.
struct PiramideBarra
{
    int index = 0;    ///< position in the year's list
    double largura = 0;
    SemaforoPessoal semaforo = SemaforoPessoal::neutro;
    QString texto;    ///< "{nome} • {funcao}"
    QString racio;    ///< "R: {R}"
};

/// Everything the staff page shows for one month.
struct PessoalMesVista
{
    int funcionarios = 0;
    double custoTotal = 0;  ///< T
    double faturacao = 0;   ///< A
    double lucro = 0;       ///< A − T
    double racio = 0;       ///< A / T, 0 when T ≤ 0
    int projetos = 0;

    QString resumoTitulo;   ///< "Resumo • Mês {m}"
    QString resumoLinha;    ///< "Funcionários: {n}  •  Custo total do mês: {T}"
    QString kpiFaturacao, kpiCusto, kpiLucro, kpiProjetos, kpiRacio;
    QList<PessoalLinhaVista> linhas;  ///< list order
    QList<int> piramideOrdem;         ///< list positions by R ascending (stable)
};

/**
 * The month's figures of the staff page over the whole list (joining dates are not looked at):
 * totals, the KPI texts, one tile per employee and the pyramid order.
 */
PessoalMesVista pessoalMesVista(const QList<Funcionario> &lista, YearMonth ym, AppLang lang);

/**
 * The pyramid's bars in @p ordem for an available width W: the narrowest is 0.35 × W clamped
 * into 120..W, the widest W, evenly in between; one bar takes W. Below 120 every bar takes W.
 */
QList<PiramideBarra> piramideBarras(const PessoalMesVista &vista, const QList<Funcionario> &lista, double largura);

/// What the add and edit dialogs read.
struct FuncionarioForm
{
    QString id;
    QString nome;
    QString funcao;
    QString ano;
    QString mes;
};

/// "F-" and the milliseconds since the Unix epoch of @p now.
QString novoIdFuncionario(const QDateTime &now);

/**
 * A new employee from the add dialog, or nothing when the trimmed id or name is empty. An empty
 * role becomes "-"; a year that is not an integer gives @p anoPagina, a month that is not one
 * gives 1; the month is clamped into 1..12. All amounts 0, all month maps empty.
 */
std::optional<Funcionario> criarFuncionario(const FuncionarioForm &form, int anoPagina);

/**
 * The edit dialog's save on @p f in place; false (nothing changed) when the trimmed name is
 * empty. An empty role becomes "-"; a year or month that is not an integer keeps its value; the
 * month is clamped into 1..12. The id is not edited.
 */
bool editarFuncionario(Funcionario &f, const FuncionarioForm &form);

} // namespace lumedra
