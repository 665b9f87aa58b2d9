// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The per-year load and debounced save of the staff, assumptions and wallet pages, and the
// staff flush at sign-out, on the embedded store.
#include "storage/local/sqlite_database.h"
#include "storage/client_rows.h"
#include "storage/year_rows.h"
#include "storage/year_save_cycle.h"
#include "support/local_backend_fixture.h"
#include "support/manual_save_timer.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace lumedra::test {
namespace {

// The id is the lower-cased name, so names that differ only in case would share an id.
Funcionario funcionario(const QString &nome, double precoBase)
{
    Funcionario f;
    f.id = nome.toLower();
    f.nome = nome;
    f.precoBase = precoBase;
    return f;
}

// Each test starts signed in, with one client stored for 2026. make() gives every cycle a
// hand-driven timer and a fixed clock.
class YearSaveCycleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cliente.id = u"1700000000000"_s;
        cliente.nome = u"Padaria Central"_s;
        cliente.anos = {2026};
        // Upserts the client's row under the signed-in user's id, using the client table's
        // conflict target.
        await(store->from(u"clientes"_s).upsert(cliente.toDb(store.userId()), clientesConflictTarget).execute());
    }

    /// The stored `data` of this client's row of @p table for 2026, or null.
    Json stored(const QString &table)
    {
        // Reads the data column of the (client, 2026) row of the table.
        return await(selectYearData(store.backend(), table, cliente.id, 2026));
    }

    void rawSql(const QString &sql)
    {
        // A separate connection to the backend's file, used to change the schema behind the
        // backend.
        SqliteDatabase db(store.databasePath());
        db.exec(sql);
    }

    /// Ends the session behind the back end's back and lets its token expire.
    void expireSession()
    {
        rawSql(u"DELETE FROM auth_sessions"_s);
        // Both steps are needed: without the session row the token cannot be renewed, and the
        // advance makes the token itself stale.
        store.advance(3601);
    }

    // Builds any cycle type for this client and 2026, swaps in a ManualSaveTimer and pins the
    // clock to localNow. Debounce timing and the status time are then fixed.
    template<typename Cycle, typename... Args>
    std::unique_ptr<Cycle> make(Args &&...args)
    {
        auto cycle = std::make_unique<Cycle>(store.backend(), cliente, 2026, std::forward<Args>(args)...);
        auto manual = std::make_unique<ManualSaveTimer>();
        // The cycle owns the timer. This raw pointer is valid only while that cycle lives and
        // always points at the latest cycle made.
        timer = manual.get();
        cycle->setTimer(std::move(manual));
        cycle->setClock([this] { return localNow; });
        return cycle;
    }

    SignedInLocalBackend store;
    Cliente cliente;
    ManualSaveTimer *timer = nullptr;
    // Gives the "07/03/2026 14:05" shown in the saved status text.
    QDateTime localNow = QDateTime(QDate(2026, 3, 7), QTime(14, 5));
};

TEST_F(YearSaveCycleTest, FiveEditsWithin700msMakeOneSave700msAfterTheLast)
{
    auto cycle = make<StaffSaveCycle>(AppLang::pt);
    int saves = 0;
    // Counts entries into Saving, which is one per write actually started.
    QObject::connect(cycle.get(), &YearSaveCycle::stateChanged, [&] {
        if (cycle->status() == StaffSaveCycle::Status::Saving)
            ++saves;
    });
    for (int i = 1; i <= 5; ++i) {
        cliente.pessoalPorAno[2026].append(funcionario(u"F%1"_s.arg(i), 1000.0 * i));
        cycle->scheduleSave();
        timer->advance(100ms);
    }
    EXPECT_EQ(saves, 0);
    timer->advance(599ms);
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(stored(YearTables::pessoal).is_null());
    timer->advance(1ms);
    EXPECT_EQ(saves, 1);
    timer->advance(5000ms);
    EXPECT_EQ(saves, 1);

    const Json data = stored(YearTables::pessoal);
    ASSERT_EQ(data.size(), 5u);
    EXPECT_EQ(data[4]["nome"], "F5");
    EXPECT_EQ(cycle->status(), StaffSaveCycle::Status::Saved);
    EXPECT_EQ(cycle->statusText(), u"Guardado às 07/03/2026 14:05");
}

TEST_F(YearSaveCycleTest, ClosingWithASavePendingSavesAtOnce)
{
    auto staff = make<StaffSaveCycle>(AppLang::en);
    cliente.pessoalPorAno[2026].append(funcionario(u"Rita"_s, 1200));
    staff->scheduleSave();
    timer->advance(200ms);
    // Closing writes the pending edit at once instead of waiting out the remaining 500 ms.
    staff->close();
    EXPECT_FALSE(staff->savePending());
    EXPECT_EQ(stored(YearTables::pessoal)[0]["nome"], "Rita");
    // Nothing changes on the closed page, and nothing more is scheduled.
    EXPECT_EQ(staff->status(), StaffSaveCycle::Status::None);
    // Once closed, scheduling is ignored.
    staff->scheduleSave();
    EXPECT_FALSE(staff->savePending());

    // Without a pending save, closing writes nothing.
    auto wallet = make<CarteiraSaveCycle>();
    wallet->close();
    EXPECT_TRUE(stored(YearTables::carteira).is_null());
}

TEST_F(YearSaveCycleTest, ACycleByIdFollowsTheListAndStopsWhenTheClientIsGone)
{
    QList<Cliente> clientes{cliente};
    // This form keeps the list and the id, and looks the client up on each use instead of holding
    // a pointer into the list.
    StaffSaveCycle staff(store.backend(), clientes, cliente.id, 2026, AppLang::pt);
    auto manual = std::make_unique<ManualSaveTimer>();
    ManualSaveTimer *t = manual.get();
    staff.setTimer(std::move(manual));
    // The list grows past its capacity: the entry moves in memory.
    for (int i = 0; i < 64; ++i) {
        Cliente other;
        other.id = u"other-%1"_s.arg(i);
        clientes.append(other);
    }
    // The edit goes through a fresh lookup, because the original element may have moved.
    findCliente(clientes, cliente.id)->pessoalPorAno[2026].append(funcionario(u"Rita"_s, 1200));
    staff.scheduleSave();
    // No clock is set here, so only the timer is manual.
    t->advance(700ms);
    EXPECT_EQ(stored(YearTables::pessoal)[0]["nome"], "Rita");

    // The client leaves the list: nothing is loaded or written any more.
    clientes.removeFirst();
    // Once the id is gone from the list, lookups yield null, save reports false and load does
    // nothing.
    EXPECT_EQ(staff.cliente(), nullptr);
    EXPECT_FALSE(await(staff.save()));
    await(staff.load());
    // The status stays at the last successful save.
    EXPECT_EQ(staff.status(), StaffSaveCycle::Status::Saved);
}

TEST_F(YearSaveCycleTest, AnExpiredSessionIsExplainedOnceUntilASaveSucceeds)
{
    auto cycle = make<StaffSaveCycle>(AppLang::pt);
    QSignalSpy notices(cycle.get(), &StaffSaveCycle::notice);
    cliente.pessoalPorAno[2026].append(funcionario(u"Rita"_s, 1200));
    expireSession();

    // A failure sets Error with a generic status text. syncError carries the humanised session
    // message, and the notice repeats it after the page name.
    EXPECT_FALSE(await(cycle->save()));
    EXPECT_EQ(cycle->status(), StaffSaveCycle::Status::Error);
    EXPECT_EQ(cycle->statusText(), u"Falha ao guardar. Verifica a ligação e permissões.");
    EXPECT_EQ(cycle->syncError(), u"Sessão expirada/ inválida. Faz logout e login e tenta novamente.");
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0][0].toString(),
              u"Pessoal não foi guardado. Sessão expirada/ inválida. Faz logout e login e tenta novamente.");
    EXPECT_EQ(notices[0][1].toInt(), 6000);
    // syncError follows the current language without another save.
    cycle->setLang(AppLang::en);
    EXPECT_EQ(cycle->syncError(), u"Session expired/invalid. Sign out and sign in again, then try again.");

    // A second failure in the same streak adds no notice.
    EXPECT_FALSE(await(cycle->save()));
    EXPECT_EQ(notices.size(), 1) << "one notice until a save succeeds";

    // After signing in again a success clears syncError and re-arms the notice.
    store.signInAgain();
    EXPECT_TRUE(await(cycle->save()));
    EXPECT_EQ(cycle->status(), StaffSaveCycle::Status::Saved);
    EXPECT_TRUE(cycle->syncError().isEmpty());

    expireSession();
    EXPECT_FALSE(await(cycle->save()));
    EXPECT_EQ(notices.size(), 2);
    // The next failure is reported again, now in English because the language was switched.
    EXPECT_EQ(notices[1][0].toString().left(21), u"Staff was not saved. ");
}

TEST_F(YearSaveCycleTest, StaffSaveWorksOnATableWithoutItsUniqueKey)
{
    // Same columns without the UNIQUE key, so the save cannot rely on a conflict target.
    rawSql(uR"sql(
DROP TABLE pessoal_por_ano;
CREATE TABLE pessoal_por_ano (id INTEGER PRIMARY KEY, owner_id TEXT NOT NULL, cliente_id TEXT NOT NULL,
  ano INTEGER NOT NULL, data JSONTEXT, updated_at TEXT);
)sql"_s);
    auto cycle = make<StaffSaveCycle>(AppLang::pt);
    cliente.pessoalPorAno[2026].append(funcionario(u"Rita"_s, 1200));
    EXPECT_TRUE(await(cycle->save()));
    cliente.pessoalPorAno[2026].append(funcionario(u"Rui"_s, 900));
    EXPECT_TRUE(await(cycle->save()));
    EXPECT_EQ(cycle->status(), StaffSaveCycle::Status::Saved);
    // After two saves there is a single row holding the latest two-entry list.
    EXPECT_EQ(stored(YearTables::pessoal).size(), 2u) << "one row, the latest list";
}

TEST_F(YearSaveCycleTest, StaffLoadReplacesTheYearOrKeepsIt)
{
    auto cycle = make<StaffSaveCycle>(AppLang::pt);
    // No stored row: status stays None and no 2026 entry is created.
    await(cycle->load());
    EXPECT_EQ(cycle->status(), StaffSaveCycle::Status::None);
    EXPECT_FALSE(cliente.pessoalPorAno.contains(2026));

    // The bare 7 is not a staff object and is skipped, leaving Ana and Rui in order.
    const Json data = Json::array({funcionario(u"Ana"_s, 1000).toJson(), 7, funcionario(u"Rui"_s, 900).toJson()});
    await(upsertYearRow(store.backend(), YearTables::pessoal, cliente.id, 2026, data));
    QSignalSpy loaded(cycle.get(), &YearSaveCycle::loaded);
    await(cycle->load());
    ASSERT_EQ(cliente.pessoalPorAno[2026].size(), 2);
    EXPECT_EQ(cliente.pessoalPorAno[2026][1].nome, u"Rui");
    EXPECT_EQ(loaded.size(), 1);

    // A data that is not an array leaves memory as it is.
    await(upsertYearRow(store.backend(), YearTables::pessoal, cliente.id, 2026, Json{{"x", 1}}));
    await(cycle->load());
    EXPECT_EQ(cliente.pessoalPorAno[2026].size(), 2);

    // A failed load sets the failure state, without a notice.
    rawSql(u"DROP TABLE pessoal_por_ano"_s);
    auto reopened = make<StaffSaveCycle>(AppLang::en);
    QSignalSpy notices(reopened.get(), &StaffSaveCycle::notice);
    await(reopened->load());
    EXPECT_EQ(reopened->status(), StaffSaveCycle::Status::Error);
    EXPECT_EQ(reopened->syncError(),
              u"The table \"pessoal_por_ano\" does not exist in Supabase (or you lack permissions).");
    EXPECT_EQ(notices.size(), 0);
}

// Rules are tried in order: session (JWT or 401, in any case), then a missing pessoal_por_ano
// table, then unique-constraint or ON CONFLICT errors. Anything else is returned unchanged, such
// as a missing clientes table. "jwt: relation pessoal_por_ano" shows the session rule winning.
TEST(HumanizeStaffError, FirstMatchingRuleWins)
{
    struct Case {
        QString error;
        QString expected;
    };
    const QString session = u"Session expired/invalid. Sign out and sign in again, then try again."_s;
    const QString missing = u"The table \"pessoal_por_ano\" does not exist in Supabase (or you lack permissions)."_s;
    const QString unique = u"Table \"pessoal_por_ano\" needs a UNIQUE constraint on (owner_id, cliente_id, ano) for upsert to work."_s;
    const QList<Case> cases = {
        {u"JWT expired"_s, session},
        {u"401 Unauthorized"_s, session},
        {u"relation \"public.pessoal_por_ano\" does not exist"_s, missing},
        {u"relation \"public.clientes\" does not exist"_s, u"relation \"public.clientes\" does not exist"_s},
        {u"there is no unique or exclusion constraint matching the ON CONFLICT specification"_s, unique},
        {u"duplicate key value violates unique constraint \"x\""_s, unique},
        {u"jwt: relation pessoal_por_ano"_s, session},
        {u"Network unreachable"_s, u"Network unreachable"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(humanizeStaffError(c.error, AppLang::en), c.expected) << c.error.toStdString();
}

TEST_F(YearSaveCycleTest, AssumptionLinesLoadIntoTheirMonths)
{
    // Builds one line as JSON. "mes" is left out when null.
    const auto line = [](const Json &mes, const char *id, const char *criadoEm) {
        Json j = {{"id", id}, {"tipo", "receita"}, {"descricao", id}, {"valor", 100.0},
                  {"criadoEm", criadoEm}};
        if (!mes.is_null())
            j["mes"] = mes;
        return j;
    };
    // "3" and 3.0 both land in month 3, sorted by criadoEm so "real" (the 1st) comes before
    // "texto" (the 2nd). A missing month goes to month 1. Month 13, the automatic wallet line and
    // the bare 7 are dropped.
    const Json data = Json::array({
        line("3", "texto", "2026-03-02T10:00:00.000"),
        line(3.0, "real", "2026-03-01T10:00:00.000"),
        line(13, "treze", "2026-03-01T10:00:00.000"),
        line(nullptr, "sem-mes", "2026-01-01T10:00:00.000"),
        line(4, "_AUTO_CARTEIRA_VALOR", "2026-04-01T10:00:00.000"),
        7,
    });
    await(upsertYearRow(store.backend(), YearTables::pressupostos, cliente.id, 2026, data));
    auto cycle = make<PressupostosSaveCycle>();
    await(cycle->load());
    ASSERT_TRUE(cycle->cloudEnabled());
    const PressupostosMeses *meses = cliente.pressupostosPorAnoMes.value(2026);
    ASSERT_TRUE(meses);
    ASSERT_TRUE(meses->value(3));
    ASSERT_EQ(meses->value(3)->size(), 2);
    EXPECT_EQ(meses->value(3)->at(0).id, u"real") << "sorted by creation time";
    EXPECT_EQ(meses->value(3)->at(1).id, u"texto");
    ASSERT_TRUE(meses->value(1));
    EXPECT_EQ(meses->value(1)->at(0).id, u"sem-mes");
    EXPECT_FALSE(meses->contains(4));
    EXPECT_FALSE(meses->contains(13));

    // Saving writes every line with its month and never the automatic wallet line.
    cliente.pressupostosPorAnoMes[2026][4].append(makeAutoCarteiraItem(5000, localNow));
    cycle->scheduleSave();
    timer->advance(700ms);
    const Json saved = stored(YearTables::pressupostos);
    ASSERT_EQ(saved.size(), 3u);
    for (const Json &item : saved)
        EXPECT_NE(item["id"], "_AUTO_CARTEIRA_VALOR");
}

TEST_F(YearSaveCycleTest, AFailureSwitchesTheCloudCycleOffSilently)
{
    // The load fails, which switches cloud saving off. Later scheduling then leaves nothing
    // pending.
    rawSql(u"DROP TABLE carteira_digital_por_ano"_s);
    auto wallet = make<CarteiraSaveCycle>();
    await(wallet->load());
    EXPECT_FALSE(wallet->cloudEnabled());
    wallet->scheduleSave();
    EXPECT_FALSE(wallet->savePending());

    // A save failure does the same on a page that loaded fine.
    auto lines = make<PressupostosSaveCycle>();
    await(lines->load());
    ASSERT_TRUE(lines->cloudEnabled());
    // Dropping the table after a good load makes the next save fail and switches cloud saving off
    // the same way.
    rawSql(u"DROP TABLE pressupostos_por_ano"_s);
    await(lines->save());
    EXPECT_FALSE(lines->cloudEnabled());
}

TEST_F(YearSaveCycleTest, WalletRoundTrip)
{
    auto first = make<CarteiraSaveCycle>();
    CarteiraDigitalAno &carteira = cliente.carteiraPorAno[2026];
    carteira.valorAtualEur = 1234.5;
    carteira.valorAtualAt = localNow;
    await(first->save());
    ASSERT_TRUE(stored(YearTables::carteira).is_object());

    // A copy with the wallet cleared, so the second cycle loads into a different client than the
    // one that saved.
    Cliente other = cliente;
    other.carteiraPorAno.clear();
    CarteiraSaveCycle second(store.backend(), other, 2026);
    QSignalSpy loaded(&second, &YearSaveCycle::loaded);
    await(second.load());
    ASSERT_TRUE(other.carteiraPorAno.value(2026));
    EXPECT_EQ(other.carteiraPorAno.value(2026)->valorAtualEur, 1234.5);
    EXPECT_EQ(loaded.size(), 1);
}

// QtMessageHandler is a plain function pointer with no user data, so captured messages go through
// this global.
QStringList *g_messages = nullptr;
void collectMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    if (g_messages)
        g_messages->append(text);
}

TEST_F(YearSaveCycleTest, LogoutFlushWritesEveryYearAndDeletesEmptyOnes)
{
    // 2025 already has a stored row, but its in-memory list is empty, so the flush deletes that
    // row. No summary means every year was written.
    await(upsertYearRow(store.backend(), YearTables::pessoal, cliente.id, 2025, Json::array({1})));
    cliente.pessoalPorAno[2025] = {};
    cliente.pessoalPorAno[2026] = {funcionario(u"Rita"_s, 1200)};

    EXPECT_FALSE(await(flushAllStaff(store.backend(), {&cliente})));
    EXPECT_TRUE(await(selectYearData(store.backend(), YearTables::pessoal, cliente.id, 2025)).is_null());
    EXPECT_EQ(stored(YearTables::pessoal)[0]["nome"], "Rita");

    // Failures are counted, the first one is reported, and each is written to the console.
    rawSql(u"DROP TABLE pessoal_por_ano"_s);
    QStringList messages;
    g_messages = &messages;
    // The handler is installed only around the flush and restored right after, so other tests'
    // output is not captured.
    const QtMessageHandler previous = qInstallMessageHandler(collectMessage);
    const std::optional<QString> summary = await(flushAllStaff(store.backend(), {&cliente}));
    qInstallMessageHandler(previous);
    g_messages = nullptr;
    ASSERT_TRUE(summary);
    EXPECT_EQ(*summary, u"Falhou a gravação do Pessoal (2). Detalhe: relation \"public.pessoal_por_ano\" does not exist");
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0],
              u"flush pessoal failed (cliente=1700000000000, ano=2025): relation \"public.pessoal_por_ano\" does not exist");

    // Signed out: nothing is attempted.
    await(store->signOut());
    EXPECT_FALSE(await(flushAllStaff(store.backend(), {&cliente})));
}

} // namespace
} // namespace lumedra::test
