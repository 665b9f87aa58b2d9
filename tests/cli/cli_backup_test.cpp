// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/files/backup_envelope.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the backup subcommand of the built binary. Each test writes its input files into a fresh
// temporary directory, feeds any password on standard input, and checks stdout or the single error
// line. The fixture is a plain backup listing two clients. Sealed variants are built in-process
// with encryptJsonEnvelopeFromPlaintext and read back with decryptJsonEnvelopeToPlaintext, so the
// binary and the core library are checked against each other in both directions.
const QByteArray kBackup = R"({
  "schema": 1,
  "app": "Lumedra",
  "exported_at": "2026-03-07T14:05:09.120",
  "mode": "incremental",
  "since": "2026-03-01T08:00:00.000",
  "years": [2024, 2025],
  "owner_email": "ana@x.pt",
  "settings": {},
  "clientes": [{"id": "1", "nome": "Café Ção", "anos": [2024]}, {"id": "2", "nome": "B", "anos": [2025]}]
})";

struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Each test gets its own QTemporaryDir, so file names can repeat from one test to the next.
struct CliBackup : ::testing::Test {
    QTemporaryDir dir;

    // Returns the full path of the written file. A failed open is recorded as a test failure, but
    // the path is still returned. Opening write-only replaces earlier content, so writing
    // b.lumedra.json a second time swaps the plain fixture for the sealed one.
    QString file(const QString &name, const QByteArray &content) const
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    }

    // The word backup is put in front of every argument list. The stdin text is written and then
    // the channel is closed, so the binary sees end of input. An empty text gives an empty stdin,
    // which is the no-password case.
    static CliRun run(const QStringList &args, const QByteArray &stdinText = {})
    {
        QProcess p;
        p.start(QStringLiteral(LUMEDRA_CLI_BINARY), QStringList{u"backup"_s} + args);
        EXPECT_TRUE(p.waitForStarted());
        p.write(stdinText);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    }
};

} // namespace

TEST_F(CliBackup, InspectShowsTheConfirmationFacts)
{
    const QByteArray expected = "File: b.lumedra.json\nProtected: no\nSchema: 1\nExported at: 2026-03-07T14:05:09.120\n"
                                "Mode: incremental\nSince: 2026-03-01T08:00:00.000\nYears included: 2024, 2025\n"
                                "Clients in backup: 2\n";
    const CliRun plain = run({u"inspect"_s, file(u"b.lumedra.json"_s, kBackup)});
    EXPECT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    EXPECT_EQ(plain.out, expected);

    // The third argument goes to the envelope builder unchanged. The same password then reaches
    // the inspect run through stdin.
    const auto env = encryptJsonEnvelopeFromPlaintext(u"segredo"_s, kBackup, 1000);
    const CliRun sealed = run({u"inspect"_s, file(u"b.lumedra.json"_s, env.bytes)}, "segredo\n");
    EXPECT_EQ(sealed.exitCode, 0) << sealed.err.toStdString();
    EXPECT_EQ(sealed.out, QByteArray(expected).replace("Protected: no", "Protected: yes"));
}

TEST_F(CliBackup, EncryptThenDecryptGivesTheFileBack)
{
    // Only the first line of stdin is taken as the password, and its CRLF ending must be stripped
    // for the library to decrypt with the bare word.
    const CliRun enc = run({u"encrypt"_s, file(u"plain.json"_s, kBackup)}, "pässwörd\r\nignored second line\n");
    ASSERT_EQ(enc.exitCode, 0) << enc.err.toStdString();
    const auto lib = decryptJsonEnvelopeToPlaintext(enc.out, u"pässwörd"_s);
    ASSERT_TRUE(lib.ok()) << "the first line, without its line end, is the password";
    EXPECT_EQ(lib.bytes, kBackup);

    const CliRun dec = run({u"decrypt"_s, file(u"env.json"_s, enc.out)}, "pässwörd\n");
    EXPECT_EQ(dec.exitCode, 0) << dec.err.toStdString();
    // decrypt prints the plaintext followed by one newline.
    EXPECT_EQ(dec.out, kBackup + '\n');
}

TEST_F(CliBackup, WrongPasswordAndBadInputFailWithOneLine)
{
    const QString sealed = file(u"sealed.json"_s, encryptJsonEnvelopeFromPlaintext(u"right"_s, kBackup, 1000).bytes);
    struct Case {
        const char *why;
        QStringList args;
        QByteArray input;
        QByteArray message;
    };
    const Case cases[] = {
        {"wrong password", {u"decrypt"_s, sealed}, "wrong\n", "Decryption failed (wrong password?): "},
        {"wrong password on inspect", {u"inspect"_s, sealed}, "wrong\n", "Decryption failed (wrong password?): "},
        {"no password", {u"decrypt"_s, sealed}, "", "Missing password."},
        {"not JSON", {u"inspect"_s, file(u"x.json"_s, "garbage")}, "", "Invalid backup format."},
        {"later schema", {u"inspect"_s, file(u"s2.json"_s, R"({"schema":2})")}, "", "Incompatible backup (schema=2)."},
        {"decrypting a plain file", {u"decrypt"_s, file(u"p.json"_s, kBackup)}, "pw\n", "not an encrypted backup"},
        {"encrypting twice", {u"encrypt"_s, sealed}, "pw\n", "already encrypted"},
        {"missing file", {u"inspect"_s, dir.filePath(u"none.json"_s)}, "", "cannot read"},
        {"unknown action", {u"explode"_s, sealed}, "", "usage: lumedra-cli backup"},
        {"no file", {u"inspect"_s}, "", "usage: lumedra-cli backup"},
    };
    // SCOPED_TRACE tags any failure with the reason of the case that produced it.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        const CliRun r = run(c.args, c.input);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        // Every failure line starts with the same command prefix, whether the fault was a
        // password, a format or the usage.
        EXPECT_TRUE(r.err.startsWith("lumedra-cli backup: ")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
}
