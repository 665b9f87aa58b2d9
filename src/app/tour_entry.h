// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "app/tour_steps.h"

namespace lumedra {

/// The data-entry pages' shots.
QCoro::Task<> tourEntry(TourContext &tour);

} // namespace lumedra
