// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "app/tour_steps.h"

namespace lumedra {

/// The help hub, the manual with a search and the contact form.
QCoro::Task<> tourHelp(TourContext &tour);

} // namespace lumedra
