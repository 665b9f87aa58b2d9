// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QCoro/QCoroTask>
#include <QEventLoop>

#include <exception>
#include <optional>
#include <type_traits>

namespace lumedra::test {

namespace detail {

template<typename T>
QCoro::Task<> settle(QCoro::Task<T> &task, std::optional<T> &result, std::exception_ptr &error,
                     bool &done, QEventLoop &loop)
{
    try {
        result.emplace(co_await task);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}

inline QCoro::Task<> settleVoid(QCoro::Task<> &task, std::exception_ptr &error, bool &done,
                                QEventLoop &loop)
{
    try {
        co_await task;
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}

} // namespace detail

/**
 * Runs @p task to its end in a nested event loop (tests only) and returns its value or rethrows
 * its exception. QCoro::waitFor of this QCoro version never returns when the task throws.
 */
template<typename T>
T await(QCoro::Task<T> &&task)
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        auto runner = detail::settleVoid(task, error, done, loop);
        if (!done)
            loop.exec();
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> result;
        auto runner = detail::settle(task, result, error, done, loop);
        if (!done)
            loop.exec();
        if (error)
            std::rethrow_exception(error);
        return std::move(*result);
    }
}

} // namespace lumedra::test
