// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"
#include "core/common/json_read.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumedra {

/**
 * Whether the domain of @p email (after the last "@", trimmed, lower-cased) is institutional:
 * an exact entry of @p listedDomains, a domain ending in ".edu", ".ac" or ".school", or one
 * containing ".edu.", ".ac." or ".k12.". Such domains often swallow the confirmation e-mail.
 * No "@" means not institutional.
 */
bool isInstitutionalEmail(const QString &email, const QStringList &listedDomains);

/// What the sign-up form holds, as typed.
struct SignupInput {
    QString email;
    QString password;
    QString fullName;
    QString locality;
    QString companyName;
    QString companyNif;
    QString phone;
    QString sector;
    QString employeesCount;
};

/**
 * The sign-up checks in their order; the first failing one's message (the form is Portuguese in
 * both languages), or nothing when all pass.
 */
std::optional<QString> checkSignup(const SignupInput &input, const QStringList &institutionalDomains);

/// The account metadata sent with a sign-up; call only after checkSignup() passed.
Json signupMetadata(const SignupInput &input);

/// Stage one of the recovery dialog: the e-mail check. Message or nothing.
std::optional<QString> checkRecoveryEmail(AppLang lang, const QString &email);

/// Stage two of the recovery dialog: the four checks in order. Message or nothing.
std::optional<QString> checkRecoveryApply(AppLang lang, const QString &email, const QString &linkOrCode,
                                          const QString &newPassword, const QString &confirmation);

/**
 * The parameters of a pasted recovery link or code: the query's and the fragment's, a fragment
 * value replacing a query value of the same name. A text that is not a URI at all is read as a
 * query string; so is a bare "a=b&c=d" (a fragment pasted without its "#").
 */
QMap<QString, QString> parseRecoveryLinkParams(const QString &pasted);

/// What step two of the recovery does with the pasted text.
struct RecoveryPlan {
    enum class Kind { setSession, verifyToken, linkError };
    Kind kind = Kind::verifyToken;
    QString refreshToken;               ///< setSession
    QString token;                      ///< verifyToken: the link's token, or the whole text
    std::optional<QString> tokenHash;   ///< verifyToken
    QString error;                      ///< linkError: what the link itself reports
};

/**
 * A non-empty refresh_token sets the session; a link that reports an error (and carries no
 * session) fails with that error; anything else verifies a recovery token.
 */
RecoveryPlan planRecovery(const QString &pasted);

} // namespace lumedra
