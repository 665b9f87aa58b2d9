// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/json_read.h"

#include <QByteArray>
#include <QString>

namespace lumedra {

/// PBKDF2 iterations written into every new envelope.
inline constexpr int kBackupEnvelopeIterations = 120000;

/// The outcome of sealing or opening an envelope: the bytes, or an error text (never both).
struct EnvelopeResult {
    QByteArray bytes;
    QString error;

    bool ok() const { return error.isEmpty(); }
};

/// True when @p root is an envelope: its `enc` is the number 1 or the text "1".
bool isBackupEnvelope(const Json &root);

/**
 * Seals @p plaintext (UTF-8 bytes) with @p password: PBKDF2-HMAC-SHA256 (fresh 16-byte salt,
 * @p iterations), AES-256-CBC with PKCS#7 and a fresh 16-byte IV. Returns the compact envelope
 * JSON. Everything happens in memory; no plaintext ever touches the disk.
 * Failures read "Encryption failed: {reason}".
 */
EnvelopeResult encryptJsonEnvelopeFromPlaintext(const QString &password, const QByteArray &plaintext,
                                               int iterations = kBackupEnvelopeIterations);

/**
 * Opens an envelope (the complete file text) with @p password and returns the plaintext bytes.
 * The iteration count is the file's own; `alg` and `kdf` are not consulted. A wrong password
 * normally shows as a padding failure. Failures read
 * "Decryption failed (wrong password?): {reason}", the reason "Not encrypted" when @p envelope
 * is not an envelope.
 */
EnvelopeResult decryptJsonEnvelopeToPlaintext(const QByteArray &envelope, const QString &password);

/// The same for an envelope already parsed (a reader that has just parsed the file parses nothing twice).
EnvelopeResult decryptJsonEnvelope(const Json &root, const QString &password);

} // namespace lumedra
