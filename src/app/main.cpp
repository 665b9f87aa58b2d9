// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "app/app_shell.h"
#include "app/bench_frame_mark.h"
#include "app/build_info.h"
#include "app/installer_hooks.h"
#include "app/remote_build_info.h"
#include "app/lumedra_app.h"
#include "app/app_context.h"
#include "app/app_frame.h"
#include "app/auth_gate.h"
#include "app/screenshot_tour.h"
#include "app/startup.h"
#include "common/app_config.h"
#include "common/json_allocator.h"
#include "files/desktop_services_qt.h"
#include "storage/backend.h"
#include "storage/backend_module.h"
#include "storage/session_store.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QFontDatabase>
#include <QPointer>
#include <QScopeGuard>
#include <QSettings>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <dlfcn.h>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace Qt::Literals::StringLiterals;
using namespace lumedra;

namespace {

QStringList rawArguments(int argc, char **argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

void setIdentity()
{
    QCoreApplication::setOrganizationName(u"Lumedra"_s);
    QCoreApplication::setApplicationName(u"Lumedra"_s);
    QCoreApplication::setApplicationVersion(BuildInfoCache::programVersion());
}

void recordBuildInfo(BuildInfoCache &cache, bool updated)
{
    QSettings settings;
    cache.syncOnAppStart(updated, settings, BuildInfoCache::programVersion(),
                         QCoreApplication::applicationFilePath(), QDateTime::currentDateTime());
}

/// Publishes the build information now and answers the settings write, which can wait.
std::optional<BuildInfoCache::Record> publishBuildInfo(BuildInfoCache &cache, bool updated)
{
    const QSettings settings;
    return cache.publishOnAppStart(updated, settings, BuildInfoCache::programVersion(),
                                   QCoreApplication::applicationFilePath(), QDateTime::currentDateTime());
}

/// Runs work once a widget has painted, after that paint pass has reached the screen: at the
/// first paint when made armed, else at the first one after arm(). run() does the work at once
/// instead; the work is told whether the event loop still runs, and runs only once.
class AfterPaint final : public QObject
{
public:
    using Work = std::function<void(bool loopRunning)>;

    AfterPaint(bool armed, Work work, QObject *parent = nullptr)
        : QObject(parent), m_armed(armed), m_work(std::move(work))
    {
        qApp->installEventFilter(this);
    }
    void arm() { m_armed = true; }
    void run(bool loopRunning)
    {
        if (auto work = std::exchange(m_work, nullptr)) {
            qApp->removeEventFilter(this);
            work(loopRunning);
        }
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Opaque screens cover the root window, so the paint of any widget counts.
        if (m_armed && event->type() == QEvent::Paint && watched->isWidgetType() && m_work) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { run(true); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_armed;
    Work m_work;
};

/**
 * Loads the fonts on a thread of its own. fontconfig's own set-up (its configuration and cache
 * files) needs nothing of Qt's, so it starts before the application object; Qt's font database
 * follows once that exists. join() before the application object goes.
 */
class FontDatabaseWarmUp
{
public:
    FontDatabaseWarmUp()
        : m_thread([this] {
            // Found in the process, not linked: the platform's font support loaded it already.
            using FcInitFunction = int (*)();
            if (const auto fcInit = reinterpret_cast<FcInitFunction>(dlsym(RTLD_DEFAULT, "FcInit")))
                fcInit();
            if (m_ready.get())
                (void)QFontDatabase::families();
        })
    {
    }
    ~FontDatabaseWarmUp() { join(); }
    FontDatabaseWarmUp(const FontDatabaseWarmUp &) = delete;
    FontDatabaseWarmUp &operator=(const FontDatabaseWarmUp &) = delete;

    void applicationReady() { answer(true); }
    void join()
    {
        answer(false);
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void answer(bool ready)
    {
        if (!m_answered) {
            m_answered = true;
            m_application.set_value(ready);
        }
    }

    std::promise<bool> m_application;
    std::future<bool> m_ready = m_application.get_future();
    bool m_answered = false;
    std::thread m_thread; // last: its work uses the members above
};

enum class BenchEnd { none, firstFrame, shellClients, shellData };

BenchEnd benchEndFromEnvironment()
{
    const QByteArray v = qgetenv("LUMEDRA_BENCH_FIRST_FRAME");
    if (v.isEmpty())
        return BenchEnd::none;
    if (v == "shell")
        return BenchEnd::shellClients;
    if (v == "shell-data")
        return BenchEnd::shellData;
    return BenchEnd::firstFrame;
}

void installBenchEnd(BenchEnd end, LumedraApp &root)
{
    if (end == BenchEnd::none)
        return;
    // Quits right after the first painted frame, or, with a kept session, after the first frame
    // painted once the shell shows its clients ("shell") or also holds every client's per-year
    // data ("shell-data").
    auto *quitter = new AfterPaint(end == BenchEnd::firstFrame, [](bool) {
        writeBenchFrameMark();
        QCoreApplication::quit();
    }, &root);
    if (end == BenchEnd::firstFrame)
        return;
    AppShell *shell = root.window()->findChild<AppShell *>();
    if (!shell) {
        std::fprintf(stderr, "lumedra: no kept session, so no shell to measure\n");
        QCoreApplication::exit(3);
        return;
    }
    QWidget *window = root.window();
    const auto loaded = [quitter, window] {
        quitter->arm();
        window->update();
    };
    if (!shell->isLoading() || (end == BenchEnd::shellClients && shell->hasListedClientes()))
        loaded();
    else if (end == BenchEnd::shellClients)
        QObject::connect(shell, &AppShell::clientesChanged, quitter, loaded, Qt::SingleShotConnection);
    else
        QObject::connect(shell, &AppShell::clientesLoaded, quitter, loaded, Qt::SingleShotConnection);
}

struct Runtime {
    AppConfig config;
    BuildInfoCache buildInfo;
    std::unique_ptr<RemoteBuildInfoCache> remoteBuildInfo;
    std::unique_ptr<Backend> backend;
    std::unique_ptr<DesktopServicesQt> desktop;
    AppContext ctx;
    std::unique_ptr<LumedraApp> root;
    std::unique_ptr<AfterPaint> afterFirstFrame;
};

QCoro::Task<> runStartup(Runtime &rt, bool updated, BenchEnd benchEnd)
{
    // Named: GCC destroys a temporary lambda's captures twice across a co_await.
    BackendMaker make = [config = rt.config] {
        try {
            return loadBackendModule(backendModuleFor(config)).createAppBackend(config);
        } catch (const std::exception &e) {
            // The screens show their usual message; a broken install is told here.
            std::fprintf(stderr, "lumedra: %s\n", e.what());
            throw;
        }
    };
    rt.backend = co_await initialiseBackend(rt.config, std::move(make));
    const std::optional<BuildInfoCache::Record> buildRecord = publishBuildInfo(rt.buildInfo, updated);
    const auto getFeed = [](QUrl url, std::chrono::milliseconds timeout) {
        return loadBackendModule(BackendModuleKind::hosted).getFeed(std::move(url), timeout);
    };
    rt.remoteBuildInfo = std::make_unique<RemoteBuildInfoCache>(getFeed, rt.config.releaseFeedUrl);

    Backend *backend = rt.backend.get();
    rt.desktop = std::make_unique<DesktopServicesQt>([backend] { return backend->currentUserEmail(); });
    rt.ctx.backend = rt.backend.get();
    rt.ctx.desktop = rt.desktop.get();
    rt.ctx.config = rt.config;
    rt.ctx.buildInfo = &rt.buildInfo;
    rt.ctx.remoteBuildInfo = rt.remoteBuildInfo.get();
    useSaveCycleFlush(rt.ctx);
    rt.root = std::make_unique<LumedraApp>([&rt](LumedraApp &app, QWidget *parent) -> Page * {
        rt.ctx.theme = &app.theme();
        return makeAuthGate(app, rt.ctx, parent);
    });
    // The settings write and the feed (which needs the network library) wait for the first frame.
    const bool readFeed = !RemoteBuildInfoCache::feedUrl(rt.config.releaseFeedUrl).isEmpty();
    RemoteBuildInfoCache *feed = rt.remoteBuildInfo.get();
    rt.afterFirstFrame = std::make_unique<AfterPaint>(true, [buildRecord, readFeed, feed](bool loopRunning) {
        if (buildRecord) {
            QSettings settings;
            BuildInfoCache::writeRecord(settings, *buildRecord);
        }
        // A read started after the loop has ended would never finish.
        if (readFeed && loopRunning)
            startReleaseFeedRead(*feed);
    });
    // Installed after the work above, so its filter runs first and the benchmark's mark is
    // written before that work, not after it.
    installBenchEnd(benchEnd, *rt.root);
    rt.root->window()->show();
}

} // namespace

int main(int argc, char **argv)
{
#ifdef __GLIBC__
    // One heap for every thread: the few helper threads of a start (module and font loading,
    // the network) would each get a heap of their own, and their leftovers would stay apart.
    mallopt(M_ARENA_MAX, 1);
#endif
    const QStringList args = rawArguments(argc, argv);
    const InstallerHookCall hook = detectInstallerHook(args);
    setIdentity();

    if (hook.isHook) {
        // Installer hook: no window, no back end, always exit 0.
        QCoreApplication app(argc, argv);
        initUpdateBridge();
        try {
            BuildInfoCache cache;
            recordBuildInfo(cache, hook.updated);
        } catch (...) {
        }
        return 0;
    }

    // A kept session is restored before the first frame, which needs its back end's module:
    // load it alongside the application object's set-up.
    if (args.indexOf(u"--screenshot-tour"_s) < 0) {
        const KeptSessions kept = sessionsMarkedKept();
        if (kept.embedded)
            preloadBackendModule(BackendModuleKind::embedded);
        if (kept.hosted)
            preloadBackendModule(BackendModuleKind::hosted);
    }

    // Reading the system's fonts is the largest single step of a start: it runs beside the
    // application object's set-up and the rest of the start until the first text is measured.
    FontDatabaseWarmUp fonts;
    QApplication app(argc, argv);
    fonts.applicationReady();
    const auto fontsDone = qScopeGuard([&fonts] { fonts.join(); });
    initUpdateBridge();
    // A loaded answer's blocks are reused by the next one within a burst of work, and given
    // back while the window waits for the user.
    json_pool::trimWhenIdle();

    const qsizetype tourAt = args.indexOf(u"--screenshot-tour"_s);
    if (tourAt >= 0) {
        if (tourAt + 1 >= args.size()) {
            std::fprintf(stderr, "usage: lumedra --screenshot-tour DIR\n");
            return 2;
        }
        return runScreenshotTour(args.at(tourAt + 1), [](const QString &databasePath) {
            return loadBackendModule(BackendModuleKind::embedded).createThrowawayStore(databasePath);
        });
    }

    Runtime rt;
    const AppConfigLoad loaded = loadAppConfig(defaultUserConfigFile(), QProcessEnvironment::systemEnvironment());
    for (const QString &w : loaded.warnings)
        std::fprintf(stderr, "lumedra: configuration: %s\n", qPrintable(w));
    rt.config = loaded.config;

    auto startup = runStartup(rt, hook.updated, benchEndFromEnvironment());
    const int rc = app.exec();
    if (rt.afterFirstFrame)
        rt.afterFirstFrame->run(false);
    // A session restored at start may still be on its way into its store.
    if (!waitForModulesBackgroundKeeps(5000))
        std::fprintf(stderr, "lumedra: the session could not be kept in time; sign in again next time\n");
    rt.root.reset();
    rt.desktop.reset();
    rt.backend.reset();
    return rc;
}
