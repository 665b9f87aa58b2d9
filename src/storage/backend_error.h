// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QString>

#include <exception>
#include <string>

namespace lumedra {

/**
 * A failed back-end operation. Carries the HTTP status (0 for a network failure or time-out,
 * which never reached a server), the server's error code ("23505", "PGRST116",
 * "invalid_credentials", …) and the server's own message text.
 *
 * The message is what users see ("… {error}") and what callers match words in ("jwt",
 * "on conflict", "no unique", "relation"), so realisations keep the server's wording: the
 * embedded store answers with the same texts the hosted service would.
 */
class BackendError : public std::exception
{
public:
    BackendError(int httpStatus, QString code, QString message, QString details = {},
                 QString hint = {});

    int httpStatus() const { return m_httpStatus; }
    const QString &code() const { return m_code; }
    const QString &message() const { return m_message; }
    const QString &details() const { return m_details; }
    const QString &hint() const { return m_hint; }

    /// The error's text form, as shown to users and searched by callers: the message.
    QString text() const { return m_message; }

    /// The message as UTF-8.
    const char *what() const noexcept override { return m_what.c_str(); }

    /// True for a network failure or time-out (no HTTP status).
    bool isNetworkFailure() const { return m_httpStatus == 0; }

private:
    int m_httpStatus;
    QString m_code;
    QString m_message;
    QString m_details;
    QString m_hint;
    std::string m_what;
};

} // namespace lumedra
