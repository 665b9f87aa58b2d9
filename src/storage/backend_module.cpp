// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/backend_module.h"

#include "storage/backend_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {
const BackendModuleApi *g_api = nullptr; // UI thread only
} // namespace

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
    if (!g_api) {
        // Only the file installed beside the program: no search path, nothing from outside.
        g_api = &loadBackendModuleFile(
            QDir(QCoreApplication::applicationDirPath()).filePath(u"lumedra-backends.so"_s));
    }
    return *g_api;
}

bool backendModuleLoaded()
{
    return g_api != nullptr;
}

} // namespace lumedra
