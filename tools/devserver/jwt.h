// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/json_read.h"

#include <QByteArray>

#include <optional>

namespace lumedra::devserver {

/// HS256 tokens as the hosted auth server signs them with a project secret.
class Jwt {
public:
    explicit Jwt(QByteArray secret) : m_secret(std::move(secret)) {}

    QByteArray sign(const Json &claims) const;

    enum class Check { valid, malformed, badSignature, expired };
    struct Verified {
        Check check = Check::malformed;
        Json claims;
    };
    /// Checks shape, signature and "exp" against @p nowSeconds.
    Verified verify(const QByteArray &token, qint64 nowSeconds) const;

private:
    QByteArray m_secret;
};

/// Random bytes from the system's generator, as URL-safe Base64 without padding.
QByteArray randomToken(int bytes);

} // namespace lumedra::devserver
