// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/files/backup_envelope.h"
#include "core/files/backup_reader.h"

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

// Each case runs readBackup with no password and checks only the error text, whose wording follows
// the language given. Empty input, a JSON array or string, cut-off JSON and a number too large to
// hold all give the same format error. A missing or non-integer schema is reported as schema=0,
// and an unsupported one by its value.
TEST(BackupReader, RejectsWhatIsNotABackupObject)
{
    struct Case {
        QByteArray text;
        AppLang lang;
        QString error;
    };
    // An object carrying enc is treated as protected, so with no password it is refused as missing
    // a password even though it has no schema key.
    const Case cases[] = {
        {"", AppLang::pt, u"Formato inválido de backup."_s},
        {"[1,2]", AppLang::en, u"Invalid backup format."_s},
        {"\"text\"", AppLang::pt, u"Formato inválido de backup."_s},
        {"{\"schema\":1", AppLang::en, u"Invalid backup format."_s},
        {R"({"schema":1,"years":[1e999]})", AppLang::en, u"Invalid backup format."_s},
        {"{}", AppLang::pt, u"Backup incompatível (schema=0)."_s},
        {R"({"schema":2})", AppLang::en, u"Incompatible backup (schema=2)."_s},
        {R"({"schema":"abc"})", AppLang::en, u"Incompatible backup (schema=0)."_s},
        {R"({"enc":1,"iter":1000})", AppLang::en, u"Missing password."_s},
    };
    for (const auto &c : cases) {
        // std::nullopt means no password was supplied; only the protected case needs one.
        const auto r = readBackup(c.text, std::nullopt, c.lang);
        EXPECT_EQ(r.error, c.error) << c.text.toStdString();
    }
}

TEST(BackupReader, ReadsTheConfirmationFacts)
{
    struct Case {
        const char *why;
        QByteArray text;
        QString mode;
        QList<int> years;
        size_t clientes;
        bool settings;
    };
    // Schema "1" as text is read as 1. The years list keeps entries that read as whole numbers, so
    // "2024" becomes 2024 and "x" is dropped. When no mode key is present, the legacy incremental
    // flag decides the mode only if it is a JSON boolean. A clientes value that is not a list
    // counts as zero clients, and settings that are not an object count as absent.
    const Case cases[] = {
        {"schema as text, legacy incremental flag",
         R"({"schema":"1","incremental":true,"exported_at":"2026-01-02T03:04:05.000","since":"2026-01-01T00:00:00.000",)"
         R"("years":["2024","x",2025],"clientes":[{"id":"1"}],"settings":{"auto_weekly":true}})",
         u"incremental"_s, {2024, 2025}, 1, true},
        {"no mode and no flag: full; clientes not a list; settings not an object",
         R"({"schema":1,"clientes":{"id":"1"},"settings":[1]})", u"full"_s, {}, 0, false},
        {"the mode key wins over the flag", R"({"schema":1,"mode":"full","incremental":true})", u"full"_s, {}, 0, false},
        {"incremental flag must be a boolean", R"({"schema":1,"incremental":"true"})", u"full"_s, {}, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        const auto r = readBackup(c.text, std::nullopt, AppLang::pt);
        // ASSERT_TRUE inside the loop ends the whole test on the first case that fails to read,
        // and SCOPED_TRACE names that case.
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_EQ(r.contents.schema, 1);
        EXPECT_EQ(r.contents.mode, c.mode);
        EXPECT_EQ(r.contents.years, c.years);
        EXPECT_EQ(r.contents.clientes.size(), c.clientes);
        EXPECT_EQ(r.contents.settings.has_value(), c.settings);
    }
    // The first case is read again so its two timestamps can be checked: they come back as the
    // same text that was stored.
    const auto r = readBackup(cases[0].text, std::nullopt, AppLang::pt);
    EXPECT_EQ(r.contents.exportedAt, u"2026-01-02T03:04:05.000"_s);
    EXPECT_EQ(r.contents.since, u"2026-01-01T00:00:00.000"_s);
}

TEST(BackupReader, ProtectedBackupNeedsTheRightPassword)
{
    const QByteArray plain = R"({"schema":1,"mode":"full","clientes":[{"id":"1","nome":"A"}]})";
    const auto env = encryptJsonEnvelopeFromPlaintext(u"pw"_s, plain, 1000);
    ASSERT_TRUE(env.ok());

    // openBackupFile needs no password and only says whether the bytes are an encrypted envelope;
    // plain JSON reports not protected.
    const auto opened = openBackupFile(env.bytes, AppLang::pt);
    ASSERT_TRUE(opened.ok());
    EXPECT_TRUE(opened.isProtected);
    EXPECT_FALSE(openBackupFile(plain, AppLang::pt).isProtected);

    const auto good = readBackup(env.bytes, u"pw"_s, AppLang::pt);
    ASSERT_TRUE(good.ok()) << good.error.toStdString();
    EXPECT_EQ(good.contents.clientes.size(), 1u);

    const auto bad = readBackup(env.bytes, u"nope"_s, AppLang::pt);
    EXPECT_FALSE(bad.ok());
    // Either message is accepted for a wrong password: a failure inside decryption, which appends
    // its own detail after the prefix, or decrypted bytes that do not read as a backup.
    EXPECT_TRUE(bad.error.startsWith(u"Decryption failed (wrong password?): "_s)
                || bad.error == u"Falha ao ler o backup desencriptado."_s)
        << bad.error.toStdString();

    // An empty QString is refused in the same way as no password at all.
    EXPECT_EQ(readBackup(env.bytes, QString(), AppLang::en).error, u"Missing password."_s);
}

TEST(BackupReader, DecryptedTextThatIsNotAnObjectIsRefused)
{
    // Decryption succeeds for each plaintext, but an array, non-JSON text and raw bytes all give
    // the same error, because only a JSON object is accepted as a decrypted backup.
    for (const QByteArray &plain : {QByteArray("[1]"), QByteArray("not json"), QByteArray("\xff\xfe")}) {
        const auto env = encryptJsonEnvelopeFromPlaintext(u"pw"_s, plain, 1000);
        const auto r = decryptBackupFile(env.bytes, u"pw"_s, AppLang::en);
        EXPECT_EQ(r.error, u"Failed to read decrypted backup."_s) << plain.toStdString();
    }
}
