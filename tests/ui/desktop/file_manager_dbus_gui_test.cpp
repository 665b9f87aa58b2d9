// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The show-in-folder request over a private session bus with a stand-in file manager.
#include "ui/desktop/desktop_services_system.h"
#include "gui_test_helpers.h"
#include "support/ci_skip.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {
namespace {

using test::waitUntil;

class StandInFileManager final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public Q_SLOTS:
    // The slot is reachable over D-Bus only because it is Q_SCRIPTABLE and the object is
    // registered with ExportScriptableSlots. Each call overwrites both fields, so only the latest
    // request is kept.
    Q_SCRIPTABLE void ShowItems(const QStringList &uris, const QString &startupId)
    {
        shown = uris;
        startup = startupId;
    }

public:
    QStringList shown;
    QString startup;
};

// Each test gets its own dbus-daemon process, started in SetUp and stopped in TearDown, so no case
// touches the user's real session bus.
class FileManagerDbusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(u"dbus-daemon"_s).isEmpty())
            LUMEDRA_SKIP_OUTSIDE_CI("dbus-daemon is not installed");
        // The standard session bus, but with its service folders pointed at an empty folder,
        // so no real file manager is started by activation.
        ASSERT_TRUE(configDir.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"XDG_DATA_DIRS"_s, configDir.path());
        env.insert(u"XDG_DATA_HOME"_s, configDir.path());
        env.insert(u"XDG_RUNTIME_DIR"_s, configDir.path());
        daemon.setProcessEnvironment(env);
        daemon.setProgram(u"dbus-daemon"_s);
        // --print-address=1 writes the bus address to standard output, which is read below.
        // --nofork keeps the daemon as this QProcess's child, so terminate() in TearDown reaches
        // it.
        daemon.setArguments({u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
        daemon.start();
        // Allows up to 10 s for the address line. Setup fails here if the daemon never prints it.
        ASSERT_TRUE(waitUntil([&] { return daemon.canReadLine(); }, 10000));
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        ASSERT_FALSE(address.isEmpty());
        // Each case runs in its own process, so the session bus is still unconnected here.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    }

    void TearDown() override
    {
        // Drops the named connection opened in the test body while the daemon still runs.
        QDBusConnection::disconnectFromBus(u"standInFileManager"_s);
        if (daemon.state() != QProcess::NotRunning) {
            daemon.terminate();
            daemon.waitForFinished(5000);
        }
    }

    // Runs a coroutine task to completion by spinning the event loop through waitUntil. If the
    // task has not finished within 10 s, it returns T{} (false for bool), so a hang reads as a
    // failed request.
    template<typename T>
    T await(QCoro::Task<T> task)
    {
        std::optional<T> result;
        auto runner = [&]() -> QCoro::Task<> { result = co_await std::move(task); };
        auto started = runner();
        waitUntil([&] { return result.has_value(); }, 10000);
        return result.value_or(T{});
    }

    QTemporaryDir configDir;
    QProcess daemon;
    QString address;
};

TEST_F(FileManagerDbusTest, asksTheFileManagerToShowTheFileAndReportsWhenNoneAnswers)
{
    QTemporaryDir dir;
    // The name holds spaces, non-ASCII letters, parentheses and '#', all of which must be encoded
    // in a file URI. A bare '#' would otherwise start a fragment. The check on the recorded URI
    // shows it decodes back to this exact path.
    const QString file = dir.filePath(u"relatório de 2026 (final) #1.pdf"_s);
    DesktopServicesSystem system;

    // No file manager on the bus yet.
    EXPECT_FALSE(await(system.showItemInFileManager(file)));

    StandInFileManager fileManager;
    QDBusConnection bus = QDBusConnection::connectToBus(address, u"standInFileManager"_s);
    ASSERT_TRUE(bus.isConnected());
    ASSERT_TRUE(bus.registerObject(u"/org/freedesktop/FileManager1"_s, &fileManager, QDBusConnection::ExportScriptableSlots));
    ASSERT_TRUE(bus.registerService(u"org.freedesktop.FileManager1"_s));

    // The same request now succeeds because a service owns the FileManager1 name.
    EXPECT_TRUE(await(system.showItemInFileManager(file)));
    ASSERT_EQ(fileManager.shown.size(), 1);
    EXPECT_EQ(QUrl(fileManager.shown.front()).toLocalFile(), file);
    EXPECT_TRUE(fileManager.startup.isEmpty());
}

} // namespace
} // namespace lumedra

#include "file_manager_dbus_gui_test.moc"
