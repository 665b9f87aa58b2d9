// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/files/backup_envelope.h"

#include "process_helpers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace lumedra::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The plaintext includes accented letters, the euro sign and an emoji, so round trips check bytes
// beyond ASCII.
const QByteArray kPlain = QByteArray("{\n  \"schema\": 1,\n  \"app\": \"Lumedra\",\n  \"nome\": \"Café Ção € 🙂\"\n}");

// Fails the current test on bad JSON but returns an empty Json, so the caller can go on.
Json parsed(const QByteArray &text)
{
    auto j = parseJson(text);
    EXPECT_TRUE(j.has_value()) << text.toStdString();
    return j.value_or(Json());
}

// Decodes a Base64 string field of the envelope; at() throws if the key is absent.
QByteArray b64(const Json &env, const char *key)
{
    return QByteArray::fromBase64(toBytes(env.at(key).get_ref<const std::string &>()));
}

/// The key the reference tool derives for the same password, salt and count.
QByteArray opensslKeyHex(const QString &password, const QByteArray &salt, int iterations)
{
    // Runs the openssl command-line tool's PBKDF2 with SHA-256 to get a 32-byte key. The salt is
    // passed as hex so every byte value survives the command line.
    const ToolRun kdf = runTool(u"openssl"_s,
                                {u"kdf"_s, u"-keylen"_s, u"32"_s, u"-kdfopt"_s, u"digest:SHA256"_s, u"-kdfopt"_s,
                                 u"pass:"_s + password, u"-kdfopt"_s, u"hexsalt:"_s + QString::fromLatin1(salt.toHex()),
                                 u"-kdfopt"_s, u"iter:"_s + QString::number(iterations), u"PBKDF2"_s});
    EXPECT_EQ(kdf.exitCode, 0) << kdf.err.toStdString();
    // The tool prints the key in hex, possibly with colons between bytes. Removing them leaves 64
    // hex digits.
    return kdf.out.trimmed().replace(":", "");
}

} // namespace

TEST(BackupEnvelope, WritesTheDocumentedShapeWithFreshSaltAndIv)
{
    // Uses the default iteration count. The two runs on the same input must differ because salt
    // and iv are drawn fresh each time.
    const auto a = encryptJsonEnvelopeFromPlaintext(u"segredo"_s, kPlain);
    const auto b = encryptJsonEnvelopeFromPlaintext(u"segredo"_s, kPlain);
    ASSERT_TRUE(a.ok()) << a.error.toStdString();
    ASSERT_TRUE(b.ok());
    // The envelope is written as compact JSON, so it holds neither spaces nor newlines.
    EXPECT_FALSE(a.bytes.contains(' ')) << "compact JSON";
    EXPECT_FALSE(a.bytes.contains('\n'));
    const Json env = parsed(a.bytes);
    EXPECT_EQ(env.at("enc"), 1);
    EXPECT_EQ(env.at("alg"), "aes-256-cbc");
    EXPECT_EQ(env.at("kdf"), "pbkdf2-sha256");
    // Without an explicit count, the envelope records 120000 iterations.
    EXPECT_EQ(env.at("iter"), 120000);
    EXPECT_EQ(b64(env, "salt").size(), 16);
    EXPECT_EQ(b64(env, "iv").size(), 16);
    // AES-CBC with padding always produces whole 16-byte blocks.
    EXPECT_EQ(b64(env, "data").size() % 16, 0);
    const Json other = parsed(b.bytes);
    EXPECT_NE(env.at("salt"), other.at("salt"));
    EXPECT_NE(env.at("iv"), other.at("iv"));
    EXPECT_NE(env.at("data"), other.at("data"));

    const auto back = decryptJsonEnvelopeToPlaintext(a.bytes, u"segredo"_s);
    ASSERT_TRUE(back.ok()) << back.error.toStdString();
    EXPECT_EQ(back.bytes, kPlain);
}

TEST(BackupEnvelope, EmptyPlaintextAndNonAsciiPasswordRoundTrip)
{
    const QString password = u"pässwörd€🙂"_s;
    // An iteration count of 1000 keeps key derivation quick. Empty plaintext still encrypts to one
    // padding block, and decryption must strip it back to nothing.
    const auto env = encryptJsonEnvelopeFromPlaintext(password, QByteArray(), 1000);
    ASSERT_TRUE(env.ok());
    const auto back = decryptJsonEnvelopeToPlaintext(env.bytes, password);
    ASSERT_TRUE(back.ok()) << back.error.toStdString();
    EXPECT_TRUE(back.bytes.isEmpty());
}

TEST(BackupEnvelope, WrongPasswordIsAPaddingFailureWithThePrefix)
{
    const auto env = encryptJsonEnvelopeFromPlaintext(u"certa"_s, kPlain, 1000);
    ASSERT_TRUE(env.ok());
    // With the wrong password, either decryption fails with the fixed prefix or it yields bytes
    // that differ from kPlain.
    const auto back = decryptJsonEnvelopeToPlaintext(env.bytes, u"errada"_s);
    // A wrong key very rarely yields valid padding; then the caller's JSON parse rejects it.
    if (!back.ok())
        EXPECT_TRUE(back.error.startsWith(u"Decryption failed (wrong password?): "_s)) << back.error.toStdString();
    else
        EXPECT_NE(back.bytes, kPlain);
}

TEST(BackupEnvelope, BadEnvelopesGiveAClearError)
{
    const auto good = parsed(encryptJsonEnvelopeFromPlaintext(u"pw"_s, kPlain, 1000).bytes);
    // Returns the good envelope with one key replaced, or removed when the value is the drop
    // marker.
    const auto with = [&](const char *key, const Json &value) {
        Json j = good;
        if (value.is_discarded())
            j.erase(key);
        else
            j[key] = value;
        return dumpJson(j);
    };
    // A discarded Json never comes out of parsed data, so it serves as the "remove this key"
    // marker.
    const Json drop(Json::value_t::discarded);
    struct Case {
        const char *why;
        QByteArray envelope;
        const char *reason;
    };
    // Expected reasons: anything not an object with enc 1 is "Not encrypted", including 1e999,
    // which overflows a double. iter must be a number above 0 and at most 10000000. salt, iv and
    // data must be Base64 strings, with salt at least 8 bytes, iv exactly 16, and data a non-empty
    // multiple of 16.
    const Case cases[] = {
        {"not JSON", "not json at all", "Not encrypted"},
        {"a number out of range", R"({"enc":1,"iter":1e999})", "Not encrypted"},
        {"a plain backup", R"({"schema":1,"clientes":[]})", "Not encrypted"},
        {"enc 2", with("enc", 2), "Not encrypted"},
        {"enc true", with("enc", true), "Not encrypted"},
        {"JSON array", "[1,2]", "Not encrypted"},
        {"iter missing", with("iter", drop), "invalid iteration count"},
        {"iter zero", with("iter", 0), "invalid iteration count"},
        {"iter negative", with("iter", -5), "invalid iteration count"},
        {"iter text", with("iter", "many"), "invalid iteration count"},
        {"iter past ten million", with("iter", 10'000'001), "the iteration count is above 10000000"},
        {"salt of 7 bytes", with("salt", "AAAAAAAAAA=="), "the salt must be at least 8 bytes"},
        {"salt missing", with("salt", drop), "salt, iv or data is missing or not Base64"},
        {"iv not base64", with("iv", "***"), "salt, iv or data is missing or not Base64"},
        {"data a number", with("data", 5), "salt, iv or data is missing or not Base64"},
        {"short iv", with("iv", "AAAA"), "the iv must be 16 bytes"},
        {"empty data", with("data", ""), "the ciphertext is not a whole number of blocks"},
        {"data not whole blocks", with("data", "AAAAAAAA"), "the ciphertext is not a whole number of blocks"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        const auto r = decryptJsonEnvelopeToPlaintext(c.envelope, u"pw"_s);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.bytes.isEmpty());
        // Every failure carries the same leading text and empty bytes, whatever its cause.
        EXPECT_EQ(r.error, u"Decryption failed (wrong password?): "_s + QString::fromLatin1(c.reason));
    }
}

TEST(BackupEnvelope, IterationCountAndEncMarkerAreTakenFromTheFile)
{
    // An envelope written by another producer: iter 1000, enc as text, iter as text too.
    const auto env = encryptJsonEnvelopeFromPlaintext(u"pw"_s, kPlain, 1000);
    Json j = parsed(env.bytes);
    EXPECT_EQ(j.at("iter"), 1000);
    // enc given as the text "1" is accepted as well as the number.
    j["enc"] = "1";
    const auto back = decryptJsonEnvelopeToPlaintext(dumpJson(j), u"pw"_s);
    ASSERT_TRUE(back.ok()) << back.error.toStdString();
    EXPECT_EQ(back.bytes, kPlain);
    // iter as text and an indented file also decrypt.
    j["iter"] = "1000";
    EXPECT_TRUE(decryptJsonEnvelopeToPlaintext(dumpJson(j, 2), u"pw"_s).ok()) << "indented and iter as text";
    EXPECT_TRUE(isBackupEnvelope(j));
    // The marker check is exact, so " 1" with a leading space is not an envelope.
    j["enc"] = " 1";
    EXPECT_FALSE(isBackupEnvelope(j));
}

TEST(BackupEnvelope, TheReferenceToolDecryptsWhatWeWrite)
{
    const QString password = u"Pa$$ wörd"_s;
    const auto env = encryptJsonEnvelopeFromPlaintext(password, kPlain);
    ASSERT_TRUE(env.ok());
    const Json j = parsed(env.bytes);
    // Derives the same key with the openssl tool from the envelope's own salt and count; 64 hex
    // digits make 32 bytes.
    const QByteArray key = opensslKeyHex(password, b64(j, "salt"), j.at("iter").get<int>());
    ASSERT_EQ(key.size(), 64);
    // Decrypts with a raw key and iv instead of a password, so the tool expects no salt header,
    // matching the envelope's data field.
    const ToolRun dec = runTool(u"openssl"_s,
                                {u"enc"_s, u"-d"_s, u"-aes-256-cbc"_s, u"-K"_s, QString::fromLatin1(key), u"-iv"_s,
                                 QString::fromLatin1(b64(j, "iv").toHex())},
                                b64(j, "data"));
    EXPECT_EQ(dec.exitCode, 0) << dec.err.toStdString();
    EXPECT_EQ(dec.out, kPlain);
}

TEST(BackupEnvelope, WeDecryptWhatTheReferenceToolWrites)
{
    struct Case {
        const char *why;
        Json enc;
        int iterations;
    };
    // Covers enc as a number with 1000 iterations and enc as text with the default 120000.
    const Case cases[] = {
        {"iter 1000, enc as a number", 1, 1000},
        {"enc as the text \"1\"", "1", 120000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        const QString password = u"correct horse"_s;
        // Salt and iv come from the openssl tool's random generator as hex, 16 bytes each.
        const QByteArray salt = QByteArray::fromHex(runTool(u"openssl"_s, {u"rand"_s, u"-hex"_s, u"16"_s}).out.trimmed());
        const QByteArray iv = QByteArray::fromHex(runTool(u"openssl"_s, {u"rand"_s, u"-hex"_s, u"16"_s}).out.trimmed());
        ASSERT_EQ(salt.size(), 16);
        ASSERT_EQ(iv.size(), 16);
        const QByteArray key = opensslKeyHex(password, salt, c.iterations);
        // The tool encrypts with the derived key, and the envelope around its output is built by
        // hand with the same field names.
        const ToolRun enc = runTool(u"openssl"_s,
                                    {u"enc"_s, u"-aes-256-cbc"_s, u"-K"_s, QString::fromLatin1(key), u"-iv"_s,
                                     QString::fromLatin1(iv.toHex())},
                                    kPlain);
        ASSERT_EQ(enc.exitCode, 0) << enc.err.toStdString();
        Json env = Json::object();
        env["enc"] = c.enc;
        env["alg"] = "aes-256-cbc";
        env["kdf"] = "pbkdf2-sha256";
        env["iter"] = c.iterations;
        env["salt"] = salt.toBase64().toStdString();
        env["iv"] = iv.toBase64().toStdString();
        env["data"] = enc.out.toBase64().toStdString();
        const auto back = decryptJsonEnvelopeToPlaintext(dumpJson(env), password);
        ASSERT_TRUE(back.ok()) << back.error.toStdString();
        EXPECT_EQ(back.bytes, kPlain);
    }
}
