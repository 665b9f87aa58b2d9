// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The backups page's own path for a large account, beside the openssl command line in the same
// run: a full encrypted backup of N clients (each with a year of staff, assumptions and wallet)
// read from the embedded store, built, written and read back, against `openssl enc
// -aes-256-cbc -pbkdf2 -iter 120000` encrypting and decrypting the same plaintext; then the
// restore of those clients into the emptied account. A 1 ms timer on the main (UI) thread
// records the longest gap between its ticks while our work runs, and how much of that gap the
// thread spent running (a loaded machine also takes the processor away for a while).
//
// Usage: bench_backup_page [--clients N] [--years 0|1] [--runs R] [--max-ratio X] [--max-stall-ms M]
#include "core/files/backup_files.h"
#include "storage/client_rows.h"
#include "core/files/backup_payload.h"
#include "core/files/backup_restore_plan.h"
#include "storage/files/backup_jobs.h"
#include "storage/files/backup_restore.h"
#include "storage/files/backup_rows.h"
#include "storage/local/local_backend.h"
#include "storage/year_rows.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace lumedra;

namespace {

const QString kPassword = u"bench-password"_s;

/**
 * The longest gap between two ticks of a 1 ms timer on this thread while it is armed, in wall
 * time, and the most CPU time this thread spent within one gap: the part our own code held the
 * thread, whatever else a loaded machine ran meanwhile.
 */
class StallMeter
{
public:
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        m_worstWall = 0;
        m_worstBusy = 0;
        m_clock.start();
        m_lastWall = 0;
        m_lastBusy = threadCpuNs();
        m_timer.start();
    }
    /// Stops; the longest wall-clock gap in ms.
    double stopMs()
    {
        tick();
        m_timer.stop();
        return double(m_worstWall) / 1e6;
    }
    /// The most CPU time this thread used between two ticks, in ms (after stopMs).
    double busyMs() const { return double(m_worstBusy) / 1e6; }

private:
    static qint64 threadCpuNs()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
    }
    void tick()
    {
        const qint64 wall = m_clock.nsecsElapsed();
        const qint64 busy = threadCpuNs();
        m_worstWall = std::max(m_worstWall, wall - m_lastWall);
        m_worstBusy = std::max(m_worstBusy, busy - m_lastBusy);
        m_lastWall = wall;
        m_lastBusy = busy;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastWall = 0;
    qint64 m_lastBusy = 0;
    qint64 m_worstWall = 0;
    qint64 m_worstBusy = 0;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool runTool(const QString &exe, const QStringList &args)
{
    QProcess p;
    p.start(exe, args);
    return p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QCoro::Task<> seed(Backend &backend, int clients, bool withYears)
{
    const QString uid = backend.currentUserId();
    const QDateTime written(QDate(2026, 3, 1), QTime(10, 0));
    Json rows = Json::array();
    for (int i = 0; i < clients; ++i) {
        const QString id = QString::number(1700000000000LL + i);
        rows.push_back(Json{{"id", toStd(id)}, {"owner_id", toStd(uid)}, {"nome", toStd(u"Cliente Exemplo %1 Lda"_s.arg(i))},
                            {"nif", toStd(QString::number(500000000 + i))}, {"responsavel", "Ana Silva"},
                            {"email", toStd(u"cliente%1@exemplo.pt"_s.arg(i))}, {"telemovel", "912345678"},
                            {"anos", Json::array({2025, 2026})}});
    }
    co_await backend.from(u"clientes"_s).upsert(rows, clientesConflictTarget).execute();
    for (int i = 0; withYears && i < clients; ++i) {
        const QString id = QString::number(1700000000000LL + i);
        Json staff = Json::array();
        for (int s = 0; s < 3; ++s)
            staff.push_back(Json{{"id", "f" + std::to_string(s)}, {"nome", "Colaborador"}, {"funcao", "Técnico"},
                                 {"precoBase", 1050.0 + s}, {"horasSemanais", 40}});
        Json lines = Json::array();
        for (int m = 1; m <= 12; ++m)
            lines.push_back(Json{{"id", "p" + std::to_string(m)}, {"tipo", "receita"}, {"descricao", "Vendas"},
                                 {"valor", 4000.0 + m}, {"mes", "2026-" + std::string(m < 10 ? "0" : "") + std::to_string(m)}});
        // Named: GCC 12 cannot take a braced list inside a co_await expression.
        const Json wallet = Json{{"cripto", Json::array()}, {"acoes", Json::array()}};
        co_await upsertYearRow(backend, YearTables::pessoal, id, 2026, staff, written);
        co_await upsertYearRow(backend, YearTables::pressupostos, id, 2026, lines, written);
        co_await upsertYearRow(backend, YearTables::carteira, id, 2026, wallet, written);
    }
}

struct Args {
    int clients = 2000;
    int runs = 5;
    double maxRatio = 0;
    double maxStallMs = 0;
    bool withYears = true;
};

QCoro::Task<int> run(Args args)
{
    QByteArray plaintext;
    const QString openssl = QStandardPaths::findExecutable(u"openssl"_s);
    if (openssl.isEmpty()) {
        std::fprintf(stderr, "bench_backup_page: openssl is not installed\n");
        co_return 2;
    }
    QTemporaryDir dir;
    LocalBackend::Options options;
    options.databasePath = dir.filePath(u"store.sqlite3"_s);
    options.passwordIterations = 1000;
    LocalBackend backend(std::move(options));
    co_await backend.signUp(u"bench@exemplo.pt"_s, u"bench-segredo"_s, Json::object(), {});
    if (!backend.currentSession())
        co_await backend.signInWithPassword(u"bench@exemplo.pt"_s, u"bench-segredo"_s);
    co_await seed(backend, args.clients, args.withYears);

    // The plaintext the command line gets: the same bytes our backup encrypts.
    {
        BackupRows rows = co_await selectBackupRows(backend);
        BackupPayloadInput in;
        in.rows = std::move(rows.clientes);
        in.yearRows = std::move(rows.yearRows);
        in.ownerEmail = backend.currentUserEmail();
        in.exportedAt = QDateTime::currentDateTime();
        plaintext = serializeBackupPayload(buildClientesBackupPayload(std::move(in)));
    }
    StallMeter meter;
    // The machine's own floor: the longest gap while the thread has nothing to do.
    meter.start();
    co_await QCoro::sleepFor(std::chrono::milliseconds(1500));
    const double idleStall = meter.stopMs();
    double worstBusy = 0;
    std::vector<double> ours;
    std::vector<double> tool;
    std::vector<double> stages[3]; // read rows; build, encrypt and write; read back
    double worstStall = 0;
    BackupContents readBack;
    const QString file = dir.filePath(u"lumedra_backup_bench.lumedra.json"_s);
    const QString plainFile = dir.filePath(u"plain.json"_s);
    const QString encFile = dir.filePath(u"plain.enc"_s);
    const QString decFile = dir.filePath(u"plain.dec"_s);
    const QStringList common = {u"-aes-256-cbc"_s, u"-pbkdf2"_s, u"-iter"_s, u"120000"_s, u"-pass"_s, u"pass:"_s + kPassword};
    QElapsedTimer t;
    // Alternate the two so drift in the machine's load hits both alike.
    for (int r = 0; r < args.runs; ++r) {
        meter.start();
        t.start();
        BackupRows rows = co_await selectBackupRows(backend);
        stages[0].push_back(double(t.nsecsElapsed()) / 1e6);
        BackupWriteRequest request;
        request.payload.rows = std::move(rows.clientes);
        request.payload.yearRows = std::move(rows.yearRows);
        request.payload.ownerEmail = backend.currentUserEmail();
        request.payload.exportedAt = QDateTime::currentDateTime();
        request.path = file;
        request.password = kPassword;
        const BackupWriteResult written = co_await writeBackupInBackground(std::move(request));
        stages[1].push_back(double(t.nsecsElapsed()) / 1e6 - stages[0].back());
        OpenedBackupFile opened = co_await openBackupInBackground(file, AppLang::en);
        BackupContentsResult read = co_await readBackupInBackground(std::move(opened), kPassword, AppLang::en);
        ours.push_back(double(t.nsecsElapsed()) / 1e6);
        stages[2].push_back(ours.back() - stages[0].back() - stages[1].back());
        worstStall = std::max(worstStall, meter.stopMs());
        worstBusy = std::max(worstBusy, meter.busyMs());
        if (!written.ok() || !read.ok() || int(read.contents.clientes.size()) != args.clients) {
            std::fprintf(stderr, "bench_backup_page: our pipeline failed: %s%s\n", qPrintable(written.error),
                         qPrintable(read.error));
            co_return 1;
        }
        readBack = std::move(read.contents);

        if (r == 0) {
            QFile f(plainFile);
            if (!f.open(QIODevice::WriteOnly) || f.write(plaintext) != plaintext.size())
                co_return 1;
        }
        t.start();
        if (!runTool(openssl, QStringList{u"enc"_s} + common + QStringList{u"-in"_s, plainFile, u"-out"_s, encFile})
            || !runTool(openssl, QStringList{u"enc"_s, u"-d"_s} + common + QStringList{u"-in"_s, encFile, u"-out"_s, decFile}))
            co_return 1;
        tool.push_back(double(t.nsecsElapsed()) / 1e6);
    }

    // The restore of every client and year into the emptied account, as the page runs it.
    co_await backend.from(u"clientes"_s).remove().eq(u"owner_id"_s, toStd(backend.currentUserId())).execute();
    meter.start();
    t.start();
    const QList<int> years = {2025, 2026};
    RestorePlan plan = co_await planRestoreInBackground(std::move(readBack), backend.currentUserId(), years);
    const int planned = plan.rows;
    const RestoreReport report = co_await restoreBackupRows(backend, std::move(plan));
    const double restoreMs = double(t.nsecsElapsed()) / 1e6;
    const double restoreStall = meter.stopMs();
    const double restoreBusy = meter.busyMs();
    if (!report.ok() || report.clientes != args.clients || report.rows != planned) {
        std::fprintf(stderr, "bench_backup_page: the restore failed: %s\n", qPrintable(report.error));
        co_return 1;
    }

    const double mOurs = median(ours);
    const double mTool = median(tool);
    const double ratio = mOurs / mTool;
    std::printf("encrypted backup of %d clients%s, plaintext %lld bytes, %d runs (median)\n", args.clients,
                args.withYears ? " with a year of data each" : "", static_cast<long long>(plaintext.size()), args.runs);
    std::printf("  lumedra read rows + build + encrypt + write + read back + decrypt + parse: %8.1f ms\n", mOurs);
    std::printf("    of which: read rows %.1f, build + encrypt + write %.1f, read back + decrypt + parse %.1f ms\n",
                median(stages[0]), median(stages[1]), median(stages[2]));
    std::printf("  openssl enc + enc -d (aes-256-cbc, pbkdf2, 120000 iter):                   %8.1f ms\n", mTool);
    std::printf("  ratio lumedra/openssl: %.2f (target <= 1.20)\n", ratio);
    std::printf("  UI thread during our backups: longest gap %.1f ms wall (idle floor %.1f ms), at most %.1f ms of it "
                "running our code (target <= 50)\n",
                worstStall, idleStall, worstBusy);
    std::printf("  restore of %d clients, %d rows: %.1f ms; UI thread: longest gap %.1f ms wall, at most %.1f ms "
                "running our code\n",
                report.clientes, report.rows, restoreMs, restoreStall, restoreBusy);
    int rc = 0;
    if (args.maxRatio > 0 && ratio > args.maxRatio) {
        std::fprintf(stderr, "bench_backup_page: ratio %.2f above %.2f\n", ratio, args.maxRatio);
        rc = 1;
    }
    if (args.maxStallMs > 0 && std::max(worstBusy, restoreBusy) > args.maxStallMs) {
        std::fprintf(stderr, "bench_backup_page: our code held the UI thread %.1f ms, above %.1f\n",
                     std::max(worstBusy, restoreBusy), args.maxStallMs);
        rc = 1;
    }
    co_return rc;
}

QCoro::Task<> main2(Args args, int *rc)
{
    *rc = co_await run(args);
    QCoreApplication::exit(*rc);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Args args;
    const QStringList list = QCoreApplication::arguments();
    for (qsizetype i = 1; i + 1 < list.size(); i += 2) {
        if (list[i] == u"--clients")
            args.clients = list[i + 1].toInt();
        else if (list[i] == u"--runs")
            args.runs = std::max(1, list[i + 1].toInt());
        else if (list[i] == u"--max-ratio")
            args.maxRatio = list[i + 1].toDouble();
        else if (list[i] == u"--max-stall-ms")
            args.maxStallMs = list[i + 1].toDouble();
        else if (list[i] == u"--years")
            args.withYears = list[i + 1].toInt() != 0;
    }
    int rc = 1;
    QTimer::singleShot(0, &app, [&] { main2(args, &rc); });
    const int loop = QCoreApplication::exec();
    return loop == 0 ? rc : loop;
}
