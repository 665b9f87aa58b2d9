// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"
#include "core/common/json_read.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace lumedra {

/// The contact form's fields as typed; @p tipo is "info" or "help".
struct ContactFormInput {
    QString tipo = QStringLiteral("info");
    QString company;
    QString nif;
    QString name;
    QString phone;
    QString locality;
    QString email;
    QString subject;
    QString message;
};

/// One message per failing field; a field without one passed. Phone and locality are free.
struct ContactFormErrors {
    std::optional<QString> company;
    std::optional<QString> nif;
    std::optional<QString> name;
    std::optional<QString> email;
    std::optional<QString> subject;
    std::optional<QString> message;

    bool ok() const { return !company && !nif && !name && !email && !subject && !message; }
};

/// The checks run when the form is sent: company, name, e-mail, subject and message required,
/// a tax number when given with exactly 9 digits (other characters ignored), a valid e-mail.
ContactFormErrors checkContactForm(AppLang lang, const ContactFormInput &input);

/// "Informações" / "Information" for "info", "Ajuda" / "Help" for "help".
QString contactCategoryLabel(AppLang lang, const QString &tipo);

/**
 * The body sent to the "contact-email" function: every value trimmed text, the keys in the
 * order the function reads them, the Portuguese duplicates included and "website" empty.
 */
Json contactRequestBody(AppLang lang, const ContactFormInput &input);

/// Maximum wait for the "contact-email" function.
inline constexpr int kContactTimeoutMs = 20000;

/// What a finished call means for the user.
struct ContactSendOutcome {
    bool sent = false; ///< the form is reset
    QString notice;    ///< the text shown at the bottom of the window
};

/**
 * Reads the function's answer: status 200 with `true` or `{"ok": true}` is sent; 200 with any
 * other JSON is a refusal, with the reason from `error`, `message`, `details` or `provider`;
 * another status or a body that is not JSON is a failure of the call.
 */
ContactSendOutcome contactSendOutcome(AppLang lang, int httpStatus, const QByteArray &body);

/// The notice for a call that failed with @p errorText (network, time-out, back end).
QString contactFailureNotice(AppLang lang, const QString &errorText);

/**
 * A mailto: link to @p operatorEmail carrying the form as subject and body, every part
 * percent-encoded so typed text cannot add headers or recipients. Empty without an address.
 */
QString contactMailtoLink(AppLang lang, const QString &operatorEmail, const ContactFormInput &input);

} // namespace lumedra
