// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "storage/local/local_backend.h"
#include "support/await_task.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <memory>

namespace lumedra::test {

/**
 * The embedded store on a temporary file with one account signed in: what a page test needs
 * for a real back end. The store's clock is the fixture's (advance() moves it), so tests can let
 * sessions expire. Password hashing uses few rounds to keep tests quick.
 */
class SignedInLocalBackend
{
public:
    explicit SignedInLocalBackend(const QString &email = QStringLiteral("consultor@example.pt"),
                                  const QString &password = QStringLiteral("segredo-123"))
        : m_email(email)
        , m_password(password)
    {
        LocalBackend::Options options;
        options.databasePath = m_dir.filePath(QStringLiteral("lumedra.sqlite3"));
        options.passwordIterations = 1000;
        options.clock = [this] { return m_now; };
        m_backend = std::make_unique<LocalBackend>(std::move(options));
        await(m_backend->signUp(email, password, Json::object(), QString()));
        await(m_backend->signInWithPassword(email, password));
    }

    LocalBackend &backend() { return *m_backend; }
    LocalBackend *operator->() { return m_backend.get(); }
    QString userId() const { return m_backend->currentUserId(); }
    const QString &email() const { return m_email; }
    const QString &password() const { return m_password; }
    QString databasePath() const { return m_backend->databasePath(); }

    /// Signs in again (after a sign-out or a revoked session).
    void signInAgain() { await(m_backend->signInWithPassword(m_email, m_password)); }
    /// Moves the store's clock on by @p seconds.
    void advance(qint64 seconds) { m_now = m_now.addSecs(seconds); }

private:
    QTemporaryDir m_dir;
    QString m_email;
    QString m_password;
    QDateTime m_now = QDateTime::currentDateTimeUtc();
    std::unique_ptr<LocalBackend> m_backend;
};

} // namespace lumedra::test
