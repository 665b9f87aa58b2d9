// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/clients/cliente.h"
#include "core/common/app_config.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QProcessEnvironment>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QSettings;

namespace lumedra {

class Backend;
class ConfirmedStaff;
class BuildInfoCache;
class RemoteBuildInfoCache;
class DesktopServices;
class SecretStore;
class Theme;

/**
 * What the frame's screens need from the running program, handed down through constructors.
 * Nothing here is reached as a global; tests build one over a temporary embedded store and a
 * recording desktop fake.
 */
struct AppContext {
    Backend *backend = nullptr;
    DesktopServices *desktop = nullptr;
    Theme *theme = nullptr;
    AppConfig config;
    BuildInfoCache *buildInfo = nullptr;   ///< null: the footer shows "?"
    std::function<QDateTime()> clock;      ///< local "now"; null: the system clock

    /// The staff flush of the save cycle: writes the staff lists it is given and answers an
    /// error summary, or nothing on full success.
    std::function<QCoro::Task<std::optional<QString>>(QList<Cliente> clientes)> flushStaff;

    RemoteBuildInfoCache *remoteBuildInfo = nullptr; ///< null: the footer shows "Servidor: v?"

    /// The staff lists the back end confirmed in this sign-in; the shell makes it, the staff
    /// pages' save cycles add to it, sign-out's flush reads it.
    std::shared_ptr<ConfirmedStaff> confirmedStaff;

    QSettings *settings = nullptr; ///< the key-value settings store; null: the program's default one

    /// Period of the automatic-backup check (6 hours).
    int autoBackupIntervalMs = 21600 * 1000;

    /// How long one quote request may take before its symbol goes without a price.
    std::chrono::milliseconds quoteTimeout{10000};
    /// The local settings store (backup settings) as an INI file; empty: the program's own.
    QString settingsFile;
    /// Where the remembered backup password is kept; null: no secure store on this computer.
    SecretStore *secrets = nullptr;
    /// The environment the profile folder is read from.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    QDateTime now() const { return clock ? clock() : QDateTime::currentDateTime(); }
};

} // namespace lumedra
