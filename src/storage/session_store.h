// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "storage/auth_session.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace lumedra {

struct AppConfig;

/**
 * Where the program keeps its session: an entry of the system's secure store, and a flag file
 * beside the settings that only says whether one is kept (never the token), so a start with
 * nothing kept never calls the secure store.
 */
struct SessionPlace {
    QString service;    ///< the secure store's service name
    QString key;        ///< the entry under that service
    QString markerFile; ///< empty: no flag, the store is always asked

    /// False only when the flag file says nothing is kept under key.
    bool mayHoldSession() const;
    void markKept(bool kept) const;
};

/// The place of @p config's back end: one entry for the embedded store, one per hosted project.
SessionPlace sessionPlaceFor(const AppConfig &config);

/// The secure-store entry of a hosted project: "sb-<first label of the host>-auth-token".
QString sessionKeyForProject(const QString &projectUrl);

/**
 * Where a back end keeps its session between starts (tokens are secrets: the product's store
 * is the system's secure credential store). Each back end gets its own store instance, so the
 * key it uses is the store's affair. Failures throw BackendError; back ends treat a failing
 * store as "nothing kept" and carry on. A store applies its operations in the order they were
 * called, also when an earlier one is still running.
 */
class SessionStore
{
public:
    virtual ~SessionStore();

    virtual QCoro::Task<> save(AuthSession session) = 0;
    virtual QCoro::Task<std::optional<AuthSession>> load() = 0;
    virtual QCoro::Task<> clear() = 0;
};

/// Keeps @p session; a store that fails means the session is simply not kept (no error).
QCoro::Task<> keepQuietly(std::shared_ptr<SessionStore> store, AuthSession session);

/// Keeps @p session without making the caller wait (a restored session's rotated token at
/// start); a later clear() still comes after it. A failure means the session is not kept.
void keepInBackground(std::shared_ptr<SessionStore> store, AuthSession session);

/// Runs the event loop until every keepInBackground() write has finished or @p timeoutMs has
/// passed; false when some are still running. For the end of the program, so a quick quit
/// does not leave the store holding a token that was already replaced.
bool waitForBackgroundKeeps(int timeoutMs);

} // namespace lumedra
