// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/background_work.h"

#include <QMetaObject>

namespace lumedra {

// Joining here keeps the thread from outliving the object its lambda captures as this; destroying
// a std::thread that is still joinable would end the program.
BackgroundWork::~BackgroundWork()
{
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundWork::start(std::function<void()> work)
{
    m_thread = std::thread([this, work = std::move(work)] {
        try {
            work();
        } catch (...) {
            m_error = std::current_exception();
        }
        // Queued, so done() runs on the object's own thread once its event loop gets there, after
        // m_error has already been set.
        QMetaObject::invokeMethod(this, &BackgroundWork::done, Qt::QueuedConnection);
    });
}

void BackgroundWork::finish()
{
    if (m_thread.joinable())
        m_thread.join();
    if (m_error)
        std::rethrow_exception(m_error);
}

} // namespace lumedra
