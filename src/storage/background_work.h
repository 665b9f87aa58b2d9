// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QObject>

#include <exception>
#include <functional>
#include <thread>

namespace lumedra {

/**
 * Deliberately slow work (password hashing) run on its own thread while the UI thread goes on:
 *
 *     BackgroundWork job;
 *     job.start([&ok, hash, password] { ok = PasswordHash::verify(password, hash); });
 *     co_await qCoro(&job, &BackgroundWork::done);
 *     job.finish(); // rethrows what the work threw
 *
 * done() is delivered on the thread that owns the object, so the caller resumes there. The
 * work writes its result into variables that outlive the object (the caller's frame).
 */
class BackgroundWork final : public QObject
{
    Q_OBJECT
public:
    BackgroundWork() = default;
    ~BackgroundWork() override;

    void start(std::function<void()> work);
    /// Joins the thread and rethrows the work's exception, if any.
    void finish();

Q_SIGNALS:
    void done();

private:
    Q_DISABLE_COPY_MOVE(BackgroundWork)
    std::thread m_thread;
    std::exception_ptr m_error;
};

} // namespace lumedra
