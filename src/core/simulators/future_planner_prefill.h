// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <optional>

namespace lumedra {

/**
 * Planner inputs suggested by another page (the diagnosis's actions). Every field is optional;
 * a present one replaces the planner's default of the input with the same name when it opens.
 * `diasRecebimento` is clamped to 0..365 when applied.
 */
struct FuturePlannerPrefill {
    std::optional<double> receitaExtraMensal;
    std::optional<double> outrosCustosFixos;
    std::optional<double> margemContribuicao;
    std::optional<int> diasRecebimento;
};

} // namespace lumedra
