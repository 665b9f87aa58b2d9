// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The features' parts of `lumedra --screenshot-tour`. Each feature keeps its shots in a file of
// its own (tour_<feature>.cpp) and adds one line here.
#include "app/tour_steps.h"

#include <QWidget>

namespace lumedra {

void TourContext::shoot(const QString &name) const
{
    save(window->grab().toImage(), name);
}

QList<TourStep> tourSteps()
{
    return {&tourHelp, &tourSimulators, &tourEntry, &tourAnalysis, &tourFiles};
}

} // namespace lumedra
