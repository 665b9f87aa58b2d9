// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QString>
#include <QStringList>

namespace lumedra {

/// The program's folder of each kind, named "Lumedra" once inside the user's own folder.
enum class AppFolder {
    config, ///< lumedra.json, the session flag (~/.config/Lumedra on Linux)
    data,   ///< the embedded store (~/.local/share/Lumedra on Linux)
};

/// The folder of @p kind (not created here).
QString appFolder(AppFolder kind);

/**
 * Earlier builds nested each folder twice ("Lumedra/Lumedra"). Moves the files found in
 * @p folder's nested "Lumedra" folder up into @p folder (appFolder() of a kind), never replacing
 * a file already there, and removes the nested folder once empty. Answers a line for each file
 * it could not move; those stay where they were, and nothing is lost.
 */
QStringList moveFromNestedFolder(const QString &folder);

} // namespace lumedra
