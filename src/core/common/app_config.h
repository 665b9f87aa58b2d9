// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumedra {

/**
 * Settings supplied with the build. Read from the compiled-in config/lumedra.json, then a
 * lumedra.json in the application's config folder, then LUMEDRA_* environment variables
 * (later sources win key by key). None of these is typed by the user.
 */
struct AppConfig {
    QString hostedUrl;        ///< hosted back end base URL; empty selects the embedded store
    QString hostedAnonKey;    ///< the hosted project's anonymous (public) API key
    QString releaseFeedUrl;   ///< web folder of the release feed; empty: no feed read
    QString authorName;
    QString authorTaxNumber;
    QString ownerEmail;       ///< account whose exports are branded; compared ignoring case
    QString consultantLabel;
    QString signupConfirmationUrl;
    QString operatorName;
    QString operatorEmail;
    QString operatorSite;
    QString cryptoQuoteHost;
    QString stockQuoteHost;
    QStringList institutionalDomains; ///< lower-case, exact match

    bool usesEmbeddedStore() const { return hostedUrl.trimmed().isEmpty(); }
};

/// One setting: its key in lumedra.json and its environment variable.
struct AppConfigKey {
    const char *jsonKey;
    const char *envVar;
};

/// Every setting's key, in documentation order.
const QList<AppConfigKey> &appConfigKeys();

/// Result of loading: the settings and any problems met (an unreadable or invalid user file).
struct AppConfigLoad {
    AppConfig config;
    QStringList warnings;
};

/// Applies the user file's @p text over @p config; on a problem (its text is returned) nothing changes.
QString applyUserConfig(AppConfig &config, const QByteArray &text);

/**
 * Loads the settings. @p userFile may be empty or missing (then only the built-in file and the
 * environment count); an invalid user file is skipped with a warning naming it.
 */
AppConfigLoad loadAppConfig(const QString &userFile, const QProcessEnvironment &env);

/**
 * Why the hosted URL of @p config cannot be used, or nothing. Passwords and tokens travel to
 * it, so it must be https; plain http is taken only for a loopback address (a server on this
 * machine, such as the development stand-in).
 */
std::optional<QString> hostedUrlProblem(const AppConfig &config);

/// The user override file: lumedra.json in the application's config folder.
QString defaultUserConfigFile();

} // namespace lumedra
