// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The behaviour every back end must show, run against each realisation in the list below.
#include "backend_contract.h"

#include "storage/client_rows.h"
#include "storage/year_rows.h"

#include "support/await_task.h"
#include "support/backend_failure.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace lumedra::test {
namespace {

/// Every realisation the contract runs against; a new one is one more line here.
std::vector<ContractTarget> contractTargets()
{
    // Each target is a factory, not a store: makeStore runs once per test in SetUp, so the three
    // back ends share this one list of tests, each test on a fresh store.
    return {
        localContractTarget(),
        hostedContractTarget(),
        deferredContractTarget(),
    };
}


// Builds a clientes row with nif null and anos [2025, 2026]; the tests read these back to check
// that a null and an array survive storage unchanged. The owner is a parameter, so a test can
// write a row in another account's name and expect a refusal.
Json clientRow(const QString &id, const QString &owner, const QString &nome)
{
    return Json{{"id", toStd(id)}, {"owner_id", toStd(owner)}, {"nome", toStd(nome)},
                {"nif", nullptr}, {"tipo_cliente", "consultoria"}, {"idioma_preferido", "pt"},
                {"anos", Json::array({2025, 2026})}};
}

// Builds a row of any per-year table, keyed by owner, client and year. updated_at is a fixed
// string so that a test can check that the value sent is the value stored.
Json yearRow(const QString &owner, const QString &cliente, int ano, Json data)
{
    return Json{{"owner_id", toStd(owner)}, {"cliente_id", toStd(cliente)}, {"ano", ano},
                {"data", std::move(data)}, {"updated_at", "2026-03-07T14:05:09.123"}};
}

// Every test starts from a new store holding two confirmed accounts, ana and rui. Clients are made
// inside each test, so a single test can hold several independent sessions.
class BackendContract : public ::testing::TestWithParam<ContractTarget>
{
protected:
    void SetUp() override
    {
        // The store is made before the users because the users live in it. A new store per test
        // means no rows carry over from one test to the next.
        store = GetParam().makeStore();
        store->createConfirmedUser(u"ana@example.pt"_s, u"segredo-ana"_s);
        store->createConfirmedUser(u"rui@example.pt"_s, u"segredo-rui"_s);
    }

    // Each call makes a new client, so two calls give two separate sessions of one user. await
    // throws on a failed sign-in, so that failure ends the test.
    std::unique_ptr<Backend> signedIn(const QString &email, const QString &password)
    {
        auto client = store->newClient();
        await(client->signInWithPassword(email, password));
        return client;
    }
    std::unique_ptr<Backend> ana() { return signedIn(u"ana@example.pt"_s, u"segredo-ana"_s); }
    std::unique_ptr<Backend> rui() { return signedIn(u"rui@example.pt"_s, u"segredo-rui"_s); }

    // Filters on the whole owner, client and year triple, with the owner taken from the client's
    // own session. It then reads with maybeSingle, which gives null for no row, the row for one,
    // and throws when there are several.
    static Json staffOf(Backend &b, const QString &cliente, int ano)
    {
        return await(b.from(u"pessoal_por_ano"_s)
                         .select(u"data"_s)
                         .eq(u"owner_id"_s, toStd(b.currentUserId()))
                         .eq(u"cliente_id"_s, toStd(cliente))
                         .eq(u"ano"_s, ano)
                         .maybeSingle());
    }

    // Owned by the fixture, so it outlives the clients that each test holds as local variables.
    std::unique_ptr<ContractStore> store;
};

// Covers the whole session cycle, and checks that the events come in order on one signal spy.
TEST_P(BackendContract, SignInSignOutAndPasswordChange)
{
    auto client = store->newClient();
    QSignalSpy events(client.get(), &Backend::authStateChanged);
    EXPECT_FALSE(client->currentSession());

    // A wrong password and an unknown address must give the same code and text (checked at 422),
    // so the answer does not show whether an address exists.
    const BackendError wrong = failureOf(client->signInWithPassword(u"ana@example.pt"_s, u"errada"_s));
    EXPECT_EQ(wrong.httpStatus(), 400);
    EXPECT_EQ(wrong.code(), u"invalid_credentials");
    const BackendError unknown = failureOf(client->signInWithPassword(u"ninguem@example.pt"_s, u"x"_s));
    EXPECT_EQ(unknown.code(), u"invalid_credentials");
    EXPECT_EQ(unknown.text(), wrong.text());

    // The address is typed in mixed case, but the session reports it in lower case, so sign-in
    // matches addresses without regard to case.
    const AuthSession session = await(client->signInWithPassword(u"Ana@Example.pt"_s, u"segredo-ana"_s));
    EXPECT_FALSE(session.user.id.isEmpty());
    EXPECT_EQ(session.user.email, u"ana@example.pt");
    EXPECT_FALSE(session.accessToken.isEmpty());
    EXPECT_FALSE(session.refreshToken.isEmpty());
    EXPECT_GT(session.expiresAt, QDateTime::currentSecsSinceEpoch());
    EXPECT_EQ(client->currentUserId(), session.user.id);
    // Exactly one event: the two failed sign-ins above must emit nothing.
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0][0].value<Backend::AuthEvent>(), Backend::AuthEvent::SignedIn);

    EXPECT_EQ(await(client->getUser()).id, session.user.id);

    // A too-short password is refused with weak_password, and the old password stays in force
    // until the change on the next line succeeds.
    EXPECT_EQ(failureOf(client->updatePassword(u"123"_s)).code(), u"weak_password");
    await(client->updatePassword(u"nova-palavra"_s));
    EXPECT_EQ(events.last()[0].value<Backend::AuthEvent>(), Backend::AuthEvent::UserUpdated);

    await(client->signOut());
    EXPECT_FALSE(client->currentSession());
    EXPECT_EQ(events.last()[0].value<Backend::AuthEvent>(), Backend::AuthEvent::SignedOut);

    // After the change the old password fails and the new one works, so the change took effect for
    // later sign-ins and not only for the open session.
    EXPECT_EQ(failureOf(client->signInWithPassword(u"ana@example.pt"_s, u"segredo-ana"_s)).code(),
              u"invalid_credentials");
    await(client->signInWithPassword(u"ana@example.pt"_s, u"nova-palavra"_s));
}

// The metadata given at sign-up comes back on the new user, and a password of five characters is
// refused.
TEST_P(BackendContract, SignUpKeepsMetadataAndRefusesDuplicates)
{
    auto client = store->newClient();
    const Json metadata = {{"full_name", "Marta Sousa"}, {"employees_count", 4}, {"app", "lumedra"}};
    const SignUpResult created = await(client->signUp(u"marta@example.pt"_s, u"segredo-marta"_s,
                                                      metadata, u"https://example.pt/ok.html"_s));
    EXPECT_FALSE(created.user.id.isEmpty());
    EXPECT_EQ(jsonToText(jsonMember(created.user.userMetadata, "full_name")), u"Marta Sousa");

    EXPECT_EQ(failureOf(client->signUp(u"nova@example.pt"_s, u"12345"_s, Json::object(), {})).code(),
              u"weak_password");
    // A taken address is refused, or (where the service hides which addresses exist) answered
    // with a stand-in user; either way the account stays as it was.
    try {
        // Both outcomes pass; the sign-in check at 469 then decides whether ana's password was
        // left as it was.
        const SignUpResult again = await(client->signUp(u"ana@example.pt"_s, u"outra-senha"_s,
                                                        Json::object(), {}));
        EXPECT_FALSE(again.session);
    } catch (const BackendError &error) {
        EXPECT_EQ(error.httpStatus(), 422);
    }
    EXPECT_EQ(failureOf(client->signInWithPassword(u"ana@example.pt"_s, u"outra-senha"_s)).code(),
              u"invalid_credentials");
}

// A refresh token from one client restores the same user in a second, brand-new client. It emits
// one event and gives a different refresh token. A made-up token is refused with 400.
TEST_P(BackendContract, RefreshTokenMakesASessionForTheSameUser)
{
    auto first = ana();
    const AuthSession original = *first->currentSession();
    auto second = store->newClient();
    QSignalSpy events(second.get(), &Backend::authStateChanged);
    const AuthSession restored = await(second->setSession(original.refreshToken));
    EXPECT_EQ(restored.user.id, original.user.id);
    EXPECT_NE(restored.refreshToken, original.refreshToken);
    EXPECT_EQ(events.size(), 1);
    EXPECT_EQ(failureOf(second->setSession(u"not-a-refresh-token"_s)).httpStatus(), 400);
}

TEST_P(BackendContract, WithoutASessionTablesShowAndTakeNothing)
{
    {
        // The inner block lets ana's client go out of scope before the signed-out client is made,
        // so the anonymous calls below run with no live session in the test.
        auto a = ana();
        await(a->from(u"clientes"_s).upsert(clientRow(u"900"_s, a->currentUserId(), u"Sapataria"_s), clientesConflictTarget).execute());
    }
    auto client = store->newClient();
    try {
        // Without a session, a read passes if it returns nothing or is refused with 401. The
        // insert after it must fail with some status from 400 up.
        EXPECT_TRUE(await(client->from(u"clientes"_s).select().execute()).empty());
    } catch (const BackendError &error) {
        EXPECT_EQ(error.httpStatus(), 401);
    }
    EXPECT_GE(failureOf(client->from(u"clientes"_s).insert(clientRow(u"901"_s, u"x"_s, u"Intruso"_s)).execute()).httpStatus(),
              400);
}

TEST_P(BackendContract, ClientUpsertOnIdUpdatesInPlaceAndListsInCreationOrder)
{
    auto a = ana();
    const QString uid = a->currentUserId();
    // Three upserts but only two ids: the third one, on 1001, replaces the name in place. So two
    // rows remain, and 1001 still sorts first by created_at.
    await(a->from(u"clientes"_s).upsert(clientRow(u"1001"_s, uid, u"Padaria"_s), clientesConflictTarget).execute());
    await(a->from(u"clientes"_s).upsert(clientRow(u"1002"_s, uid, u"Oficina"_s), clientesConflictTarget).execute());
    await(a->from(u"clientes"_s).upsert(clientRow(u"1001"_s, uid, u"Padaria Nova"_s), clientesConflictTarget).execute());

    const Json rows = await(a->from(u"clientes"_s)
                                .select()
                                .eq(u"owner_id"_s, toStd(uid))
                                .order(u"created_at"_s)
                                .execute());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["id"], "1001");
    EXPECT_EQ(rows[0]["nome"], "Padaria Nova");
    EXPECT_EQ(rows[0]["anos"], Json::array({2025, 2026}));
    EXPECT_TRUE(rows[0]["nif"].is_null());
    // created_at is not in clientRow, so the store itself must fill it in.
    EXPECT_TRUE(rows[0]["created_at"].is_string());
    EXPECT_EQ(rows[1]["nome"], "Oficina");

    // With two named columns and limit 1, the answer holds one row with exactly two keys.
    const Json limited = await(a->from(u"clientes"_s).select(u"id, nome"_s).order(u"created_at"_s).limit(1).execute());
    ASSERT_EQ(limited.size(), 1u);
    EXPECT_EQ(limited[0].size(), 2u);
}

TEST_P(BackendContract, YearRowsUpsertOnTheTripleAndGoWithTheirClient)
{
    auto a = ana();
    const QString uid = a->currentUserId();
    await(a->from(u"clientes"_s).upsert(clientRow(u"2001"_s, uid, u"Loja"_s), clientesConflictTarget).execute());
    // The same steps run on each of the three per-year tables. Two upserts on year 2026 collapse
    // into one row and a third adds 2025, giving 2 rows; ordered by ano, the 2026 row is at index
    // 1 with data [1, 2].
    for (const char *table : {"pessoal_por_ano", "pressupostos_por_ano", "carteira_digital_por_ano"}) {
        SCOPED_TRACE(table);
        const QString name = QString::fromLatin1(table);
        await(a->from(name).upsert(yearRow(uid, u"2001"_s, 2026, Json::array({1})), u"owner_id,cliente_id,ano"_s).execute());
        await(a->from(name).upsert(yearRow(uid, u"2001"_s, 2026, Json::array({1, 2})), u"owner_id,cliente_id,ano"_s).execute());
        await(a->from(name).upsert(yearRow(uid, u"2001"_s, 2025, Json::array()), u"owner_id,cliente_id,ano"_s).execute());
        const Json rows = await(a->from(name).select(u"ano, data"_s).eq(u"cliente_id"_s, "2001").order(u"ano"_s).execute());
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[1]["data"], Json::array({1, 2}));
        EXPECT_EQ(rows[1]["ano"], 2026);
        // Handed over one at a time, the same rows in the same order.
        Json handed = Json::array();
        // forEach must hand over the same rows, in the same order, as execute returned for the
        // same query.
        await(a->from(name).select(u"ano, data"_s).eq(u"cliente_id"_s, "2001").order(u"ano"_s).forEach([&handed](Json &&row) {
            handed.push_back(std::move(row));
        }));
        EXPECT_EQ(handed, rows);
    }
    // forEach after remove is refused with 400 and the callback is never called. The count at 554
    // then shows that no rows were deleted either.
    const BackendError notRead = failureOf(a->from(u"pessoal_por_ano"_s).remove().eq(u"ano"_s, 2026).forEach([](Json &&) {
        ADD_FAILURE() << "a delete handed over a row";
    }));
    EXPECT_EQ(notRead.httpStatus(), 400);
    EXPECT_EQ(await(a->from(u"pessoal_por_ano"_s).select().eq(u"cliente_id"_s, "2001").execute()).size(), 2u)
        << "the refused delete removed rows";
    // No conflict target: the primary key decides.
    const Json eni = {{"faturacao_anual", 400000.0}};
    // Here no conflict target is given, so the table's primary key alone makes the second write
    // replace the first. The data becomes 1.5, and the updated_at that was sent is kept as
    // written.
    await(a->from(u"eni_lda_por_ano"_s).upsert(yearRow(uid, u"2001"_s, 2026, eni)).execute());
    await(a->from(u"eni_lda_por_ano"_s).upsert(yearRow(uid, u"2001"_s, 2026, {{"faturacao_anual", 1.5}})).execute());
    const Json eniRow = await(a->from(u"eni_lda_por_ano"_s)
                                  .select(u"data, updated_at"_s)
                                  .eq(u"owner_id"_s, toStd(uid))
                                  .eq(u"cliente_id"_s, "2001")
                                  .eq(u"ano"_s, 2026)
                                  .limit(1)
                                  .execute());
    ASSERT_EQ(eniRow.size(), 1u);
    EXPECT_EQ(eniRow[0]["data"]["faturacao_anual"], 1.5);
    EXPECT_EQ(eniRow[0]["updated_at"], "2026-03-07T14:05:09.123");

    // An attachment row is added so that the delete of the client below has one more dependent
    // table to clear.
    await(a->from(u"cliente_anexos"_s)
              .insert(Json{{"owner_id", toStd(uid)}, {"cliente_id", "2001"}, {"ano", 2026},
                           {"title", "Relatório"}, {"mime", "application/pdf"},
                           {"bytes_base64", "JVBERi0="}, {"size", 5}, {"source", "eni_lda"},
                           {"created_at", "2026-03-07T14:05:09.123"}})
              .execute());

    // Deleting the client must empty all five dependent tables for ana; the unfiltered selects
    // that follow see only her rows, which belong to client 2001 alone.
    await(a->from(u"clientes"_s).remove().eq(u"id"_s, "2001").eq(u"owner_id"_s, toStd(uid)).execute());
    for (const char *table : {"pessoal_por_ano", "pressupostos_por_ano", "carteira_digital_por_ano",
                              "eni_lda_por_ano", "cliente_anexos"}) {
        SCOPED_TRACE(table);
        EXPECT_TRUE(await(a->from(QString::fromLatin1(table)).select().execute()).empty());
    }
}

TEST_P(BackendContract, UpdateAndInsertOnProfilesAndRequests)
{
    auto a = ana();
    const QString uid = a->currentUserId();
    // An update chained with select returns the changed row, limited to the selected columns.
    const Json updated = await(a->from(u"profiles"_s)
                                   .update(Json{{"last_login_at", "2026-03-07T14:05:09.123Z"}})
                                   .eq(u"id"_s, toStd(uid))
                                   .select(u"id, last_login_at"_s)
                                   .execute());
    ASSERT_EQ(updated.size(), 1u);
    EXPECT_EQ(updated[0]["last_login_at"], "2026-03-07T14:05:09.123Z");

    // Requests are written by users and read only by the operator.
    await(a->from(u"lumedra_requests"_s)
              .insert(Json{{"email", "ana@example.pt"}, {"user_id", toStd(uid)},
                           {"type", "account_delete"}, {"reason", nullptr}})
              .execute());
    // A request written for another user_id is refused. The read below passes if it is empty or
    // refused, since users may not read requests.
    EXPECT_GE(failureOf(a->from(u"lumedra_requests"_s)
                            .insert(Json{{"email", "ana@example.pt"}, {"user_id", "someone-else"},
                                         {"type", "account_delete"}, {"reason", nullptr}})
                            .execute())
                  .httpStatus(),
              400);
    try {
        EXPECT_TRUE(await(a->from(u"lumedra_requests"_s).select().execute()).empty());
    } catch (const BackendError &) {
        // Refused outright is as good as seeing nothing.
    }
    // Profiles: only last_login_at may change.
    EXPECT_GE(failureOf(a->from(u"profiles"_s).update(Json{{"id", "x"}}).eq(u"id"_s, toStd(uid)).execute()).httpStatus(),
              400);

    // Unfiltered writes are refused instead of touching every row.
    EXPECT_EQ(failureOf(a->from(u"profiles"_s).update(Json{{"last_login_at", nullptr}}).execute()).code(),
              u"21000");
}

TEST_P(BackendContract, SingleRowReadsGiveNullOneRowOrAnError)
{
    // Dropping the unique key allows two rows for one client and year, which is the only way to
    // reach the case of several rows.
    store->dropStaffUniqueConstraint();
    auto a = ana();
    const QString uid = a->currentUserId();
    await(a->from(u"clientes"_s).upsert(clientRow(u"3001"_s, uid, u"Café"_s), clientesConflictTarget).execute());
    EXPECT_TRUE(staffOf(*a, u"3001"_s, 2026).is_null());

    await(a->from(u"pessoal_por_ano"_s).insert(yearRow(uid, u"3001"_s, 2026, Json::array({1}))).execute());
    EXPECT_EQ(staffOf(*a, u"3001"_s, 2026)["data"], Json::array({1}));

    await(a->from(u"pessoal_por_ano"_s).insert(yearRow(uid, u"3001"_s, 2026, Json::array({2}))).execute());
    // With two matching rows, maybeSingle fails with 406 and PGRST116, rather than picking one of
    // the rows.
    const BackendError two = failureOf(a->from(u"pessoal_por_ano"_s).select(u"data"_s).eq(u"ano"_s, 2026).maybeSingle());
    EXPECT_EQ(two.httpStatus(), 406);
    EXPECT_EQ(two.code(), u"PGRST116");
}

TEST_P(BackendContract, StaffSaveFallsBackWhenTheTableLacksItsUniqueKey)
{
    store->dropStaffUniqueConstraint();
    auto a = ana();
    const QString uid = a->currentUserId();
    await(a->from(u"clientes"_s).upsert(clientRow(u"4001"_s, uid, u"Talho"_s), clientesConflictTarget).execute());

    const BackendError plain = failureOf(a->from(u"pessoal_por_ano"_s)
                                             .upsert(yearRow(uid, u"4001"_s, 2026, Json::array()),
                                                     u"owner_id,cliente_id,ano"_s)
                                             .execute());
    EXPECT_TRUE(plain.text().toLower().contains(u"on conflict"_s)) << plain.what();

    // Two saves for the same client and year leave one row holding the later data: one row, with
    // nome B.
    for (const Json &data : {Json::array({Json{{"nome", "A"}}}), Json::array({Json{{"nome", "B"}}})})
        await(upsertStaffRow(*a, u"4001"_s, 2026, data));
    const Json rows = await(a->from(u"pessoal_por_ano"_s).select(u"data"_s).eq(u"cliente_id"_s, "4001").execute());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["data"][0]["nome"], "B");
}

TEST_P(BackendContract, IncrementalClientSelectionFallsBackToCreatedAt)
{
    {
        auto a = ana();
        await(a->from(u"clientes"_s).upsert(clientRow(u"5001"_s, a->currentUserId(), u"Antigo"_s), clientesConflictTarget).execute());
    }
    // The client was made moments ago, so a since of one minute back includes it, and a since one
    // hour ahead excludes it.
    const QDateTime since = QDateTime::currentDateTimeUtc().addSecs(-60);
    const QDateTime future = QDateTime::currentDateTimeUtc().addSecs(3600);

    auto a = ana();
    EXPECT_EQ(await(selectClientRows(*a, since)).size(), 1u);
    EXPECT_TRUE(await(selectClientRows(*a, future)).empty());
    EXPECT_EQ(await(selectClientRows(*a)).size(), 1u);

    // After updated_at is dropped, a direct filter on that column fails with 400. selectClientRows
    // still returns the recent row and still excludes it for the future time, so it keeps
    // filtering by time without that column.
    store->dropClientUpdatedAt();
    auto again = ana();
    EXPECT_EQ(failureOf(again->from(u"clientes"_s).select().gte(u"updated_at"_s, "2020-01-01T00:00:00Z").execute()).httpStatus(),
              400);
    const Json rows = await(selectClientRows(*again, since));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["nome"], "Antigo");
    EXPECT_TRUE(await(selectClientRows(*again, future)).empty());
}

// Runs every kind of read and write that rui could aim at ana's rows, then checks from ana's
// session that her rows are unchanged.
TEST_P(BackendContract, UsersNeverSeeOrChangeEachOthersRows)
{
    auto a = ana();
    auto r = rui();
    const QString anaId = a->currentUserId();
    const QString ruiId = r->currentUserId();
    ASSERT_NE(anaId, ruiId);
    await(a->from(u"clientes"_s).upsert(clientRow(u"6001"_s, anaId, u"Da Ana"_s), clientesConflictTarget).execute());
    await(a->from(u"pessoal_por_ano"_s).upsert(yearRow(anaId, u"6001"_s, 2026, Json::array({1})), u"owner_id,cliente_id,ano"_s).execute());

    // Reading: Rui sees nothing of Ana's, even when he asks for her owner_id.
    EXPECT_TRUE(await(r->from(u"clientes"_s).select().execute()).empty());
    // Asking for ana's owner_id by name still shows rui nothing.
    EXPECT_TRUE(await(r->from(u"clientes"_s).select().eq(u"owner_id"_s, toStd(anaId)).execute()).empty());
    EXPECT_TRUE(await(r->from(u"pessoal_por_ano"_s).select().eq(u"cliente_id"_s, "6001").execute()).empty());

    // Changing: his update and delete of her rows touch nothing; writing rows in her name or
    // upserting over her client is refused.
    await(r->from(u"clientes"_s).update(Json{{"nome", "Roubado"}}).eq(u"id"_s, "6001").execute());
    await(r->from(u"clientes"_s).remove().eq(u"id"_s, "6001").execute());
    await(r->from(u"pessoal_por_ano"_s).remove().eq(u"owner_id"_s, toStd(anaId)).execute());
    EXPECT_GE(failureOf(r->from(u"clientes"_s).insert(clientRow(u"6002"_s, anaId, u"Falso"_s)).execute()).httpStatus(), 400);
    // A client id of his own may be the same as hers: each account's ids are its own.
    await(r->from(u"clientes"_s).upsert(clientRow(u"6001"_s, ruiId, u"Meu"_s), clientesConflictTarget).execute());
    await(r->from(u"clientes"_s).upsert(clientRow(u"6003"_s, ruiId, u"Do Rui"_s), clientesConflictTarget).execute());
    // Moving a row into ana's account by changing owner_id is refused.
    EXPECT_GE(failureOf(r->from(u"clientes"_s).update(Json{{"owner_id", toStd(anaId)}}).eq(u"id"_s, "6003").execute()).httpStatus(), 400);
    try {
        // Changing ana's profile either returns no rows or is refused; either way, the profile
        // checks below decide the result.
        EXPECT_TRUE(await(r->from(u"profiles"_s).update(Json{{"last_login_at", "x"}}).eq(u"id"_s, toStd(anaId)).select().execute()).empty());
    } catch (const BackendError &) {
        // Refused outright is as good as touching nothing; the check below decides.
    }

    const Json mine = await(a->from(u"clientes"_s).select().execute());
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0]["nome"], "Da Ana");
    EXPECT_EQ(mine[0]["owner_id"], toStd(anaId));
    EXPECT_EQ(staffOf(*a, u"6001"_s, 2026)["data"], Json::array({1}));
    QStringList his;
    // No order is asked for, so the list is sorted before it is compared.
    for (const Json &row : await(r->from(u"clientes"_s).select(u"id, nome"_s).execute()))
        his << jsonToText(row["id"]) + u' ' + jsonToText(row["nome"]);
    his.sort();
    EXPECT_EQ(his, (QStringList{u"6001 Meu"_s, u"6003 Do Rui"_s}));
    // Even the profiles table shows ana only her own row.
    const Json profiles = await(a->from(u"profiles"_s).select(u"id"_s).execute());
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0]["id"], toStd(anaId));
}

// Values, table names, column lists, order terms and column keys that come from input are treated
// as names or data, never as query text.
TEST_P(BackendContract, NamesFromInputNeverReachTheQuery)
{
    auto a = ana();
    await(a->from(u"clientes"_s).upsert(clientRow(u"7001"_s, a->currentUserId(), u"O'Neil"_s), clientesConflictTarget).execute());
    // A quote inside a value is matched literally, and a value built to change the query's
    // condition matches no rows.
    EXPECT_EQ(await(a->from(u"clientes"_s).select().eq(u"nome"_s, "O'Neil").execute()).size(), 1u);
    EXPECT_TRUE(await(a->from(u"clientes"_s).select().eq(u"nome"_s, "x' OR '1'='1").execute()).empty());

    // A table name that carries a second statement is reported as a missing table (404). A table
    // that the store does not expose also gives 404.
    const BackendError table = failureOf(a->from(u"clientes; DROP TABLE clientes"_s).select().execute());
    EXPECT_EQ(table.httpStatus(), 404);
    EXPECT_TRUE(table.text().contains(u"does not exist"_s) || table.code() == u"PGRST205");
    EXPECT_EQ(failureOf(a->from(u"auth_users"_s).select().execute()).httpStatus(), 404);
    // A sub-query in the column list, a direction written inside an order column, and a quoted
    // column key in an insert are each refused with 400.
    EXPECT_EQ(failureOf(a->from(u"clientes"_s).select(u"nome, (select 1)"_s).execute()).httpStatus(), 400);
    EXPECT_EQ(failureOf(a->from(u"clientes"_s).select().order(u"nome desc"_s).execute()).httpStatus(), 400);
    EXPECT_EQ(failureOf(a->from(u"clientes"_s).insert(Json{{"id", "7002"}, {"hack\" TEXT", 1}}).execute()).httpStatus(), 400);
    // Still exactly one client, so none of the refused calls dropped or added anything.
    EXPECT_EQ(await(a->from(u"clientes"_s).select().execute()).size(), 1u);
}

// Each test is run once per target, and its name is taken from the target's name; gtest accepts
// only letters, digits and underscores in such names.
INSTANTIATE_TEST_SUITE_P(Backends, BackendContract, ::testing::ValuesIn(contractTargets()),
                         [](const ::testing::TestParamInfo<ContractTarget> &info) { return info.param.name; });

} // namespace
} // namespace lumedra::test
