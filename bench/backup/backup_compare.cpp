// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// Side by side in one run: our backup pipeline (build, serialise, encrypt, decrypt, parse) and
// the openssl command line (encrypt + decrypt with the same PBKDF2 count) on the same plaintext.
// Usage: bench_backup [--clients N] [--runs R] [--max-ratio X]
#include "core/clients/cliente.h"
#include "core/files/backup_envelope.h"
#include "core/files/backup_payload.h"
#include "core/files/backup_reader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace lumedra;

namespace {

// The same text is the password for our envelope and the pass: argument given to openssl.
const QString kPassword = u"bench-password"_s;

/// The rows the backend returns for @p n clients: each client's upsert row plus its timestamps.
Json clientRows(int n)
{
    Json rows = Json::array();
    for (int i = 0; i < n; ++i) {
        Cliente c;
        c.id = QString::number(1700000000000LL + i);
        c.nif = QString::number(500000000 + i);
        c.nome = u"Cliente Exemplo %1 Lda"_s.arg(i);
        c.responsavel = u"Ana Silva"_s;
        c.email = u"cliente%1@exemplo.pt"_s.arg(i);
        c.telemovel = u"912345678"_s;
        c.tipoCliente = i % 3 == 0 ? u"software"_s : u"consultoria"_s;
        c.idiomaPreferido = i % 2 == 0 ? AppLang::pt : AppLang::en;
        c.anos = {2023, 2024, 2025, 2026};
        // Every row gets the same owner id. The two timestamps are added after toDb and stay the
        // same for every row.
        Json r = c.toDb(u"6f1c2d9e-0000-4000-8000-000000000001"_s);
        r["created_at"] = "2025-01-02T10:00:00.000000+00:00";
        r["updated_at"] = "2026-03-01T09:30:00.000000+00:00";
        rows.push_back(std::move(r));
    }
    return rows;
}

// Sorts a copy, so the caller's order is kept. With an even count it takes the upper middle: for 4
// values, index 2. The runs value is at least 1, so the vectors are never empty.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/// Our whole pipeline once; returns false when anything does not round-trip.
bool runOurs(const Json &rows, int expectedClients, QByteArray *plaintextOut)
{
    BackupPayloadInput in;
    in.rows = rows;
    in.ownerEmail = u"consultor@exemplo.pt"_s;
    // The export time is read on each call, so each run builds its payload afresh.
    in.exportedAt = QDateTime::currentDateTime();
    const QByteArray plain = serializeBackupPayload(buildClientesBackupPayload(in));
    const EnvelopeResult env = encryptJsonEnvelopeFromPlaintext(kPassword, plain);
    if (!env.ok())
        return false;
    // A round trip succeeds only if decryption and parsing succeed and the client count matches
    // the input.
    const BackupContentsResult back = readBackup(env.bytes, kPassword, AppLang::en);
    // Only the untimed first call passes a buffer; the timed calls pass nullptr.
    if (plaintextOut)
        *plaintextOut = plain;
    return back.ok() && int(back.contents.clientes.size()) == expectedClients;
}

bool runTool(const QString &exe, const QStringList &args)
{
    QProcess p;
    p.start(exe, args);
    // Succeeds only if the process finishes within 120000 ms, exits normally and returns 0. A
    // timeout or crash counts as failure.
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int clients = 2000;
    int runs = 7;
    double maxRatio = 0;
    const QStringList args = QCoreApplication::arguments();
    // Reads flags in pairs, so an unknown flag is skipped with its value and a lone trailing
    // argument is ignored. A non-numeric --clients becomes 0.
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--clients")
            clients = args[i + 1].toInt();
        else if (args[i] == u"--runs")
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == u"--max-ratio")
            maxRatio = args[i + 1].toDouble();
    }
    const QString openssl = QStandardPaths::findExecutable(u"openssl"_s);
    if (openssl.isEmpty()) {
        std::fprintf(stderr, "bench_backup: openssl is not installed\n");
        return 2;
    }

    const Json rows = clientRows(clients);
    QByteArray plain;
    // This untimed run checks the round trip and captures the plaintext that openssl will encrypt.
    if (!runOurs(rows, clients, &plain)) {
        std::fprintf(stderr, "bench_backup: our pipeline failed\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString plainFile = dir.filePath(u"plain.json"_s);
    const QString encFile = dir.filePath(u"plain.enc"_s);
    const QString decFile = dir.filePath(u"plain.dec"_s);
    {
        QFile f(plainFile);
        if (!f.open(QIODevice::WriteOnly) || f.write(plain) != plain.size())
            return 1;
    }
    // Both openssl calls share the cipher, PBKDF2, the 120000 iteration count and the password, so
    // decryption reverses encryption.
    const QStringList common = {u"-aes-256-cbc"_s, u"-pbkdf2"_s, u"-iter"_s, u"120000"_s, u"-pass"_s,
                                u"pass:"_s + kPassword};

    std::vector<double> ours;
    std::vector<double> tool;
    QElapsedTimer t;
    // Alternate the two so drift in machine load hits both alike.
    for (int r = 0; r < runs; ++r) {
        t.start();
        if (!runOurs(rows, clients, nullptr))
            return 1;
        ours.push_back(double(t.nsecsElapsed()) / 1e6);

        // The tool's time covers two process launches plus file input and output.
        t.start();
        if (!runTool(openssl, QStringList{u"enc"_s} + common + QStringList{u"-in"_s, plainFile, u"-out"_s, encFile})
            || !runTool(openssl,
                        QStringList{u"enc"_s, u"-d"_s} + common + QStringList{u"-in"_s, encFile, u"-out"_s, decFile}))
            return 1;
        tool.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    // Only the last run's output is compared with the plaintext, after all timings are taken.
    QFile dec(decFile);
    if (!dec.open(QIODevice::ReadOnly) || dec.readAll() != plain) {
        std::fprintf(stderr, "bench_backup: openssl did not round-trip the plaintext\n");
        return 1;
    }

    const double mOurs = median(ours);
    const double mTool = median(tool);
    // For example, 84 ms against 70 ms gives 1.20.
    const double ratio = mOurs / mTool;
    std::printf("backup of %d clients, plaintext %lld bytes, %d runs (median)\n", clients,
                static_cast<long long>(plain.size()), runs);
    std::printf("  lumedra build+serialise+encrypt+decrypt+parse: %8.1f ms\n", mOurs);
    std::printf("  openssl enc + enc -d (pbkdf2, 120000 iter):     %8.1f ms\n", mTool);
    std::printf("  ratio lumedra/openssl: %.2f (target <= 1.20)\n", ratio);
    // The default maxRatio of 0 turns this check off; the printed target is only informational.
    if (maxRatio > 0 && ratio > maxRatio) {
        std::fprintf(stderr, "bench_backup: ratio %.2f above %.2f\n", ratio, maxRatio);
        return 1;
    }
    return 0;
}
