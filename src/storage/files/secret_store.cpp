// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/files/secret_store.h"

#include "storage/keychain_job.h"

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

using namespace keychain;

// The out-of-line virtual destructor lets an implementation be deleted through a SecretStore
// pointer.
SecretStore::~SecretStore() = default;

KeychainSecretStore::KeychainSecretStore(QString service)
    : m_service(std::move(service))
{
}

// Reads the entry for key under m_service. A missing entry becomes nullopt rather than an error;
// any other keychain error is thrown.
QCoro::Task<std::optional<QString>> KeychainSecretStore::read(QString key)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    co_await run(job.get());
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        throw keychainError(*job);
    // Reached only on NoError, so an empty string here means an empty secret was stored, unlike
    // nullopt.
    co_return job->textData();
}

// Any keychain error during the write is thrown; on success nothing is returned.
QCoro::Task<> KeychainSecretStore::write(QString key, QString secret)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(secret);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError)
        throw keychainError(*job);
}

QCoro::Task<> KeychainSecretStore::remove(QString key)
{
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    co_await run(job.get());
    // EntryNotFound is accepted, so removing the same key twice succeeds both times.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw keychainError(*job);
}

} // namespace lumedra
