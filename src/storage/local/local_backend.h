// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "storage/backend.h"
#include "storage/session_store.h"

#include <QDateTime>

#include <chrono>
#include <functional>
#include <memory>

struct sqlite3;
class QTimer;

namespace lumedra {

/**
 * The embedded store: the hosted tables, keys and cascades in one SQLite file, with local
 * accounts. Every table call is scoped to the signed-in user as row-level security would scope
 * it; table and column names are checked against the schema and values are bound, never
 * spliced into SQL. Operations that need e-mail delivery or edge functions answer an error that
 * names the local mode.
 */
class LocalBackend final : public Backend
{
    Q_OBJECT
public:
    struct Options {
        QString databasePath;                        ///< the SQLite file (created when missing)
        std::shared_ptr<SessionStore> sessionStore;  ///< null: see keepSessionInFile
        /// Without a sessionStore: keep the session in the database file itself, with this
        /// place's flag file saying whether one is kept. The file's owner can read every row
        /// in it anyway, so a token that opens only this file needs no other safe; keeping it
        /// here spares every start the system's secure store. Unset: the session is not kept.
        std::optional<SessionPlace> keepSessionInFile;
        std::function<QDateTime()> clock;            ///< "now"; null: the system clock
        int accessTokenSeconds = 3600;               ///< lifetime of an access token
        int passwordIterations = 600000;             ///< PBKDF2 rounds for new hashes
        /// Commits return before they reach the disk; this long after the first write that is
        /// not yet there, the file is synced (and once more when the backend goes).
        std::chrono::milliseconds flushDelay{1000};
    };

    /// Opens (creating or migrating) the database. Throws BackendError when it cannot.
    explicit LocalBackend(Options options, QObject *parent = nullptr);
    ~LocalBackend() override;

    /// The schema version this build writes.
    static int schemaVersion();

    const QString &databasePath() const { return m_options.databasePath; }

    bool isLocal() const override { return true; }
    std::optional<AuthSession> currentSession() const override { return m_session; }
    QCoro::Task<bool> restoreSession() override;
    QCoro::Task<AuthSession> signInWithPassword(QString email, QString password) override;
    QCoro::Task<SignUpResult> signUp(QString email, QString password, Json metadata,
                                     QString emailRedirectTo) override;
    QCoro::Task<> resendSignupConfirmation(QString email, QString emailRedirectTo) override;
    QCoro::Task<> resetPasswordForEmail(QString email, QString redirectTo) override;
    QCoro::Task<AuthSession> setSession(QString refreshToken) override;
    QCoro::Task<AuthSession> verifyOtp(OtpVerification verification) override;
    QCoro::Task<AuthUser> updatePassword(QString newPassword) override;
    QCoro::Task<> signOut() override;
    QCoro::Task<AuthUser> getUser() override;
    QCoro::Task<> deleteAccount() override;
    QCoro::Task<FunctionResponse> invokeFunction(QString name, Json body,
                                                 std::chrono::milliseconds timeout) override;

protected:
    QCoro::Task<Json> executeTable(TableRequest request) override;

private:
    class Db;
    class FileSessionStore;
    QDateTime now() const;
    AuthSession startSession(const AuthUser &user, bool recovery = false);
    AuthSession rotateSession(const QString &refreshToken);
    void dropSessionRow();
    QCoro::Task<> ensureFreshSession();
    QCoro::Task<> keepSession();
    QCoro::Task<> forgetKeptSession();
    void flushQuietly();

    Options m_options;
    std::unique_ptr<Db> m_db;
    std::optional<AuthSession> m_session;
    QTimer *m_flushTimer = nullptr;
    std::shared_ptr<FileSessionStore> m_fileSessionStore;
};

} // namespace lumedra
