// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/local/password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <QByteArray>
#include <QRandomGenerator>
#include <QStringList>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace lumedra::PasswordHash {

namespace {

// Sixteen bytes are filled below as four 32-bit words (saltBytes / 4), so this must stay a
// multiple of 4.
constexpr int saltBytes = 16;
// The SHA-256 output length; verify rejects any stored hash whose decoded length differs.
constexpr int keyBytes = 32;
// Far above any value we write; stops a tampered file from stalling sign-in for hours.
constexpr int maxIterations = 10'000'000;

// Throws std::runtime_error when OpenSSL reports failure, so make and verify can throw rather than
// return a value.
QByteArray derive(const QByteArray &password, const QByteArray &salt, int iterations)
{
    QByteArray key(keyBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                          iterations, EVP_sha256(), keyBytes, reinterpret_cast<unsigned char *>(key.data()))
        != 1) {
        throw std::runtime_error("PBKDF2 failed");
    }
    return key;
}

} // namespace

QString make(const QString &password, int iterations)
{
    // The kernel's generator, as for session tokens.
    QByteArray salt(saltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), saltBytes / 4);
    const QByteArray key = derive(password.toUtf8(), salt, iterations);
    // Standard base64 never contains '$', so verify's split always finds exactly four fields, for
    // example "pbkdf2-sha256$600000$<salt>$<hash>".
    return u"pbkdf2-sha256$%1$%2$%3"_s.arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

bool verify(const QString &password, const QString &stored)
{
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != u"pbkdf2-sha256")
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // Zero or negative counts and counts above maxIterations are refused before any hashing
    // starts.
    if (!ok || iterations < 1 || iterations > maxIterations)
        return false;
    // Text that is not base64 decodes to an empty or short array, which the length checks below
    // reject.
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    if (salt.isEmpty() || expected.size() != keyBytes)
        return false;
    const QByteArray key = derive(password.toUtf8(), salt, iterations);
    // CRYPTO_memcmp takes the same time whichever bytes differ, unlike a plain comparison that
    // stops at the first mismatch.
    return CRYPTO_memcmp(key.constData(), expected.constData(), keyBytes) == 0;
}

} // namespace lumedra::PasswordHash
