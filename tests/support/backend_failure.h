// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "storage/backend_error.h"
#include "support/await_task.h"

#include <gtest/gtest.h>

namespace lumedra::test {

/// The BackendError @p task fails with; fails the test when it succeeds.
template<typename T>
BackendError failureOf(QCoro::Task<T> &&task)
{
    try {
        await(std::move(task));
    } catch (const BackendError &error) {
        return error;
    }
    ADD_FAILURE() << "expected a BackendError";
    return BackendError(-1, {}, {});
}

} // namespace lumedra::test
