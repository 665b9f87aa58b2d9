// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/update_framework.h"

#include <QDir>
#include <QFileInfo>

namespace lumedra {

QString findInstalledUpdater(const QString &programDir)
{
    // An empty path would make QDir mean the current directory, so it answers empty before looking
    // anywhere.
    if (programDir.isEmpty())
        return {};
    QDir dir(programDir);
    // Two tries, programDir and then its parent; cdUp fails when there is no parent to enter,
    // which ends the search early.
    for (int up = 0; up < 2; ++up) {
        const QFileInfo updater(dir.filePath(QString::fromLatin1(kUpdaterFileName)));
        // isFile rules out a folder with the updater's name.
        if (updater.isFile())
            return updater.absoluteFilePath();
        if (!dir.cdUp())
            break;
    }
    return {};
}

namespace {

class NoUpdateFramework final : public UpdateFramework
{
public:
    QString installedUpdater() const override { return {}; }
    QCoro::Task<bool> isUpdateAvailable(QString, std::chrono::milliseconds) override { co_return false; }
    QCoro::Task<bool> updateAndRestart(QString, std::chrono::milliseconds) override { co_return false; }
};

} // namespace

std::unique_ptr<UpdateFramework> makeNoUpdateFramework()
{
    return std::make_unique<NoUpdateFramework>();
}

} // namespace lumedra
