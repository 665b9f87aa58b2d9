// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

class QUrl;

#include <chrono>

namespace lumedra {

/// How a child process ended.
struct ProcessResult {
    bool started = false;
    int exitCode = -1;
    QString standardOutput;
    bool timedOut = false; ///< stopped after its time-out
};

/**
 * The operating-system calls under DesktopServicesQt, one place to replace in tests: starting
 * a program with separate arguments (never a command line), the default URL handler, and the
 * file manager's "show this item" request.
 */
class DesktopServicesPlatform
{
public:
    DesktopServicesPlatform() = default;
    virtual ~DesktopServicesPlatform() = default;
    DesktopServicesPlatform(const DesktopServicesPlatform &) = delete;
    DesktopServicesPlatform &operator=(const DesktopServicesPlatform &) = delete;

    /// Starts @p program directly with @p arguments, each passed as one argument, and awaits it
    /// for at most @p timeout; a program still running then is killed.
    virtual QCoro::Task<ProcessResult> runProcess(QString program, QStringList arguments,
                                                  std::chrono::milliseconds timeout) = 0;
    /// Hands @p url to the desktop's default handler; false when none took it.
    virtual bool openUrl(const QUrl &url) = 0;
    /// Asks the desktop's file manager to show @p file selected; false when none answered.
    virtual QCoro::Task<bool> showItemInFileManager(QString file) = 0;
    /// Sends @p file to the printer through the system's print verb (Windows); false elsewhere
    /// or when it failed.
    virtual bool shellPrint(const QString &file) = 0;
};

} // namespace lumedra
