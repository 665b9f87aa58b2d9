// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

struct pg_conn;

namespace lumedra::test {

/// How a test's stand-in server is started.
struct DevServerOptions {
    int tokenLifetime = 3600;
    bool autoConfirm = false;
    int emailFrequency = 60;
};

/// An e-mail the stand-in server "sent".
struct DevMail {
    QString subject;
    QString body;
    QString link;
    QString otp;
};

/**
 * A lumedra-devserver of its own over a fresh database of the PostgreSQL cluster that the CTest
 * fixture started (its connection is read from the file named by LUMEDRA_DEVSERVER_ENV), so a
 * test never meets another test's users or rows. Everything is removed again on destruction.
 * Throws std::runtime_error when the fixture or the server is not there.
 */
class DevServerInstance
{
public:
    explicit DevServerInstance(DevServerOptions options = {});
    ~DevServerInstance();
    DevServerInstance(const DevServerInstance &) = delete;
    DevServerInstance &operator=(const DevServerInstance &) = delete;

    const QString &url() const { return m_url; }
    const QString &anonKey() const { return m_anonKey; }

    /// Ends the server process (the database stays): its port then refuses connections.
    void stop();
    /// Starts the server again on the same URL, database, signing key and project key, so
    /// clients and their sessions carry on. Throws std::runtime_error when it does not come up.
    void restart();
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

    /// Runs @p sql as the administering role in this instance's database; rows in text form.
    QList<QStringList> sql(const QString &sql, const QStringList &params = {});
    /// The newest e-mail of @p kind ("signup", "recovery") to @p recipient.
    std::optional<DevMail> lastMail(const QString &recipient, const QString &kind);

private:
    void launch(const QStringList &args);

    QStringList m_args;
    QString m_database;
    QString m_url;
    QString m_anonKey;
    QProcess m_process;
    pg_conn *m_admin = nullptr;
};

} // namespace lumedra::test
