// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/keychain_session_store.h"

#include "storage/keychain_job.h"

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

using namespace keychain;

// Moves the three strings into the place; an empty marker file is handed on unchanged, so what an
// empty one means is settled by SessionPlace.
KeychainSessionStore::KeychainSessionStore(QString service, QString key, QString markerFile)
    : m_place{std::move(service), std::move(key), std::move(markerFile)}
{
}

KeychainSessionStore::KeychainSessionStore(SessionPlace place)
    : m_place(std::move(place))
{
}

QCoro::Task<> KeychainSessionStore::save(AuthSession session)
{
    // Each call makes its own job and drops it through deleteLater once run() has resumed, so the
    // store holds no job between calls.
    auto job = makeJob<QKeychain::WritePasswordJob>(m_place.service, m_place.key);
    job->setTextData(QString::fromUtf8(dumpJson(session.toJson())));
    co_await run(job.get());
    if (job->error() != QKeychain::NoError)
        throw keychainError(*job);
    // The marker is set only after the write reported no error, so a failed save never leaves a
    // claim that a session is kept.
    m_place.markKept(true);
}

QCoro::Task<std::optional<AuthSession>> KeychainSessionStore::load()
{
    if (!m_place.mayHoldSession())
        co_return std::nullopt;
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_place.service, m_place.key);
    co_await run(job.get());
    // A missing entry reads as no session rather than as a failure of the store.
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        throw keychainError(*job);
    // Text that does not parse as JSON also reads as no session instead of throwing.
    const auto json = parseJson(job->textData().toUtf8());
    if (!json)
        co_return std::nullopt;
    co_return AuthSession::fromJson(*json);
}

QCoro::Task<> KeychainSessionStore::clear()
{
    // Forget the marker first: a session the user meant to drop must not come back at the
    // next start even if the secure store fails to delete it.
    m_place.markKept(false);
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_place.service, m_place.key);
    co_await run(job.get());
    // Deleting an entry that is already absent counts as done; any other error is thrown after the
    // marker has already been cleared.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw keychainError(*job);
}

} // namespace lumedra
