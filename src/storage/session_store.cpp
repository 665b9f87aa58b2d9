// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/session_store.h"

#include "core/common/app_folders.h"

#include "core/common/app_config.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>


using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {
// Counts keepInBackground() writes still running: raised before each task starts, lowered when it
// ends, read by waitForBackgroundKeeps().
int g_backgroundKeeps = 0; // UI thread only
const QString kEmbeddedSessionKey = u"lumedra-local-auth-token"_s;
}

bool SessionPlace::mayHoldSession() const
{
    // Without a flag file nothing can rule a session out, so the secure store must be asked.
    if (markerFile.isEmpty())
        return true;
    if (!QFileInfo::exists(markerFile))
        return false; // the common first start: no need to set up a settings reader
    const QSettings marker(markerFile, QSettings::IniFormat);
    // Each key has its own entry under the "kept" group, so places with different keys share one
    // file; a missing entry reads as false.
    return marker.value(u"kept/"_s + key, false).toBool();
}

void SessionPlace::markKept(bool kept) const
{
    if (markerFile.isEmpty())
        return;
    QSettings marker(markerFile, QSettings::IniFormat);
    if (kept)
        marker.setValue(u"kept/"_s + key, true);
    else
        marker.remove(u"kept/"_s + key);
    // Written out at once, so a quit right after still leaves the flag for the next start.
    marker.sync();
}

QString sessionKeyForProject(const QString &projectUrl)
{
    const QString host = QUrl(projectUrl).host();
    // Takes the host's first dot-separated label, e.g. host "abc.x.y" gives "abc" and the key
    // "sb-abc-auth-token"; a URL with no host gives "sb-local-auth-token".
    const QString ref = host.section(u'.', 0, 0);
    return u"sb-%1-auth-token"_s.arg(ref.isEmpty() ? u"local"_s : ref);
}

namespace {

QString sessionMarkerFile()
{
    const QString configDir = appFolder(AppFolder::config);
    // Empty when the config folder is unknown, which leaves the place without a flag file, so the
    // store is always asked.
    return configDir.isEmpty() ? QString() : QDir(configDir).filePath(u"session-kept.ini"_s);
}

} // namespace

SessionPlace sessionPlaceFor(const AppConfig &config)
{
    SessionPlace place;
    place.service = u"Lumedra"_s;
    place.key = config.usesEmbeddedStore() ? kEmbeddedSessionKey : sessionKeyForProject(config.hostedUrl);
    place.markerFile = sessionMarkerFile();
    return place;
}

SessionStore::~SessionStore() = default;

QCoro::Task<> keepQuietly(std::shared_ptr<SessionStore> store, AuthSession session)
{
    if (!store)
        co_return;
    try {
        co_await store->save(std::move(session));
    } catch (const std::exception &) {
        // Not kept: the user signs in again at the next start.
    }
}

void keepInBackground(std::shared_ptr<SessionStore> store, AuthSession session)
{
    if (!store)
        return;
    // The task owns the store and the session, so it may outlive whoever started it.
    ++g_backgroundKeeps;
    // The coroutine takes the store and session by value, so it holds them until the write ends;
    // its task is not kept by anyone.
    [](std::shared_ptr<SessionStore> s, AuthSession kept) -> QCoro::Task<> {
        co_await keepQuietly(std::move(s), std::move(kept));
        // Lowered only after the save has finished or been swallowed as a failure.
        --g_backgroundKeeps;
    }(std::move(store), std::move(session));
}

bool waitForBackgroundKeeps(int timeoutMs)
{
    // Following QDeadlineTimer, a negative timeoutMs never expires and zero expires at once.
    QDeadlineTimer deadline(timeoutMs);
    while (g_backgroundKeeps > 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    // Read again after the loop, because the deadline and the last save can end in the same pass.
    return g_backgroundKeeps == 0;
}

} // namespace lumedra
