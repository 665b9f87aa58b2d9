// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/backend_module.h"

#include "storage/backend_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {
const BackendModuleApi *g_api = nullptr; // UI thread only
// Started and joined on the UI thread; joined at the latest when the program ends.
struct Preload {
    std::thread thread;
    ~Preload()
    {
        if (thread.joinable())
            thread.join();
    }
} g_preload;

constexpr auto kModuleFile = u"lumedra-backends.so";
} // namespace

void preloadBackendModule()
{
    if (g_api || g_preload.thread.joinable())
        return;
    // Before the application object exists its folder is not known to Qt: ask the system.
    const QString program = QFileInfo(u"/proc/self/exe"_s).canonicalFilePath();
    if (program.isEmpty())
        return;
    const QByteArray path = QFile::encodeName(QFileInfo(program).dir().filePath(QString::fromUtf16(kModuleFile)));
    g_preload.thread = std::thread([path] {
        // The handle is kept on purpose: loadBackendModule() opens the same, already loaded,
        // file. A failure here is found again, and reported, by that call.
        (void)dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    });
}

const BackendModuleApi &loadBackendModuleFile(const QString &path)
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
    // Never unloaded: objects it made live until the process ends.
    return *api;
}

const BackendModuleApi &loadBackendModule()
{
    if (g_preload.thread.joinable())
        g_preload.thread.join();
    if (!g_api) {
        // Only the file installed beside the program: no search path, nothing from outside.
        g_api = &loadBackendModuleFile(
            QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf16(kModuleFile)));
    }
    return *g_api;
}

bool backendModuleLoaded()
{
    return g_api != nullptr;
}

} // namespace lumedra
