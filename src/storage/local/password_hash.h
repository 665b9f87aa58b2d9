// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include <QString>

namespace lumedra {

/// Salted PBKDF2-HMAC-SHA256 password hashes for local accounts, stored as
/// "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>". Slow on purpose: call off the UI thread.
namespace PasswordHash {

inline constexpr int defaultIterations = 600000;

/// A new hash of @p password with a fresh 16-byte random salt.
QString make(const QString &password, int iterations = defaultIterations);

/// True when @p password matches @p stored; false for a malformed @p stored text.
bool verify(const QString &password, const QString &stored);

} // namespace PasswordHash

} // namespace lumedra
