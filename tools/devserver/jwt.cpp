// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "jwt.h"

#include <QList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace lumedra::devserver {

namespace {

// URL-safe alphabet without '=' padding, used both for signing and for decoding the three
// segments.
constexpr auto kB64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// A failing HMAC throws; inside a request, handleRequest turns that into a 500.
QByteArray hmacSha256(const QByteArray &key, const QByteArray &data)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!HMAC(EVP_sha256(), key.constData(), key.size(),
              reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size()), out, &len))
        throw std::runtime_error("HMAC failed");
    return QByteArray(reinterpret_cast<const char *>(out), int(len));
}

} // namespace

QByteArray Jwt::sign(const Json &claims) const
{
    // The header text is fixed, so every signed token is HS256.
    const QByteArray header = QByteArray(R"({"alg":"HS256","typ":"JWT"})").toBase64(kB64);
    const QByteArray payload = dumpJson(claims).toBase64(kB64);
    const QByteArray input = header + '.' + payload;
    return input + '.' + hmacSha256(m_secret, input).toBase64(kB64);
}

// A token without exactly three segments, or whose header or claims are not JSON objects, returns
// the default Verified with no claims.
Jwt::Verified Jwt::verify(const QByteArray &token, qint64 nowSeconds) const
{
    Verified out;
    const QList<QByteArray> parts = token.split('.');
    if (parts.size() != 3)
        return out;
    const auto header = parseJson(QByteArray::fromBase64(parts[0], kB64));
    const auto claims = parseJson(QByteArray::fromBase64(parts[1], kB64));
    if (!header || !claims || !header->is_object() || !claims->is_object())
        return out;
    if (jsonMember(*header, "alg") != "HS256") {
        out.check = Check::badSignature;
        return out;
    }
    const QByteArray expected = hmacSha256(m_secret, parts[0] + '.' + parts[1]);
    const QByteArray given = QByteArray::fromBase64(parts[2], kB64);
    // Lengths are compared first because CRYPTO_memcmp needs equal sizes; its constant-time
    // comparison does not reveal how many leading bytes matched.
    if (given.size() != expected.size()
        || CRYPTO_memcmp(given.constData(), expected.constData(), size_t(expected.size())) != 0) {
        out.check = Check::badSignature;
        return out;
    }
    // Claims are filled in before the expiry test, so they are readable even when check is
    // expired.
    out.claims = *claims;
    const Json &exp = jsonMember(*claims, "exp");
    // exp equal to now already counts as expired, e.g. exp 1000 at second 1000. A missing or
    // non-numeric exp never expires.
    if (exp.is_number() && exp.get<double>() <= double(nowSeconds)) {
        out.check = Check::expired;
        return out;
    }
    out.check = Check::valid;
    return out;
}

// Encodes @p bytes random bytes in base64url, e.g. 32 bytes give 43 characters. Throws when
// OpenSSL cannot supply them.
QByteArray randomToken(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(raw.data()), bytes) != 1)
        throw std::runtime_error("no random bytes");
    return raw.toBase64(kB64);
}

} // namespace lumedra::devserver
