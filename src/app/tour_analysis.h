// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "app/tour_steps.h"

namespace lumedra {

/// The analysis pages' shots: home, dashboard, overview, statements, diagnosis and report.
QCoro::Task<> tourAnalysis(TourContext &tour);

} // namespace lumedra
