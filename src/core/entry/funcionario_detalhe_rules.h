// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"
#include "core/entry/funcionario.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace lumedra {

/// The fixed monthly components the detail page edits as amounts (the vehicle switch aside).
enum class FixoCampo {
    precoBase,
    subsidioRefeicaoMensal,
    custoVeiculoEmpresaMensal,
    combustivelMensal,
    portagensMensal,
    seguroAutomovelMensal,
    seguroVidaMensal,
    formacaoMensal,
    medicinaTrabalhoMensal,
    outrosMensal,
};

/// The per-month amounts the detail page edits.
enum class MesCampo { comissoes, premios, faturacao, horas };

double fixoValor(const FuncionarioFixosMensais &f, FixoCampo campo);
double valorMes(const Funcionario &f, YearMonth ym, MesCampo campo);

/**
 * Edits one fixed component as the month @p ym shows it: the month's override when it has one
 * (copied, changed, stored back), otherwise the base, which every month without an override
 * follows.
 */
void setFixo(Funcionario &f, YearMonth ym, FixoCampo campo, double valor);
/// The company-vehicle switch, by the same rule.
void setTemVeiculo(Funcionario &f, YearMonth ym, bool tem);
/// Stores @p valor in that month's map at @p ym (a 0 too).
void setValorMes(Funcionario &f, YearMonth ym, MesCampo campo, double valor);
void setProjetosMes(Funcionario &f, YearMonth ym, int projetos);

/// An amount field's text: two decimals with a point, or empty for 0.
QString textoCampoValor(double valor);
/// An amount field read: empty gives 0; commas read as points; nothing when it is not a number.
std::optional<double> lerCampoValor(QStringView texto);
/// The projects field read: empty gives 0; nothing when it is not a whole number.
std::optional<int> lerCampoProjetos(QStringView texto);

/// Everything the detail page shows for the month, texts ready.
struct FuncionarioDetalheVista
{
    bool temOverride = false;   ///< the month has its own fixed costs
    QString titulo;             ///< "{nome} • Pessoal"
    QString cabecalho;          ///< "{nome} • {funcao}"
    QString entrada;            ///< "ID: {id}  •  Entrada: {yyyy}-{mm}"
    QString tempoDuodecimos;    ///< "Tempo de casa: {tenure}  •  Duodécimos: {x} + {x}"
    QString custoMes;           ///< custoTotalMensal
    QString custoAcumulado;     ///< custoTotalAnualAte
    QString racioMes;           ///< R of the month, "—" when ≤ 0
    QString racioAcumulado;     ///< R to date
    QString produtividadeHora;  ///< revenue / hours, "—" without hours
    QString custoHora;          ///< cost / hours, "—" without hours
};

FuncionarioDetalheVista funcionarioDetalheVista(const Funcionario &f, YearMonth ym, AppLang lang);

} // namespace lumedra
