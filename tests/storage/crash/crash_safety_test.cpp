// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// Kills a writing child process at random moments and checks what it leaves: the embedded store
// passes SQLite's integrity check and holds a whole generation of each row, old or new; a file
// is absent, or a whole old or new one, never a torn one.
#include "core/clients/cliente.h"
#include "core/common/json_read.h"
#include "storage/client_rows.h"
#include "storage/local/local_backend.h"
#include "storage/local/sqlite_database.h"

#include "support/await_task.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <set>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {
namespace {

using test::await;

constexpr int kKills = 200;

/// Every value of @p key anywhere in @p value.
void collect(const Json &value, const char *key, std::set<double> &out)
{
    if (value.is_object()) {
        for (const auto &[k, v] : value.items()) {
            if (k == key && v.is_number())
                out.insert(v.get<double>());
            else
                collect(v, key, out);
        }
    } else if (value.is_array()) {
        for (const Json &v : value)
            collect(v, key, out);
    }
}

/// Runs the writer with @p args and kills it (SIGKILL) after a random moment of its writing.
void runAndKill(const QStringList &args, QRandomGenerator &random)
{
    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writer.start(QStringLiteral(LUMEDRA_CRASH_WRITER), args);
    ASSERT_TRUE(writer.waitForStarted(10000));
    QThread::msleep(random.bounded(5, 120));
    ASSERT_EQ(writer.state(), QProcess::Running) << "the writer stopped by itself";
    writer.kill();
    ASSERT_TRUE(writer.waitForFinished(10000));
}

/// The one generation of @p key in @p data; fails the test when the values differ (a torn row).
double generationOf(const Json &data, const char *key)
{
    std::set<double> values;
    collect(data, key, values);
    EXPECT_LE(values.size(), 1u) << "a row holds two generations";
    return values.empty() ? 0 : *values.begin();
}

TEST(CrashSafety, TheEmbeddedStoreHoldsAWholeOldOrNewRowAfterEveryKill)
{
    QTemporaryDir dir;
    const QString database = dir.filePath(u"store.sqlite3"_s);
    {
        LocalBackend::Options options;
        options.databasePath = database;
        options.passwordIterations = 1000;
        LocalBackend backend(std::move(options));
        await(backend.signUp(u"ana@example.pt"_s, u"segredo-ana"_s, Json::object(), {}));
        await(backend.signInWithPassword(u"ana@example.pt"_s, u"segredo-ana"_s));
        Cliente c;
        c.id = u"1"_s;
        c.nome = u"Café"_s;
        c.anos = {2026};
        await(backend.from(u"clientes"_s).upsert(c.toDb(backend.currentUserId()), clientesConflictTarget).execute());
    }
    QRandomGenerator random(2026);
    double lastStaff = 0;
    double lastLines = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(kill);
        runAndKill({u"store"_s, database, u"ana@example.pt"_s, u"segredo-ana"_s}, random);
        SqliteDatabase db(database);
        {
            SqliteStatement check(db.handle(), u"PRAGMA integrity_check"_s);
            ASSERT_TRUE(check.step());
            ASSERT_EQ(std::get<QString>(check.column(0)), u"ok");
        }
        const auto dataOf = [&db](const QString &table) {
            SqliteStatement read(db.handle(), u"SELECT data FROM %1 WHERE cliente_id = '1' AND ano = 2026"_s.arg(table));
            if (!read.step())
                return Json();
            return parseJson(std::get<QString>(read.column(0)).toUtf8()).value_or(Json(Json::value_t::discarded));
        };
        const Json staff = dataOf(u"pessoal_por_ano"_s);
        const Json lines = dataOf(u"pressupostos_por_ano"_s);
        ASSERT_FALSE(staff.is_discarded());
        ASSERT_FALSE(lines.is_discarded());
        const double staffGeneration = generationOf(staff, "precoBase");
        const double linesGeneration = generationOf(lines, "valor");
        // The staff is written first, so the lines are never ahead of it (a kill between the
        // two leaves them behind).
        EXPECT_LE(linesGeneration, staffGeneration);
        // Nothing committed is lost by a kill.
        EXPECT_GE(staffGeneration, lastStaff);
        EXPECT_GE(linesGeneration, lastLines);
        lastStaff = staffGeneration;
        lastLines = linesGeneration;
    }
    EXPECT_GT(lastStaff, 10) << "the writer hardly wrote anything";
}

TEST(CrashSafety, AFileIsAbsentOrAWholeOldOrNewOneAfterEveryKill)
{
    QTemporaryDir dir;
    QRandomGenerator random(1974);
    // Both files the program writes whole: a backup and an account export.
    for (const QString &name : {u"backup.lumedra.json"_s, u"lumedra_export.json"_s}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = dir.filePath(name);
        int lastGeneration = 0;
        for (int kill = 0; kill < kKills; ++kill) {
            SCOPED_TRACE(kill);
            runAndKill({u"file"_s, path}, random);
            QFile file(path);
            if (!file.exists()) {
                EXPECT_EQ(lastGeneration, 0) << "a file that was there has gone";
                continue;
            }
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const std::optional<Json> doc = parseJson(file.readAll());
            ASSERT_TRUE(doc) << "a torn file";
            const int generation = jsonToInt((*doc)["generation"], -1);
            std::set<double> inside;
            collect((*doc)["clientes"], "generation", inside);
            EXPECT_EQ(inside, std::set<double>{double(generation)});
            EXPECT_EQ((*doc)["clientes"].size(), 4000u);
            EXPECT_GE(generation, lastGeneration);
            lastGeneration = generation;
        }
        EXPECT_GT(lastGeneration, 10) << "the writer hardly wrote anything";
    }
}

} // namespace
} // namespace lumedra
