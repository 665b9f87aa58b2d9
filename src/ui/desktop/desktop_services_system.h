// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "ui/desktop/desktop_services_platform.h"

namespace lumedra {

/// The real operating system: QProcess, QDesktopServices, the FileManager1 D-Bus service on
/// Linux and the shell's print verb on Windows.
class DesktopServicesSystem final : public DesktopServicesPlatform
{
public:
    QCoro::Task<ProcessResult> runProcess(QString program, QStringList arguments,
                                          std::chrono::milliseconds timeout) override;
    bool openUrl(const QUrl &url) override;
    QCoro::Task<bool> showItemInFileManager(QString file) override;
    bool shellPrint(const QString &file) override;
};

} // namespace lumedra
