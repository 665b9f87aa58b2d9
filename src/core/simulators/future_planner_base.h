// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/simulators/future_planner.h"

namespace lumedra {

struct Cliente;

/**
 * The planner's base-year figures of @p year: sums over months 1 to 12 of the client's lines
 * by kind, the staff cost of the year and the staff count. Like every reader of the month
 * lists it leaves empty month entries in the client's map.
 */
FuturePlannerBase futurePlannerBase(Cliente &cliente, int year);

/// Distinct staff ids over the staff lists of every year up to and including @p year.
int funcionariosAtivosNoAno(const Cliente &cliente, int year);

/// (assets − supplier debt − financing) / assets over months 1 to 12 of @p year; 0 without
/// assets.
double solvabilidadeAtual(Cliente &cliente, int year);

} // namespace lumedra
