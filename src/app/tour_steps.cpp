// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The features' parts of `lumedra --screenshot-tour`. Each feature keeps its shots in a file of
// its own (tour_<feature>.cpp) and adds one line here.
#include "app/tour_steps.h"

#include "app/tour_help.h"
#include "app/tour_analysis.h"
#include "app/tour_entry.h"

#include <QWidget>

namespace lumedra {

QCoro::Task<> simulatorsTour(TourContext &tour);

void TourContext::shoot(const QString &name) const
{
    save(window->grab().toImage(), name);
}

QList<TourStep> tourSteps()
{
    return {
        &tourHelp,
        simulatorsTour,
        [](TourContext &tour) { return tourEntry(tour); },
        [](TourContext &tour) { return tourAnalysis(tour); },
    };
}

} // namespace lumedra
