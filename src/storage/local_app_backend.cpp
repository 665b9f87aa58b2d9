// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The embedded store as the program makes it. Apart from the hosted client, so that whoever
// links this alone never pulls in the network or the secure store.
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

std::unique_ptr<Backend> createLocalAppBackend(const AppConfig &config)
{
    LocalBackend::Options options;
    options.databasePath = defaultLocalDatabasePath();
    options.keepSessionInFile = sessionPlaceFor(config);
    return std::make_unique<LocalBackend>(std::move(options));
}

} // namespace lumedra
