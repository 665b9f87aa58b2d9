// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/files/backup_envelope.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

constexpr int kSaltBytes = 16;
constexpr int kIvBytes = 16;
constexpr int kKeyBytes = 32;
// The AES block size. CBC ciphertext with PKCS#7 padding is always a whole, non-zero number of
// these blocks.
constexpr int kBlockBytes = 16;
// A file names its own round count: past this, a crafted file would hold the CPU for hours.
constexpr int kMaxIterations = 10'000'000;
// An opened file's salt may be shorter than the 16 bytes written here, but not below this.
constexpr int kMinSaltBytes = 8;

/// Key material that is wiped when it goes out of scope.
struct SecretBytes {
    QByteArray bytes;
    explicit SecretBytes(qsizetype n) : bytes(n, '\0') {}
    // OPENSSL_cleanse wipes the bytes in a way the compiler may not drop as a dead store, before
    // the buffer is freed.
    ~SecretBytes() { OPENSSL_cleanse(bytes.data(), size_t(bytes.size())); }
    // Copying is refused, so the key never sits in two buffers.
    SecretBytes(const SecretBytes &) = delete;
    SecretBytes &operator=(const SecretBytes &) = delete;
    unsigned char *data() { return reinterpret_cast<unsigned char *>(bytes.data()); }
};

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX *c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

/// The newest OpenSSL error as text, or @p fallback when the queue is empty; clears the queue.
QString opensslError(const QString &fallback)
{
    unsigned long code = 0;
    unsigned long last = 0;
    // ERR_get_error yields errors oldest first, so the loop ends on the newest one and leaves the
    // queue empty.
    while ((code = ERR_get_error()) != 0)
        last = code;
    if (last == 0)
        return fallback;
    const char *reason = ERR_reason_error_string(last);
    return reason ? QString::fromLatin1(reason) : fallback;
}

bool deriveKey(const QString &password, const QByteArray &salt, int iterations, SecretBytes &key)
{
    SecretBytes pass(0);
    // The UTF-8 copy of the password is held in a SecretBytes, so it is wiped on return as well.
    pass.bytes = password.toUtf8();
    return PKCS5_PBKDF2_HMAC(pass.bytes.constData(), int(pass.bytes.size()),
                             reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                             iterations, EVP_sha256(), kKeyBytes, key.data())
        == 1;
}

/// AES-256-CBC with PKCS#7 in one call; nothing on failure (the reason via opensslError).
std::optional<QByteArray> runCipher(bool encrypt, const QByteArray &input, SecretBytes &key, const QByteArray &iv)
{
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        return std::nullopt;
    const auto *ivData = reinterpret_cast<const unsigned char *>(iv.constData());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), ivData, encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // The buffer is one block larger than the input because encryption adds 1 to 16 padding bytes
    // (20 input bytes become 32). Decryption never yields more than its input.
    QByteArray out(input.size() + kBlockBytes, Qt::Uninitialized);
    auto *outData = reinterpret_cast<unsigned char *>(out.data());
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), outData, &written, reinterpret_cast<const unsigned char *>(input.constData()),
                         int(input.size()))
        != 1)
        return std::nullopt;
    int tail = 0;
    if (EVP_CipherFinal_ex(ctx.get(), outData + written, &tail) != 1) {
        // A failed final step, usually bad padding from a wrong password, may leave partly
        // decrypted bytes in the buffer, so they are wiped before returning.
        OPENSSL_cleanse(out.data(), size_t(out.size()));
        return std::nullopt;
    }
    // Update and Final write back to back, so their two counts together give the result's length.
    out.truncate(written + tail);
    return out;
}

/// Strict standard Base64 (with padding) of a text member; nothing when absent or malformed.
std::optional<QByteArray> base64Member(const Json &root, const char *key)
{
    const Json &v = jsonMember(root, key);
    if (!v.is_string())
        return std::nullopt;
    const std::string &s = v.get_ref<const std::string &>();
    auto decoded = QByteArray::fromBase64Encoding(QByteArray(s.data(), qsizetype(s.size())),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

EnvelopeResult encryptionFailure(const QString &reason)
{
    return {{}, u"Encryption failed: "_s + reason};
}

EnvelopeResult decryptionFailure(const QString &reason)
{
    // Every opening failure carries this prefix, so the caller gets one message form whatever the
    // cause.
    return {{}, u"Decryption failed (wrong password?): "_s + reason};
}

} // namespace

bool isBackupEnvelope(const Json &root)
{
    const Json &enc = jsonMember(root, "enc");
    // enc may arrive as an integer, a float or a string. Only 1, 1.0 and "1" count; anything else,
    // true included, does not.
    if (enc.is_number_integer() || enc.is_number_unsigned())
        return enc.get<long long>() == 1;
    if (enc.is_number_float())
        return enc.get<double>() == 1.0;
    if (enc.is_string())
        return enc.get_ref<const std::string &>() == "1";
    return false;
}

EnvelopeResult encryptJsonEnvelopeFromPlaintext(const QString &password, const QByteArray &plaintext,
                                               int iterations)
{
    // Zero or negative counts are refused before any random bytes are drawn.
    if (iterations < 1)
        return encryptionFailure(u"invalid iteration count"_s);
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QByteArray iv(kIvBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), kSaltBytes) != 1
        || RAND_bytes(reinterpret_cast<unsigned char *>(iv.data()), kIvBytes) != 1)
        return encryptionFailure(opensslError(u"no random bytes available"_s));

    SecretBytes key(kKeyBytes);
    if (!deriveKey(password, salt, iterations, key))
        return encryptionFailure(opensslError(u"key derivation failed"_s));
    const auto cipher = runCipher(true, plaintext, key, iv);
    if (!cipher)
        return encryptionFailure(opensslError(u"cipher failed"_s));

    Json env = Json::object();
    env["enc"] = 1;
    env["alg"] = "aes-256-cbc";
    env["kdf"] = "pbkdf2-sha256";
    env["iter"] = iterations;
    env["salt"] = salt.toBase64().toStdString();
    env["iv"] = iv.toBase64().toStdString();
    env["data"] = "";
    // The ciphertext goes between the empty value's quotes: Base64 never needs escaping, and
    // the writer would look at each of its many bytes to find that out.
    QByteArray text = dumpJson(env);
    const QByteArray emptyData = "\"data\":\"\"";
    const qsizetype at = text.lastIndexOf(emptyData);
    if (at < 0)
        return encryptionFailure(u"cannot write the envelope"_s);
    // The insertion point is the closing quote of the empty value: the pattern is 9 characters, so
    // at + 8. lastIndexOf finds the data member itself, since the Base64 salt and iv hold no
    // quotes.
    text.insert(at + emptyData.size() - 1, cipher->toBase64());
    return {std::move(text), {}};
}

EnvelopeResult decryptJsonEnvelopeToPlaintext(const QByteArray &envelope, const QString &password)
{
    QString parseError;
    // Surrounding white space is trimmed. Text that does not parse is reported as "Not encrypted",
    // like any other non-envelope.
    const auto root = parseJson(envelope.trimmed(), &parseError);
    if (!root)
        return decryptionFailure(u"Not encrypted"_s);
    return decryptJsonEnvelope(*root, password);
}

EnvelopeResult decryptJsonEnvelope(const Json &root, const QString &password)
{
    if (!root.is_object() || !isBackupEnvelope(root))
        return decryptionFailure(u"Not encrypted"_s);

    const int iterations = jsonToInt(jsonMember(root, "iter"), 0);
    // Counts below 1 cannot drive PBKDF2 and are refused here.
    if (iterations < 1)
        return decryptionFailure(u"invalid iteration count"_s);
    if (iterations > kMaxIterations)
        return decryptionFailure(u"the iteration count is above %1"_s.arg(kMaxIterations));
    const auto salt = base64Member(root, "salt");
    const auto iv = base64Member(root, "iv");
    const auto data = base64Member(root, "data");
    if (!salt || !iv || !data)
        return decryptionFailure(u"salt, iv or data is missing or not Base64"_s);
    if (salt->size() < kMinSaltBytes)
        return decryptionFailure(u"the salt must be at least %1 bytes"_s.arg(kMinSaltBytes));
    if (iv->size() != kIvBytes)
        return decryptionFailure(u"the iv must be 16 bytes"_s);
    // Empty or ragged ciphertext cannot come from CBC with PKCS#7, so it is refused before the
    // costly key derivation: 40 bytes fail, 48 pass.
    if (data->isEmpty() || data->size() % kBlockBytes != 0)
        return decryptionFailure(u"the ciphertext is not a whole number of blocks"_s);

    SecretBytes key(kKeyBytes);
    if (!deriveKey(password, *salt, iterations, key))
        return decryptionFailure(opensslError(u"key derivation failed"_s));
    // A wrong password usually passes every check above and fails only here, at the padding.
    auto plain = runCipher(false, *data, key, *iv);
    if (!plain)
        return decryptionFailure(opensslError(u"bad decrypt"_s));
    return {std::move(*plain), {}};
}

} // namespace lumedra
