// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The start-up: installer hooks, the configuration, the back end with a kept session, the build
// information, the release feed and the root window.
#include "app/app_frame.h"
#include "app/bench_frame_mark.h"
#include "app/lumedra_app.h"
#include "app/screenshot_tour.h"
#include "app/startup.h"
#include "app/update_gate.h"
#include "core/app/installer_hooks.h"
#include "core/common/app_config.h"
#include "core/common/app_folders.h"
#include "storage/backend.h"
#include "storage/backend_factory.h"
#include "storage/build_info.h"
#include "storage/local/local_backend.h"
#include "storage/remote_build_info.h"
#include "storage/remote_feed_http.h"
#include "storage/session_store.h"
#include "storage/update_framework.h"
#include "storage/files/secret_store.h"
#include "ui/auth/auth_gate.h"
#include "ui/desktop/desktop_services_qt.h"
#include "ui/kit/after_paint.h"
#include "ui/shell/app_context.h"
#include "ui/shell/app_shell.h"

#include <QApplication>
#include <QDateTime>
#include <QPointer>
#include <QSettings>

#include <QCoro/QCoroSignal>

#include <cstdio>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace lumedra;

namespace {

// Uses a default-constructed QSettings, so it relies on the organization and application names
// that main sets first; both the installer-hook path and runStartup call it.
void recordBuildInfo(BuildInfoCache &cache, bool updated)
{
    QSettings settings;
    cache.syncOnAppStart(updated, settings, BuildInfoCache::programVersion(),
                         QCoreApplication::applicationFilePath(), QDateTime::currentDateTime());
}

/**
 * Benchmark switch (bench/startup): with LUMEDRA_BENCH_FIRST_FRAME set, the program writes the
 * moment of its first shown frame and quits; with the value "shell", of the first frame that
 * shows the kept session's client list.
 */
QCoro::Task<> quitAfterFirstFrameForBench(QPointer<QWidget> window, QByteArray mode)
{
    // With mode "shell", the frame measured is the first one painted after the shell has listed
    // its clients; any other non-empty value measures the first frame after the window shows.
    if (mode == "shell") {
        // Held in a QPointer so that, if the shell is destroyed during the wait, the loop below
        // sees null and stops.
        QPointer<AppShell> shell = window->findChild<AppShell *>();
        if (!shell) {
            std::fprintf(stderr, "lumedra: no kept session, so no shell to measure\n");
            // Exit code 3 marks a run where no kept session brought up the shell.
            QCoreApplication::exit(3);
            co_return;
        }
        // Each clientesChanged signal resumes the coroutine to check again; the loop ends once
        // clients are listed or the shell is gone.
        while (shell && !shell->hasListedClientes())
            co_await qCoro(shell.data(), &AppShell::clientesChanged);
        if (window)
            window->update();
    }
    // Waits for the window's next paint, for at most 30 seconds, before writing the mark.
    co_await afterNextPaint(window, std::chrono::seconds(30));
    writeBenchFrameMark();
    QCoreApplication::quit();
}

std::unique_ptr<Backend> makeThrowawayStore(const QString &databasePath)
{
    LocalBackend::Options options;
    options.databasePath = databasePath;
    options.passwordIterations = 2000; // demo data only
    return std::make_unique<LocalBackend>(std::move(options));
}

// Everything start-up builds lives here for the whole event loop; runStartup and showRoot fill it
// in stages, and main resets the parts with dependents in a fixed order after the loop.
struct Runtime {
    AppConfig config;
    std::unique_ptr<UpdateFramework> updates;
    std::unique_ptr<UpdateGate> gate;
    BuildInfoCache buildInfo;
    std::unique_ptr<RemoteBuildInfoCache> remoteBuildInfo;
    std::unique_ptr<Backend> backend;
    std::unique_ptr<DesktopServicesQt> desktop;
    std::unique_ptr<SecretStore> secrets;
    AppContext ctx;
    std::unique_ptr<LumedraApp> root;
};

void showRoot(Runtime &rt);

QCoro::Task<> runStartup(Runtime &rt, bool updated)
{
    // Copied into the coroutine frame so the value stays fixed across the awaits below.
    const AppConfig config = rt.config;
    // Named: GCC 12 destroys a temporary lambda's captures twice across a co_await.
    BackendMaker make = [config] { return createAppBackend(config); };
    // The back end is ready before build info is recorded and the release feed is read.
    rt.backend = co_await initialiseBackend(config, std::move(make));
    recordBuildInfo(rt.buildInfo, updated);
    rt.remoteBuildInfo = std::make_unique<RemoteBuildInfoCache>(&getFeedOverHttp, config.releaseFeedUrl);
    startReleaseFeedRead(*rt.remoteBuildInfo);

    // The first callback builds and shows the window from this same Runtime, and the second ends
    // the event loop with code 0; which one runs is left to the gate.
    rt.gate = std::make_unique<UpdateGate>(*rt.updates, config.releaseFeedUrl, [&rt] { showRoot(rt); },
                                           [] { QCoreApplication::exit(0); });
    co_await rt.gate->check();
}

void showRoot(Runtime &rt)
{
    // A raw pointer captured by value: the desktop services read the signed-in e-mail through it,
    // so the back end must outlive them, as the reset order at the end of main keeps.
    Backend *backend = rt.backend.get();
    rt.desktop = std::make_unique<DesktopServicesQt>([backend] { return backend->currentUserEmail(); });
    rt.ctx.backend = backend;
    rt.ctx.desktop = rt.desktop.get();
    rt.ctx.config = rt.config;
    rt.ctx.buildInfo = &rt.buildInfo;
    rt.ctx.remoteBuildInfo = rt.remoteBuildInfo.get();
    rt.secrets = std::make_unique<KeychainSecretStore>(sessionPlaceFor(rt.config).service);
    rt.ctx.secrets = rt.secrets.get();
    useSaveCycleFlush(rt.ctx);
    // LumedraApp's constructor calls this factory once, after applying the theme, so ctx.theme
    // points at the app's theme before the auth gate is built from ctx.
    rt.root = std::make_unique<LumedraApp>([&rt](LumedraApp &app, QWidget *parent) -> Page * {
        rt.ctx.theme = &app.theme();
        return makeAuthGate(app, rt.ctx, parent);
    });
    // Any non-empty value turns the benchmark on; it starts before show(), so the first frame
    // falls inside its wait.
    if (const QByteArray bench = qgetenv("LUMEDRA_BENCH_FIRST_FRAME"); !bench.isEmpty())
        quitAfterFirstFrameForBench(rt.root->window(), bench);
    // Restored before show() so the window first appears at its saved place and size.
    rt.root->restoreWindowGeometry(QSettings());
    rt.root->window()->show();
}

} // namespace

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QCoreApplication::setOrganizationName(u"Lumedra"_s);
    QCoreApplication::setApplicationName(u"Lumedra"_s);
    QCoreApplication::setApplicationVersion(BuildInfoCache::programVersion());

    const InstallerHookCall hook = detectInstallerHook(args);
    if (hook.isHook) {
        // Installer hook: no window, no back end, always exit 0.
        QCoreApplication app(argc, argv);
        initUpdateBridge();
        // Any failure to record is swallowed, so the installer sees exit 0 in every case.
        try {
            BuildInfoCache cache;
            recordBuildInfo(cache, hook.updated);
        } catch (...) {
        }
        return 0;
    }

    QApplication app(argc, argv);
    auto updates = initUpdateBridge();

    // For example, the arguments "lumedra --screenshot-tour" alone give tourAt 1 and size 2, so
    // the directory is missing and the exit code is 2.
    if (const qsizetype tourAt = args.indexOf(u"--screenshot-tour"_s); tourAt >= 0) {
        if (tourAt + 1 >= args.size()) {
            std::fprintf(stderr, "usage: lumedra --screenshot-tour DIR\n");
            return 2;
        }
        // The tour runs its own event loop on a throwaway store and returns its own exit code; no
        // configuration is loaded.
        return runScreenshotTour(args.at(tourAt + 1), &makeThrowawayStore);
    }

    // Earlier builds kept their files one folder deeper; nothing is lost if a move fails.
    for (const AppFolder kind : {AppFolder::config, AppFolder::data}) {
        // Each problem a move reports is printed, and start-up continues.
        for (const QString &problem : moveFromNestedFolder(appFolder(kind)))
            std::fprintf(stderr, "lumedra: %s\n", qPrintable(problem));
    }

    // Lives until main returns; runStartup and the gate's callback hold references into it.
    Runtime rt;
    rt.updates = std::move(updates);
    // Values come from the user's configuration file and the process environment; warnings are
    // printed, and the loaded configuration is used regardless.
    const AppConfigLoad loaded = loadAppConfig(defaultUserConfigFile(), QProcessEnvironment::systemEnvironment());
    for (const QString &w : loaded.warnings)
        std::fprintf(stderr, "lumedra: configuration: %s\n", qPrintable(w));
    rt.config = loaded.config;
    // The sign-in screen shows the same when it first reaches the back end.
    if (const std::optional<QString> problem = hostedUrlProblem(rt.config))
        std::fprintf(stderr, "lumedra: configuration: %s\n", qPrintable(*problem));

    // The coroutine starts here and continues from the event loop that exec() runs next.
    auto startup = runStartup(rt, hook.updated);
    const int rc = app.exec();
    // root is set only if showRoot ran, so a run that ended at the gate saves no geometry.
    if (rt.root) {
        QSettings settings;
        rt.root->saveWindowGeometry(settings);
    }
    // A session restored at start may still be on its way into its store.
    if (!waitForBackgroundKeeps(5000))
        std::fprintf(stderr, "lumedra: the session could not be kept in time; sign in again next time\n");
    // The window goes first because its screen was built from ctx, which holds raw pointers to the
    // desktop services and the back end reset after it.
    rt.root.reset();
    rt.gate.reset();
    rt.desktop.reset();
    rt.backend.reset();
    return rc;
}
