// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The secure credential store's jobs as awaited calls, shared by the kept session and the
// remembered backup password.
#pragma once

#include "storage/backend_error.h"

#include <QCoro/QCoroSignal>

#include <qt6keychain/keychain.h>

#include <memory>

namespace lumedra::keychain {

struct DeleteLater {
    void operator()(QObject *o) const { o->deleteLater(); }
};

/// A job on the heap, deleted only after the emission of its finished signal has returned:
/// the coroutine resumes inside that emission, and the job still runs code after it.
template<typename JobT>
using JobPtr = std::unique_ptr<JobT, DeleteLater>;

template<typename JobT>
JobPtr<JobT> makeJob(const QString &service, const QString &key)
{
    JobPtr<JobT> job(new JobT(service));
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

inline QCoro::Task<> run(QKeychain::Job *job)
{
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
}

inline BackendError keychainError(const QKeychain::Job &job)
{
    return BackendError(0, QStringLiteral("keychain"), QStringLiteral("Secure credential store: ") + job.errorString());
}

} // namespace lumedra::keychain
