// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/local/password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/opensslv.h>

#include <QByteArray>
#include <QLibrary>
#include <QRandomGenerator>
#include <QStringList>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace lumedra::PasswordHash {

namespace {

constexpr int saltBytes = 16;
constexpr int keyBytes = 32;
// Far above any value we write; stops a tampered file from stalling sign-in for hours.
constexpr int maxIterations = 10'000'000;

/**
 * OpenSSL's PBKDF2, loaded the first time a password is hashed or checked. Restoring a kept
 * session needs no hashing, and merely loading the library costs about 1.4 MiB, so a start that
 * goes straight to the shell leaves it unloaded.
 */
struct Crypto {
    decltype(&PKCS5_PBKDF2_HMAC) pbkdf2 = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;
    decltype(&CRYPTO_memcmp) memcmp = nullptr;
};

const Crypto &crypto()
{
#if !defined(Q_OS_UNIX)
    // Elsewhere the library's file name carries the platform; link it as usual.
    static const Crypto loaded{&PKCS5_PBKDF2_HMAC, &EVP_sha256, &CRYPTO_memcmp};
#else
    static const Crypto loaded = [] {
        // The same major version the program was built against, from the system's own folders.
        QLibrary library(u"crypto"_s, QString::number(OPENSSL_VERSION_MAJOR));
        Crypto c;
        if (library.load()) {
            c.pbkdf2 = reinterpret_cast<decltype(c.pbkdf2)>(library.resolve("PKCS5_PBKDF2_HMAC"));
            c.sha256 = reinterpret_cast<decltype(c.sha256)>(library.resolve("EVP_sha256"));
            c.memcmp = reinterpret_cast<decltype(c.memcmp)>(library.resolve("CRYPTO_memcmp"));
        }
        return c;
    }();
#endif
    if (!loaded.pbkdf2 || !loaded.sha256 || !loaded.memcmp)
        throw std::runtime_error("the OpenSSL crypto library could not be loaded");
    return loaded;
}

QByteArray derive(const QByteArray &password, const QByteArray &salt, int iterations)
{
    const Crypto &c = crypto();
    QByteArray key(keyBytes, Qt::Uninitialized);
    if (c.pbkdf2(password.constData(), int(password.size()),
                 reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                 iterations, c.sha256(), keyBytes, reinterpret_cast<unsigned char *>(key.data()))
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
    if (!ok || iterations < 1 || iterations > maxIterations)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    if (salt.isEmpty() || expected.size() != keyBytes)
        return false;
    const QByteArray key = derive(password.toUtf8(), salt, iterations);
    return crypto().memcmp(key.constData(), expected.constData(), keyBytes) == 0;
}

} // namespace lumedra::PasswordHash
