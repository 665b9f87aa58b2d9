// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "storage/update_framework.h"

namespace lumedra {

/**
 * The framework of an installed copy, reached by running its updater:
 *
 *  - `Update.exe check FEED` prints "update-available" or "up-to-date" and exits 0;
 *  - `Update.exe apply FEED --wait-pid PID` downloads and applies the newest release; when it
 *    prints "restart" and exits 0 it starts the new version itself once process PID has ended.
 *
 * Any other exit code is a failure whose text is what the updater wrote to its error output.
 */
class UpdaterProcess final : public UpdateFramework
{
public:
    /// @p updater is the updater's path; empty means this copy was not installed by the framework.
    explicit UpdaterProcess(QString updater);

    QString installedUpdater() const override { return m_updater; }
    QCoro::Task<bool> isUpdateAvailable(QString feedUrl, std::chrono::milliseconds timeout) override;
    QCoro::Task<bool> updateAndRestart(QString feedUrl, std::chrono::milliseconds timeout) override;

private:
    struct Run {
        int exitCode = -1;
        QString firstLine;
        QString errorText;
    };
    QCoro::Task<Run> run(QStringList arguments, std::chrono::milliseconds timeout) const;

    QString m_updater;
};

} // namespace lumedra
