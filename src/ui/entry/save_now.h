// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QCoro/QCoroTask>

namespace lumedra {

struct AppContext;
class CloudYearSaveCycle;
class Page;

/// The save button of a year page: saves @p cycle at once and says how it went in a toast on
/// @p page. The page (and with it the cycle) may close while the save runs.
QCoro::Task<> saveCloudYearNow(Page *page, CloudYearSaveCycle *cycle, AppContext &ctx);

} // namespace lumedra
