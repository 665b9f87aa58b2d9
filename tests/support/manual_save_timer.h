// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "storage/save_timer.h"

#include <chrono>

namespace lumedra::test {

/// A save timer driven by hand: advance() moves its time on and fires when the interval ends.
class ManualSaveTimer final : public SaveTimer
{
public:
    void start(std::chrono::milliseconds interval) override
    {
        m_active = true;
        m_remaining = interval;
        ++starts;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    /// Lets @p elapsed pass; fires (once) when the countdown reaches zero.
    void advance(std::chrono::milliseconds elapsed)
    {
        if (!m_active)
            return;
        if (elapsed < m_remaining) {
            m_remaining -= elapsed;
            return;
        }
        m_active = false;
        Q_EMIT timeout();
    }

    int starts = 0;

private:
    bool m_active = false;
    std::chrono::milliseconds m_remaining{0};
};

} // namespace lumedra::test
