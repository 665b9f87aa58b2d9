// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/save_timer.h"

namespace lumedra {

QtSaveTimer::QtSaveTimer(QObject *parent)
    : SaveTimer(parent)
{
    // Single-shot, so each start() gives at most one timeout, and starting a running QTimer
    // restarts its countdown, which is what makes the save debounced.
    m_timer.setSingleShot(true);
    // Forwards to the base-class signal, so listeners connect to SaveTimer alone and never see the
    // QTimer.
    connect(&m_timer, &QTimer::timeout, this, &SaveTimer::timeout);
}

void QtSaveTimer::start(std::chrono::milliseconds interval)
{
    m_timer.start(interval);
}

void QtSaveTimer::stop()
{
    m_timer.stop();
}

bool QtSaveTimer::isActive() const
{
    return m_timer.isActive();
}

} // namespace lumedra
