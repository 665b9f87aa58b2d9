// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lumedra::devserver {

struct DevSettings {
    QByteArray jwtSecret;          ///< HS256 signing key; generated per run unless given
    QByteArray anonKey;            ///< the project's public key (a JWT with role anon)
    int tokenLifetime = 3600;      ///< seconds an access token lives
    bool autoConfirm = false;      ///< sign-up answers with a session, no e-mail
    int emailFrequency = 60;       ///< seconds between two e-mails of one kind to one user
    int otpLifetime = 86400;       ///< seconds an e-mailed code or link stays valid
    int flowStateLifetime = 300;   ///< seconds a PKCE flow lives after its request
    int minPasswordLength = 6;
    QString externalUrl;           ///< base of links in e-mails, e.g. http://127.0.0.1:54321
    QString siteUrl;               ///< where links go when no acceptable redirect was given
    QStringList redirectAllow;     ///< accepted redirect prefixes besides loopback addresses
};

} // namespace lumedra::devserver
