// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/backend_factory.h"

#include "storage/local_backend.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

QString defaultLocalDatabasePath()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(dir).filePath(u"lumedra.sqlite3"_s);
}

namespace {

std::unique_ptr<Backend> createHostedBackend(const BackendSetup &)
{
    // The hosted client plugs in here.
    throw BackendError(0, u"not_built"_s,
                       u"This build has no client for the hosted back end; clear the hosted URL "
                       "to use the local store."_s);
}

} // namespace

std::unique_ptr<Backend> createBackend(const BackendSetup &setup)
{
    if (!setup.config.usesEmbeddedStore())
        return createHostedBackend(setup);
    LocalBackend::Options options;
    options.databasePath = setup.localDatabasePath.isEmpty() ? defaultLocalDatabasePath()
                                                             : setup.localDatabasePath;
    options.sessionStore = setup.sessionStore;
    return std::make_unique<LocalBackend>(std::move(options));
}

} // namespace lumedra
