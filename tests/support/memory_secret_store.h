// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "storage/backend_error.h"
#include "storage/files/secret_store.h"

#include <QHash>

namespace lumedra::test {

/// Secrets in memory, for tests that are not about the secure store itself; can play a broken one.
class MemorySecretStore final : public SecretStore
{
public:
    QHash<QString, QString> secrets;
    bool broken = false; ///< every call fails, as an unreachable secure store does
    int reads = 0;

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        ++reads;
        failIfBroken();
        const auto it = secrets.constFind(key);
        co_return it == secrets.cend() ? std::nullopt : std::optional<QString>(*it);
    }
    QCoro::Task<> write(QString key, QString secret) override
    {
        failIfBroken();
        secrets.insert(key, secret);
        co_return;
    }
    QCoro::Task<> remove(QString key) override
    {
        failIfBroken();
        secrets.remove(key);
        co_return;
    }

private:
    void failIfBroken() const
    {
        if (broken)
            throw BackendError(0, QStringLiteral("keychain"), QStringLiteral("Secure credential store: no such service"));
    }
};

} // namespace lumedra::test
