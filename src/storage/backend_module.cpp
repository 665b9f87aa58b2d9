// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/backend_module.h"

#include "storage/backend_error.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

#include <array>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

struct Module {
    const BackendModuleApi *api = nullptr; // UI thread only
    // Started and joined on the UI thread; joined at the latest when the program ends.
    std::thread preload;
    ~Module()
    {
        if (preload.joinable())
            preload.join();
    }
};
std::array<Module, 2> g_modules;

Module &moduleOf(BackendModuleKind kind)
{
    return g_modules[kind == BackendModuleKind::embedded ? 0 : 1];
}

QString moduleFileName(BackendModuleKind kind)
{
    return kind == BackendModuleKind::embedded ? u"lumedra-local.so"_s : u"lumedra-hosted.so"_s;
}

} // namespace

BackendModuleKind backendModuleFor(const AppConfig &config)
{
    return config.usesEmbeddedStore() ? BackendModuleKind::embedded : BackendModuleKind::hosted;
}

void preloadBackendModule(BackendModuleKind kind)
{
    Module &m = moduleOf(kind);
    if (m.api || m.preload.joinable())
        return;
    // Before the application object exists its folder is not known to Qt: ask the system.
    const QString program = QFileInfo(u"/proc/self/exe"_s).canonicalFilePath();
    if (program.isEmpty())
        return;
    const QByteArray path = QFile::encodeName(QFileInfo(program).dir().filePath(moduleFileName(kind)));
    m.preload = std::thread([path] {
        // The handle is kept on purpose: loadBackendModule() opens the same, already loaded,
        // file. A failure here is found again, and reported, by that call.
        (void)dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    });
}

const BackendModuleApi &loadBackendModuleFile(const QString &path, BackendModuleKind kind)
{
    QLibrary library(path);
    const auto fail = [&path](const QString &why) {
        return BackendError(0, u"module"_s, u"Cannot load the back-end module %1: %2"_s.arg(path, why));
    };
    using Entry = const BackendModuleApi *(*)();
    const auto entry = reinterpret_cast<Entry>(library.resolve(LUMEDRA_BACKEND_MODULE_ENTRY));
    if (!entry)
        throw fail(library.errorString());
    const BackendModuleApi *api = entry();
    if (!api || api->version != BackendModuleApi::kVersion)
        throw fail(u"it belongs to another build of the program"_s);
    if (api->kind != kind)
        throw fail(u"it holds the other back end"_s);
    // One pool of JSON blocks per thread: the module builds the answers the program drops.
    api->forwardJsonPool(json_pool::functions());
    // Never unloaded: objects it made live until the process ends.
    return *api;
}

const BackendModuleApi &loadBackendModule(BackendModuleKind kind)
{
    Module &m = moduleOf(kind);
    if (m.preload.joinable())
        m.preload.join();
    if (!m.api) {
        // Only the file installed beside the program: no search path, nothing from outside.
        m.api = &loadBackendModuleFile(QDir(QCoreApplication::applicationDirPath()).filePath(moduleFileName(kind)),
                                       kind);
    }
    return *m.api;
}

bool waitForModulesBackgroundKeeps(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    bool done = true;
    for (const Module &m : g_modules) {
        if (m.api)
            done = m.api->waitForBackgroundKeeps(int(qMax<qint64>(0, deadline.remainingTime()))) && done;
    }
    return done;
}

} // namespace lumedra
