// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The backup's rows, their restore and the weekly backup on both back ends, in a zone far from
// UTC, where a time sent without its offset would be read hours away from the moment it names.
#include "backend_contract.h"
#include "forwarding_backend.h"
#include "support/await_task.h"
#include "support/backend_failure.h"
#include "support/memory_secret_store.h"

#include "core/files/backup_envelope.h"
#include "core/files/backup_files.h"
#include "core/files/backup_payload.h"
#include "core/files/backup_settings.h"
#include "core/files/folder_rules.h"
#include "storage/client_rows.h"
#include "storage/files/auto_backup.h"
#include "storage/files/backup_restore.h"
#include "storage/files/backup_rows.h"
#include "storage/files/paged_select.h"
#include "storage/year_rows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

#include <time.h>

using namespace Qt::Literals::StringLiterals;

namespace lumedra::test {
namespace {

// Set before any test reads the clock; Qt reads the zone again at each local-time conversion.
const bool kFarFromUtc = [] {
    // TZ is set and tzset() called during static initialisation, before any test body runs, so the
    // whole process is at UTC+9 all year. A local time sent without its offset would then name an
    // instant nine hours away from the one meant.
    qputenv("TZ", "Asia/Tokyo");
    tzset();
    return true;
}();

// Builds one clientes row owned by uid. Each year in anos is pushed, in order, into a JSON array;
// by default that array holds only 2026.
Json clientRow(const QString &id, const QString &uid, const QString &nome, QList<int> anos = {2026})
{
    Json a = Json::array();
    for (const int y : anos)
        a.push_back(y);
    return Json{{"id", toStd(id)}, {"owner_id", toStd(uid)}, {"nome", toStd(nome)}, {"anos", a}};
}

// Gathers the given column of every row as text into a set. Tests can then compare rows without
// caring about their order or repeats; by default the column is "id".
std::set<std::string> idsOf(const Json &rows, const char *column = "id")
{
    std::set<std::string> out;
    for (const Json &r : rows)
        out.insert(toStd(jsonToText(r.at(column))));
    return out;
}

// Each test runs once per ContractTarget listed in INSTANTIATE_TEST_SUITE_P, which means once on
// the local back end and once on the hosted one.
class BackupStorage : public ::testing::TestWithParam<ContractTarget>
{
protected:
    void SetUp() override
    {
        // Each test gets a new store with one confirmed user, and every client in the test signs
        // in as that user.
        store = GetParam().makeStore();
        store->createConfirmedUser(u"ana@example.pt"_s, u"segredo-ana"_s);
    }

    // The real client of the store is wrapped in a ForwardingBackend, so a test can watch its
    // table requests or make them fail through onTable. Rows still reach the store underneath.
    std::unique_ptr<ForwardingBackend> ana()
    {
        auto b = std::make_unique<ForwardingBackend>(store->newClient());
        await(b->signInWithPassword(u"ana@example.pt"_s, u"segredo-ana"_s));
        return b;
    }

    static void addClient(Backend &b, const QString &id, const QString &nome)
    {
        // The row is owned by the signed-in user. Because it is an upsert on
        // clientesConflictTarget, a second call with the same id is expected to change the row (as
        // "Café Novo" does below) and not to add a row.
        await(b.from(u"clientes"_s).upsert(clientRow(id, b.currentUserId(), nome), clientesConflictTarget).execute());
    }

    static void addYear(Backend &b, const QString &table, const QString &id, Json data)
    {
        // Every year row written by this helper is for 2026 and stamped with the current local
        // time, which is UTC+9 here.
        await(upsertYearRow(b, table, id, 2026, std::move(data), QDateTime::currentDateTime()));
    }

    std::unique_ptr<ContractStore> store;
};

TEST_P(BackupStorage, AnIncrementalHoldsWhatChangedSinceAndTheClientsItNeeds)
{
    ASSERT_TRUE(kFarFromUtc);
    // Checks that the zone took effect: 9 * 3600 = 32400 seconds ahead of UTC.
    ASSERT_EQ(QDateTime::currentDateTime().offsetFromUtc(), 9 * 3600);
    auto a = ana();
    for (const auto &[id, nome] : {std::pair{u"11"_s, u"Café"_s}, {u"12"_s, u"Talho"_s}, {u"13"_s, u"Oficina"_s}})
        addClient(*a, id, nome);
    addYear(*a, YearTables::pessoal, u"11"_s, Json::array({1}));
    addYear(*a, YearTables::pressupostos, u"12"_s, Json::array({2}));
    // The 40 ms pauses on both sides of `since` put the earlier writes strictly before it and the
    // later writes strictly after it, even on a clock with coarse resolution.
    QTest::qWait(40);
    const QDateTime since = QDateTime::currentDateTime();
    QTest::qWait(40);
    addClient(*a, u"11"_s, u"Café Novo"_s);                          // the client itself changed
    addYear(*a, YearTables::carteira, u"13"_s, Json{{"cripto", 1}});  // only a year of it changed

    // Client 11 changed its own row and client 13 changed only one of its years, yet both must
    // come back. Client 12's pressupostos row was written before `since`, so it is left out, and
    // so are the pessoal and pressupostos tables.
    const BackupRows changed = await(selectBackupRows(*a, since));
    EXPECT_EQ(idsOf(changed.clientes), (std::set<std::string>{"11", "13"}));
    EXPECT_TRUE(changed.yearRows.at("pessoal_por_ano").empty());
    EXPECT_TRUE(changed.yearRows.at("pressupostos_por_ano").empty());
    EXPECT_EQ(idsOf(changed.yearRows.at("carteira_digital_por_ano"), "cliente_id"), std::set<std::string>{"13"});

    // With no `since` this is a full backup: every client and every year row.
    const BackupRows all = await(selectBackupRows(*a));
    EXPECT_EQ(idsOf(all.clientes), (std::set<std::string>{"11", "12", "13"}));
    EXPECT_EQ(all.yearRows.at("pessoal_por_ano").size(), 1u);
    EXPECT_EQ(all.yearRows.at("pressupostos_por_ano").size(), 1u);
    EXPECT_EQ(all.yearRows.at("carteira_digital_por_ano").size(), 1u);

    QTest::qWait(40);
    // A `since` later than every write must return no client at all.
    EXPECT_TRUE(await(selectBackupRows(*a, QDateTime::currentDateTime())).clientes.empty());
}

TEST_P(BackupStorage, TheClientQuerySendsTheFilesOwnTimeAndFallsBackOnAnyFailure)
{
    auto a = ana();
    addClient(*a, u"21"_s, u"Padaria"_s);
    const QDateTime since = QDateTime::currentDateTime().addSecs(-3600);
    QStringList gteSent;
    bool failUpdatedAt = true;
    // Records every "greater or equal" filter as column=value. The first updated_at filter on
    // clientes fails with a plain exception, the way a reply that could not be read would.
    a->onTable = [&](const TableRequest &r) {
        for (const TableFilter &f : r.filters) {
            if (f.op != TableFilter::Op::Gte)
                continue;
            gteSent << f.column + u'=' + jsonToText(f.value);
            // Not a BackendError: a reply the client could not read, a network layer's own error.
            if (r.table == u"clientes"_s && f.column == u"updated_at"_s && failUpdatedAt)
                throw std::runtime_error("the reply is not a list of rows");
        }
    };
    BackupPayloadInput in;
    in.since = since;
    in.incremental = true;
    in.exportedAt = QDateTime::currentDateTime();
    // `fileSince` is the text the backup file stores for `since`. The query must send the same
    // text, so that file and query name the same instant in the same zone.
    const QString fileSince = jsonToText(buildClientesBackupPayload(in).at("since"));

    const Json rows = await(selectClientRows(*a, since));
    EXPECT_EQ(idsOf(rows), std::set<std::string>{"21"});
    // Two filters are expected: updated_at first, which fails, and then a retry on created_at that
    // succeeds and still finds client 21.
    ASSERT_EQ(gteSent.size(), 2);
    EXPECT_TRUE(gteSent[0].startsWith(u"updated_at="_s + fileSince)) << gteSent[0].toStdString();
    EXPECT_TRUE(gteSent[1].startsWith(u"created_at="_s + fileSince)) << gteSent[1].toStdString();

    failUpdatedAt = false;
    gteSent.clear();
    EXPECT_EQ(idsOf(await(selectClientRows(*a, since))), std::set<std::string>{"21"});
    // When nothing fails, the single updated_at filter is enough and no second query is sent.
    EXPECT_EQ(gteSent.size(), 1);
}

TEST_P(BackupStorage, ARestoreWritesClientsFirstAndAFailureLeavesTheRestUntouched)
{
    auto a = ana();
    const QString uid = a->currentUserId();
    addClient(*a, u"31"_s, u"Antes"_s);
    addYear(*a, YearTables::carteira, u"31"_s, Json{{"antes", true}});

    BackupContents c;
    c.schema = 1;
    // The backup rows carry a foreign owner "x" and a year-row id 999. The checks below look the
    // clients up under the signed-in user's id, so the restore is expected to store them there.
    c.clientes = Json::array({clientRow(u"31"_s, u"x"_s, u"Depois"_s), clientRow(u"32"_s, u"x"_s, u"Novo"_s)});
    const auto yearRow = [](const char *cliente, Json data) {
        return Json{{"id", 999}, {"owner_id", "x"}, {"cliente_id", cliente}, {"ano", 2026}, {"data", std::move(data)},
                    {"updated_at", "2026-01-01T00:00:00.000"}};
    };
    c.yearRows["pessoal_por_ano"] = Json::array({yearRow("31", Json::array({1})), yearRow("32", Json::array({2}))});
    c.yearRows["pressupostos_por_ano"] = Json::array({yearRow("31", Json::array({3}))});
    c.yearRows["carteira_digital_por_ano"] = Json::array({yearRow("31", Json{{"depois", true}})});
    // The plan holds 6 rows: 2 clients, 2 pessoal rows, 1 pressupostos row and 1 carteira row.
    const RestorePlan plan = planRestore(c, uid, {2026});
    ASSERT_EQ(plan.rows, 6);

    // Only upserts into pressupostos_por_ano fail, with a 503, so every table written before it
    // succeeds.
    a->onTable = [](const TableRequest &r) {
        if (r.kind == TableRequest::Kind::Upsert && r.table == u"pressupostos_por_ano"_s)
            throw BackendError(503, u"PGRST000"_s, u"server went away"_s);
    };
    QList<std::pair<int, int>> progress;
    RestoreProgress onProgress = [&progress](int done, int total) { progress.append({done, total}); };
    const RestoreReport report = await(restoreBackupRows(*a, plan, onProgress, 1));
    EXPECT_FALSE(report.ok());
    EXPECT_EQ(report.failedTable, u"pressupostos_por_ano"_s);
    EXPECT_EQ(report.failedIds, QStringList{u"31"_s});
    // Clients are written first. The counts stop where the failure struck: 2 clients plus 2
    // pessoal rows make rows = 4, pessoal's 2 rows count as years = 2, and client 31 is named as
    // the one that failed.
    EXPECT_EQ(report.clientes, 2);
    EXPECT_EQ(report.rows, 4);
    EXPECT_EQ(report.years, 2);
    // Progress starts at (0, 6) and its last report is (4, 6), because no report follows the
    // failed table.
    EXPECT_EQ(progress.front(), std::make_pair(0, 6));
    EXPECT_EQ(progress.back(), std::make_pair(4, 6));

    a->onTable = {};
    const Json clientes = await(a->from(u"clientes"_s).select(u"id,nome"_s).eq(u"owner_id"_s, toStd(uid)).order(u"id"_s).execute());
    ASSERT_EQ(clientes.size(), 2u);
    EXPECT_EQ(clientes[0].at("nome"), "Depois");
    EXPECT_EQ(await(selectYearData(*a, YearTables::pessoal, u"32"_s, 2026)), Json::array({2}));
    // The failed upsert wrote nothing for client 31, and carteira, which comes after it, still
    // holds its old data.
    EXPECT_TRUE(await(selectYearData(*a, YearTables::pressupostos, u"31"_s, 2026)).is_null());
    EXPECT_EQ(await(selectYearData(*a, YearTables::carteira, u"31"_s, 2026)), (Json{{"antes", true}}))
        << "a table the restore never reached keeps its rows";

    // The same plan, run again with nothing intercepted, rewrites the 6 rows, including those the
    // first run had already written.
    const RestoreReport again = await(restoreBackupRows(*a, plan));
    EXPECT_TRUE(again.ok()) << again.error.toStdString();
    EXPECT_EQ(again.rows, 6);
    EXPECT_EQ(await(selectYearData(*a, YearTables::carteira, u"31"_s, 2026)), (Json{{"depois", true}}));
}

TEST_P(BackupStorage, PagedReadsReturnEveryRowOnceAcrossPageBoundaries)
{
    auto a = ana();
    const QString uid = a->currentUserId();
    for (int i = 0; i < 5; ++i) {
        // The ids run from "60" to "64". Their text order is the same as their numeric order,
        // which the expected list relies on.
        const QString id = u"6%1"_s.arg(i);
        addClient(*a, id, u"Cliente %1"_s.arg(i));
        for (const int ano : {2025, 2026})
            await(upsertYearRow(*a, YearTables::pessoal, id, ano, Json::array({i}), QDateTime::currentDateTime()));
    }
    int pages = 0;
    // `base` is called once for each page, so `pages` counts the queries sent.
    std::function<TableQuery()> base = [&] {
        ++pages;
        return a->from(YearTables::pessoal).select(u"cliente_id,ano"_s).eq(u"owner_id"_s, toStd(uid));
    };
    // Three rows a page: a client's two years fall on both sides of a page boundary.
    const Json rows = await(selectInPages(base, u"cliente_id"_s, u"ano"_s, 3));
    std::vector<std::pair<std::string, int>> got;
    for (const Json &r : rows)
        got.emplace_back(r.at("cliente_id").get<std::string>(), r.at("ano").get<int>());
    std::vector<std::pair<std::string, int>> expected;
    for (int i = 0; i < 5; ++i)
        for (const int ano : {2025, 2026})
            expected.emplace_back("6" + std::to_string(i), ano);
    EXPECT_EQ(got, expected);
    EXPECT_GE(pages, 4);

    // More rows under one key than a page holds cannot be paged by that key: said, not looped.
    await(upsertYearRow(*a, YearTables::pessoal, u"60"_s, 2024, Json::array(), QDateTime::currentDateTime()));
    // Client 60 now has three years (2024, 2025 and 2026), which is more than a page of 2 can
    // hold. The paged read must fail with the code "paging".
    EXPECT_EQ(failureOf(selectInPages(base, u"cliente_id"_s, u"ano"_s, 2)).code(), u"paging"_s);
}

INSTANTIATE_TEST_SUITE_P(Backends, BackupStorage,
                         ::testing::Values(localContractTarget(), hostedContractTarget()),
                         [](const auto &info) { return info.param.name; });

// ---- the weekly backup (embedded store) ------------------------------------------------------

class WeeklyBackup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Only the local back end is used here. USERPROFILE points into the temporary directory,
        // so the default backup folder lands inside it, and the INI file turns the weekly backup
        // on.
        store = localContractTarget().makeStore();
        store->createConfirmedUser(u"ana@example.pt"_s, u"segredo-ana"_s);
        backend = store->newClient();
        await(backend->signInWithPassword(u"ana@example.pt"_s, u"segredo-ana"_s));
        await(backend->from(u"clientes"_s).upsert(clientRow(u"41"_s, backend->currentUserId(), u"Café"_s), clientesConflictTarget).execute());
        env.insert(u"USERPROFILE"_s, dir.filePath(u"perfil"_s));
        settingsFile = dir.filePath(u"settings.ini"_s);
        QSettings s(settingsFile, QSettings::IniFormat);
        s.setValue(BackupKeys::autoWeekly, true);
    }

    QString userFolder() const
    {
        // The per-user subfolder, under the default folder that `env` resolves to.
        return backupFolderForUser(defaultBackupFolderPath(env), u"ana@example.pt"_s);
    }

    // Each run is given its own `now`, so being due is judged against times the test picks and not
    // against the real clock.
    AutoBackupResult run(const QDateTime &now, SecretStore *secrets = nullptr)
    {
        AutoBackupSetup setup;
        setup.backend = backend.get();
        setup.settingsFile = settingsFile;
        setup.secrets = secrets;
        setup.now = now;
        setup.env = env;
        return await(runAutoBackupIfDue(std::move(setup)));
    }

    void set(const QString &key, const QVariant &value)
    {
        // The temporary QSettings is destroyed at the end of the statement, and destruction writes
        // the change to the file before the next run reads it.
        QSettings(settingsFile, QSettings::IniFormat).setValue(key, value);
    }

    // Members are destroyed in reverse order, so the back end and store go before this directory
    // is removed.
    QTemporaryDir dir;
    std::unique_ptr<ContractStore> store;
    std::unique_ptr<Backend> backend;
    QProcessEnvironment env;
    QString settingsFile;
};

TEST_F(WeeklyBackup, RunsWhenAWeekHasPassedAndWritesAPrivateFile)
{
    const QDateTime start(QDate(2026, 5, 4), QTime(9, 0));
    const AutoBackupResult first = run(start);
    ASSERT_EQ(first.outcome, AutoBackupOutcome::written) << first.error.toStdString();
    // The file name carries the user and the local `now`: 2026-05-04 at 09:00 becomes
    // "2026-05-04_0900".
    EXPECT_EQ(QFileInfo(first.path).fileName(), u"lumedra_auto_backup_ana@example.pt_2026-05-04_0900.lumedra.json"_s);
    EXPECT_EQ(QFileInfo(first.path).absolutePath(), QDir(userFolder()).absolutePath());
    // The 0x0777 mask keeps only the user, group and other bits. The file must be read/write for
    // the user alone, and the folder must add execute for the user alone.
    EXPECT_EQ(QFile::permissions(first.path) & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_EQ(QFile::permissions(userFolder()) & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    EXPECT_EQ(QSettings(settingsFile, QSettings::IniFormat).value(BackupKeys::lastAutoMs).toLongLong(),
              start.toMSecsSinceEpoch());
    QFile file(first.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Json payload = *parseJson(file.readAll());
    EXPECT_EQ(payload.at("clientes").size(), 1u);
    EXPECT_EQ(payload.at("settings").at("backup_user_email"), "ana@example.pt");
    EXPECT_FALSE(payload.at("settings").contains("backup_effective_folder")) << "the automatic backup's short snapshot";

    // One millisecond short of the period is not due, and exactly one period is due, so a run
    // needs elapsed ≥ kAutoBackupPeriodMs.
    EXPECT_EQ(run(start.addMSecs(kAutoBackupPeriodMs - 1)).outcome, AutoBackupOutcome::notDue);
    EXPECT_EQ(run(start.addMSecs(kAutoBackupPeriodMs)).outcome, AutoBackupOutcome::written);
    set(BackupKeys::autoWeekly, false);
    // Once the weekly setting is off, the result is `off` however much time has passed.
    EXPECT_EQ(run(start.addYears(1)).outcome, AutoBackupOutcome::off);
}

TEST_F(WeeklyBackup, AnEncryptedSettingNeedsTheRememberedPasswordAndNeverWritesPlainText)
{
    set(BackupKeys::encryptEnabled, true);
    const QDateTime now(QDate(2026, 5, 4), QTime(9, 0));
    MemorySecretStore secrets;
    EXPECT_EQ(run(now, &secrets).outcome, AutoBackupOutcome::noPassword) << "remember is off";
    set(BackupKeys::rememberPassword, true);
    EXPECT_EQ(run(now, &secrets).outcome, AutoBackupOutcome::noPassword) << "nothing remembered";
    EXPECT_EQ(run(now, nullptr).outcome, AutoBackupOutcome::noSecureStore);
    secrets.secrets.insert(BackupKeys::savedPassword, u"  frase secreta "_s);
    secrets.broken = true;
    EXPECT_EQ(run(now, &secrets).outcome, AutoBackupOutcome::noSecureStore);
    EXPECT_TRUE(listBackupFiles(userFolder()).isEmpty()) << "a skipped backup writes nothing";
    // No skipped run wrote a file or recorded a run time, so the next check is still due.
    EXPECT_FALSE(QSettings(settingsFile, QSettings::IniFormat).contains(BackupKeys::lastAutoMs));

    secrets.broken = false;
    const AutoBackupResult written = run(now, &secrets);
    ASSERT_EQ(written.outcome, AutoBackupOutcome::written) << written.error.toStdString();
    QFile file(written.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains("Café")) << "no plaintext on disk";
    // The saved password has spaces around it, yet the file opens with the trimmed phrase.
    const EnvelopeResult plain = decryptJsonEnvelopeToPlaintext(bytes, u"frase secreta"_s);
    ASSERT_TRUE(plain.ok()) << plain.error.toStdString();
    EXPECT_TRUE(plain.bytes.contains("Café"));
}

TEST_F(WeeklyBackup, CleanupKeepsTheNewestAndAFailedRunIsTriedAgain)
{
    set(BackupKeys::keepLastN, 3);
    QDateTime now(QDate(2026, 5, 4), QTime(9, 0));
    // Five runs, seven days apart, from 2026-05-04 to 2026-06-01. Each file's modification time is
    // set to the time of its run.
    for (int i = 0; i < 5; ++i, now = now.addDays(7)) {
        const AutoBackupResult r = run(now);
        ASSERT_EQ(r.outcome, AutoBackupOutcome::written);
        QFile f(r.path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(now, QFileDevice::FileModificationTime);
    }
    const QList<BackupFileEntry> left = listBackupFiles(userFolder());
    ASSERT_EQ(left.size(), 3);
    // keepLastN = 3 leaves the runs of 05-18, 05-25 and 06-01. The listing starts with the newest,
    // 06-01.
    EXPECT_TRUE(left.front().name.contains(u"2026-06-01"_s));

    // The user folder cannot be made (a file stands in its way): nothing is stored, so the next
    // check tries again.
    set(BackupKeys::folder, dir.filePath(u"blocked"_s));
    // A plain file takes the name the user folder would need inside "blocked", so that folder
    // cannot be created.
    QFile blocker(QDir(dir.filePath(u"blocked"_s)).filePath(u"ana@example.pt"_s));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(u"blocked"_s)));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const qint64 before = QSettings(settingsFile, QSettings::IniFormat).value(BackupKeys::lastAutoMs).toLongLong();
    EXPECT_EQ(run(now.addDays(30)).outcome, AutoBackupOutcome::failed);
    // The failed run leaves lastAutoMs as it was, so the next check is due again.
    EXPECT_EQ(QSettings(settingsFile, QSettings::IniFormat).value(BackupKeys::lastAutoMs).toLongLong(), before);
}

} // namespace
} // namespace lumedra::test
