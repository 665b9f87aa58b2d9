// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/simulators/future_planner.h"

#include <QString>

#include <array>
#include <vector>

namespace lumedra {

/// One year-on-year line: last year, this year and the change ("12.5%").
struct PlannerYoyLinha {
    QString anterior;
    QString atual;
    QString variacao;
};

/// One row of the projection table.
struct PlannerProjecaoLinha {
    QString ano;
    QString receita;
    QString fcf;
    QString pv;
};

/// Everything the planner page shows, as texts, from its inputs and the client's figures.
struct FuturePlannerVista {
    // Indicator cards.
    QString faturacao;
    QString custos;
    QString rentabilidade;
    QString margem;
    QString receitaPorFuncionario;
    QString solvabilidade;
    // Hiring.
    QString margemContribuicao; ///< the slider's "35%"
    QString custoColaborador;
    QString payback;            ///< one decimal, or "—" when it never pays back
    // Growth.
    QString crescimentoFaturacao; ///< the slider's "20%"
    QString fseVariavel;          ///< the slider's "40%"
    QString receitaProjetada;
    QString breakEven;            ///< "—" without a positive contribution
    QString clientesNovos;        ///< no decimals
    QString investimentoCac;
    QString diferencaMarketing;
    /// Revenue, goods, external services, staff, depreciation, other costs.
    std::array<PlannerYoyLinha, 6> yoy;
    // Valuation.
    QString valorDcf;
    std::vector<PlannerProjecaoLinha> projecao;
    std::vector<DcfLinha> linhas; ///< the projection itself (the CSV's rows)
};

/// A percent field of the planner: the stored fraction times 100, two decimals, empty for 0.
QString plannerCampoPctTexto(double fraction);

/**
 * The planner's figures: @p base is the year's, @p anterior the year before's (year on year),
 * @p solvabilidade the year's solvency ratio.
 */
FuturePlannerVista futurePlannerVista(const FuturePlannerInputs &in, const FuturePlannerBase &base,
                                      const FuturePlannerBase &anterior, double solvabilidade);

} // namespace lumedra
