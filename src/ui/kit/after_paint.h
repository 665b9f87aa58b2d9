// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QCoro/QCoroTask>

#include <chrono>

class QWidget;

namespace lumedra {

/**
 * Resumes once @p widget has been painted and that frame is out, or after @p atMost when no
 * paint comes (a hidden widget, a minimised window). For work that would otherwise hold back
 * the frame the user is waiting for.
 */
QCoro::Task<> afterNextPaint(QWidget *widget, std::chrono::milliseconds atMost);

} // namespace lumedra
