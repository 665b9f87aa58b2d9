// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/desktop/desktop_services_system.h"

#include <QCoro/QCoroProcess>
#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <QCoro/QCoroSignal>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#endif

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <shellapi.h>
#endif

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// The process is owned by a unique_ptr, so it is destroyed on every return path. Separate channels
// keep stderr out of the standard output that is read.
QCoro::Task<ProcessResult> DesktopServicesSystem::runProcess(QString program, QStringList arguments,
                                                             std::chrono::milliseconds timeout)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::SeparateChannels);
    ProcessResult result;
    result.started = co_await qCoro(process.get()).start(program, arguments);
    // When the start fails, the result keeps its defaults: exitCode -1, empty output, not timed
    // out.
    if (!result.started)
        co_return result;
    // On a time-out the process is killed and given up to five seconds to end. The result is
    // marked timedOut and its output is not read.
    if (!co_await qCoro(process.get()).waitForFinished(timeout)) {
        process->kill();
        co_await qCoro(process.get()).waitForFinished(std::chrono::seconds(5));
        result.timedOut = true;
        co_return result;
    }
    // A crash gives -1 whatever the exit code holds. For example, a crashed lp counts as a
    // failure, and tryPrintFile then opens the file instead.
    result.exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    result.standardOutput = QString::fromLocal8Bit(process->readAllStandardOutput());
    co_return result;
}

bool DesktopServicesSystem::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

QCoro::Task<bool> DesktopServicesSystem::showItemInFileManager(QString file)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Without a session bus there is nothing to ask, so the answer is false at once.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        co_return false;
    QDBusMessage call = QDBusMessage::createMethodCall(u"org.freedesktop.FileManager1"_s,
                                                       u"/org/freedesktop/FileManager1"_s,
                                                       u"org.freedesktop.FileManager1"_s, u"ShowItems"_s);
    // ShowItems takes a list of URIs and a startup id. Here the list has one fully encoded file
    // URI and the startup id is empty.
    call << QStringList{QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)} << QString();
    // A watcher rather than QCoro's D-Bus support: that library would load at every start.
    QDBusPendingCallWatcher watcher(bus.asyncCall(call, 5000));
    co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    // An error reply, including the 5000 ms call time-out, gives false.
    co_return watcher.reply().type() == QDBusMessage::ReplyMessage;
#else
    Q_UNUSED(file)
    co_return false;
#endif
}

bool DesktopServicesSystem::shellPrint(const QString &file)
{
#ifdef Q_OS_WIN
    // The file type's own print verb, with the path as the file argument of the call.
    const std::wstring path = file.toStdWString();
    const auto rc = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"print", path.c_str(), nullptr, nullptr, SW_HIDE));
    // ShellExecuteW reports success with a value greater than 32.
    return rc > 32;
#else
    Q_UNUSED(file)
    return false;
#endif
}

} // namespace lumedra
