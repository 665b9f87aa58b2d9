// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace lumedra {

/// An update question or installation that failed, or did not finish in time.
class UpdateFailure : public std::runtime_error
{
public:
    UpdateFailure(const QString &text, bool timedOut)
        : std::runtime_error(text.toStdString())
        , m_timedOut(timedOut)
    {
    }
    bool timedOut() const { return m_timedOut; }

private:
    bool m_timedOut;
};

/**
 * The installer/update framework an installed copy came with. Only a copy that has the
 * framework's updater beside it (installedUpdater() not empty) is asked anything.
 *
 * Both operations honour their time-out: at the deadline the work is abandoned and an
 * UpdateFailure with timedOut() is thrown.
 */
class UpdateFramework
{
public:
    UpdateFramework() = default;
    virtual ~UpdateFramework() = default;
    UpdateFramework(const UpdateFramework &) = delete;
    UpdateFramework &operator=(const UpdateFramework &) = delete;

    /// The framework's updater of this copy, or empty when this copy was not installed by it.
    virtual QString installedUpdater() const = 0;

    /// Whether the release feed at @p feedUrl has a newer release than this copy.
    virtual QCoro::Task<bool> isUpdateAvailable(QString feedUrl, std::chrono::milliseconds timeout) = 0;

    /**
     * Downloads and applies the newest release at @p feedUrl. True: the restart is under way and
     * this process must end now; false: nothing was restarted.
     */
    virtual QCoro::Task<bool> updateAndRestart(QString feedUrl, std::chrono::milliseconds timeout) = 0;
};

/// The updater file an installed copy has beside its program or in the folder above.
inline constexpr const char *kUpdaterFileName = "Update.exe";

/**
 * "Update.exe" in @p programDir, else in its parent folder; empty when neither exists (or the
 * folder cannot be read).
 */
QString findInstalledUpdater(const QString &programDir);

/// A framework for a copy that no framework installed: it is never asked anything.
std::unique_ptr<UpdateFramework> makeNoUpdateFramework();

} // namespace lumedra
