// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/keychain_session_store.h"

#include "storage/backend_error.h"

#include <QCoro/QCoroSignal>
#include <QSettings>
#include <QUrl>

#include <qt6keychain/keychain.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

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

QCoro::Task<> run(QKeychain::Job *job)
{
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
}

BackendError keychainError(const QKeychain::Job &job)
{
    return BackendError(0, u"keychain"_s, u"Secure credential store: "_s + job.errorString());
}

} // namespace

KeychainSessionStore::KeychainSessionStore(QString service, QString key, QString markerFile)
    : m_service(std::move(service)), m_key(std::move(key)), m_markerFile(std::move(markerFile))
{
}

bool KeychainSessionStore::markerSaysNothingKept() const
{
    if (m_markerFile.isEmpty())
        return false;
    const QSettings marker(m_markerFile, QSettings::IniFormat);
    return !marker.value(u"kept/"_s + m_key, false).toBool();
}

void KeychainSessionStore::setMarker(bool kept) const
{
    if (m_markerFile.isEmpty())
        return;
    QSettings marker(m_markerFile, QSettings::IniFormat);
    if (kept)
        marker.setValue(u"kept/"_s + m_key, true);
    else
        marker.remove(u"kept/"_s + m_key);
    marker.sync();
}

QString KeychainSessionStore::keyForProject(const QString &projectUrl)
{
    const QString host = QUrl(projectUrl).host();
    const QString ref = host.section(u'.', 0, 0);
    return u"sb-%1-auth-token"_s.arg(ref.isEmpty() ? u"local"_s : ref);
}

QCoro::Task<> KeychainSessionStore::save(AuthSession session)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, m_key);
    job->setTextData(QString::fromUtf8(dumpJson(session.toJson())));
    co_await run(job.get());
    if (job->error() != QKeychain::NoError)
        throw keychainError(*job);
    setMarker(true);
}

QCoro::Task<std::optional<AuthSession>> KeychainSessionStore::load()
{
    if (markerSaysNothingKept())
        co_return std::nullopt;
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, m_key);
    co_await run(job.get());
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        throw keychainError(*job);
    const auto json = parseJson(job->textData().toUtf8());
    if (!json)
        co_return std::nullopt;
    co_return AuthSession::fromJson(*json);
}

QCoro::Task<> KeychainSessionStore::clear()
{
    // Forget the marker first: a session the user meant to drop must not come back at the
    // next start even if the secure store fails to delete it.
    setMarker(false);
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, m_key);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw keychainError(*job);
}

} // namespace lumedra
