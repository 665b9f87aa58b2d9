// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// Row-level security of the project's migration on real PostgreSQL, seen through the REST
// interface of the stand-in server, and values that must cross the wire unchanged.
#include "hosted_test_support.h"
#include "storage/client_rows.h"

using namespace Qt::Literals::StringLiterals;

namespace lumedra::test {
namespace {

/// One table as another user would attack it: the owner column, a row in the victim's name
/// and a change to try on the victim's rows.
struct TableCase {
    const char *table;
    const char *ownerColumn;
    Json (*row)(const QString &owner);
    Json change;
};

Json yearRow(const QString &owner)
{
    return Json{{"owner_id", toStd(owner)}, {"cliente_id", "100"}, {"ano", 2026},
                {"data", Json::array({{{"nome", "Rui"}, {"salario", 1500.0}}})}, {"updated_at", "2026-03-07T14:05:09.123"}};
}

const TableCase kTables[] = {
    {"clientes", "owner_id",
     [](const QString &o) { return Json{{"id", "100"}, {"owner_id", toStd(o)}, {"nome", "Padaria"}}; },
     Json{{"nome", "Roubado"}}},
    {"pessoal_por_ano", "owner_id", yearRow, Json{{"data", Json::array()}}},
    {"pressupostos_por_ano", "owner_id", yearRow, Json{{"data", Json::array()}}},
    {"carteira_digital_por_ano", "owner_id", yearRow, Json{{"data", Json::object()}}},
    {"eni_lda_por_ano", "owner_id", yearRow, Json{{"data", Json::object()}}},
    {"cliente_anexos", "owner_id",
     [](const QString &o) {
         return Json{{"owner_id", toStd(o)}, {"cliente_id", "100"}, {"ano", 2026}, {"title", "Relatório"},
                     {"mime", "application/pdf"}, {"bytes_base64", "JVBERi0="}, {"size", 5}, {"source", "eni_lda"},
                     {"created_at", "2026-03-07T14:05:09.123"}};
     },
     Json{{"title", "Roubado"}}},
    {"profiles", "id", [](const QString &o) { return Json{{"id", toStd(o)}, {"last_login_at", "x"}}; },
     Json{{"last_login_at", "1999-01-01T00:00:00Z"}}},
    {"lumedra_requests", "user_id",
     [](const QString &o) { return Json{{"email", "ana@example.pt"}, {"user_id", toStd(o)}, {"type", "account_delete"}}; },
     Json{{"type", "outra"}}},
};

class HostedRls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner = hostedClient(server);
        other = hostedClient(server);
        signUpAndConfirm(server, *owner, u"ana@example.pt"_s, u"segredo-ana"_s);
        signUpAndConfirm(server, *other, u"rui@example.pt"_s, u"segredo-rui"_s);
        await(owner->signInWithPassword(u"ana@example.pt"_s, u"segredo-ana"_s));
        await(other->signInWithPassword(u"rui@example.pt"_s, u"segredo-rui"_s));
    }

    /// Everything the owner has in @p table, as the database holds it (requests are not
    /// readable by their writers, so this looks past row-level security).
    Json ownersRows(const TableCase &t)
    {
        const auto rows = server.sql(u"select coalesce(json_agg(r), '[]')::text from public.%1 r where %2::text = $1"_s
                                         .arg(QString::fromLatin1(t.table), QString::fromLatin1(t.ownerColumn)),
                                     {owner->currentUserId()});
        return parseJson(rows.value(0).value(0).toUtf8()).value_or(Json());
    }

    DevServerInstance server;
    std::unique_ptr<SupabaseBackend> owner;
    std::unique_ptr<SupabaseBackend> other;
};

TEST_F(HostedRls, NoOtherUserAndNoAnonymousCallerReadsOrChangesAnOwnersRows)
{
    const QString ownerId = owner->currentUserId();
    const QString otherId = other->currentUserId();
    const QString otherToken = other->currentSession()->accessToken;
    ASSERT_NE(ownerId, otherId);

    // The owner fills every table (the profile row exists from sign-up on).
    for (const TableCase &t : kTables) {
        const QString table = QString::fromLatin1(t.table);
        if (table == u"profiles"_s)
            await(owner->from(table).update(Json{{"last_login_at", "2026-03-07T14:05:09.123Z"}}).eq(u"id"_s, toStd(ownerId)).execute());
        else
            await(owner->from(table).insert(t.row(ownerId)).execute());
    }
    std::map<std::string, Json> before;
    for (const TableCase &t : kTables) {
        before[t.table] = ownersRows(t);
        ASSERT_EQ(before[t.table].size(), 1u) << t.table;
    }

    for (const TableCase &t : kTables) {
        SCOPED_TRACE(t.table);
        const QString table = QString::fromLatin1(t.table);
        const QString mine = QString::fromLatin1(t.ownerColumn) + u"=eq."_s + ownerId;

        for (const QString &token : {otherToken, QString()}) {
            SCOPED_TRACE(token.isEmpty() ? "anonymous" : "other user");
            // Reading, plainly or asking for the owner's rows by name.
            for (const QString &query : QStringList{table + u"?select=*"_s, table + u"?select=*&"_s + mine}) {
                const RawReply read = rawRest(server, "GET", query, token);
                if (read.status == 200) {
                    const Json rows = parseJson(read.body).value_or(Json::array());
                    for (const Json &row : rows)
                        EXPECT_NE(row[t.ownerColumn], toStd(ownerId)) << read.body.constData();
                    if (token.isEmpty()) {
                        EXPECT_EQ(rows, Json::array());
                    }
                } else {
                    EXPECT_TRUE(read.status == 401 || read.status == 403) << read.status;
                }
            }
            // Changing and deleting them: refused, or nothing is touched.
            const RawReply patched = rawRest(server, "PATCH", table + u"?"_s + mine, token, dumpJson(t.change),
                                             "return=representation");
            if (patched.status == 200)
                EXPECT_EQ(parseJson(patched.body).value_or(Json()), Json::array());
            else
                EXPECT_TRUE(patched.status == 401 || patched.status == 403) << patched.body.constData();
            const RawReply deleted = rawRest(server, "DELETE", table + u"?"_s + mine, token, {}, "return=representation");
            if (deleted.status == 200)
                EXPECT_EQ(parseJson(deleted.body).value_or(Json()), Json::array());
            else
                EXPECT_TRUE(deleted.status == 401 || deleted.status == 403) << deleted.body.constData();
            // Writing rows in the owner's name, plainly or as a merge over the owner's row.
            const RawReply inserted = rawRest(server, "POST", table, token, dumpJson(t.row(ownerId)));
            EXPECT_TRUE(inserted.status == 401 || inserted.status == 403 || inserted.status == 409)
                << inserted.status << inserted.body.constData();
            // A row of one's own with the same client id as the owner's, merged on its key: keys
            // are per owner, so it is a row of his own (or refused) and hers stay as they were
            // (checked below). Anonymous callers are refused.
            if (table != u"lumedra_requests"_s || token.isEmpty()) {
                const RawReply merged = rawRest(server, "POST", table, token, dumpJson(t.row(otherId)),
                                                "resolution=merge-duplicates");
                if (token.isEmpty()) {
                    EXPECT_GE(merged.status, 400) << merged.body.constData();
                }
            }
        }
    }

    for (const TableCase &t : kTables)
        EXPECT_EQ(ownersRows(t), before[t.table]) << t.table;
}

TEST_F(HostedRls, ARequestNamesOnlyTheSignedInUsersOwnEmail)
{
    const auto request = [](const QString &email, const QString &userId) {
        return Json{{"email", toStd(email)}, {"user_id", toStd(userId)}, {"type", "account_delete"}};
    };
    // Rui files a deletion request for Ana's address under his own id: refused.
    const QString rui = other->currentUserId();
    const RawReply forged = rawRest(server, "POST", u"lumedra_requests"_s, other->currentSession()->accessToken,
                                    dumpJson(request(u"ana@example.pt"_s, rui)));
    EXPECT_TRUE(forged.status == 401 || forged.status == 403) << forged.status << forged.body.constData();
    // His own address, in any case, is taken.
    await(other->from(u"lumedra_requests"_s).insert(request(u"Rui@Example.pt"_s, rui)).execute());
    const auto rows = server.sql(u"select email from public.lumedra_requests where user_id = $1"_s, {rui});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0], u"Rui@Example.pt");
}

TEST_F(HostedRls, RowsLeaveWithTheirClient)
{
    const QString ownerId = owner->currentUserId();
    for (const TableCase &t : kTables) {
        if (std::string_view(t.ownerColumn) == "owner_id")
            await(owner->from(QString::fromLatin1(t.table)).insert(t.row(ownerId)).execute());
    }
    await(owner->from(u"clientes"_s).remove().eq(u"id"_s, "100").eq(u"owner_id"_s, toStd(ownerId)).execute());
    for (const TableCase &t : kTables) {
        if (std::string_view(t.ownerColumn) == "owner_id") {
            EXPECT_EQ(ownersRows(t), Json::array()) << t.table;
        }
    }
    // Per-year rows hang under a client of the same owner only.
    const BackendError orphan = failureOf(owner->from(u"pessoal_por_ano"_s).insert(yearRow(ownerId)).execute());
    EXPECT_EQ(orphan.httpStatus(), 409);
    EXPECT_EQ(orphan.code(), u"23503");
}

TEST_F(HostedRls, ValuesCrossTheWireUnchanged)
{
    const QString uid = owner->currentUserId();
    const char *names[] = {"Silva + Filhos, Lda (Porto)", "O'Neil \"&\" Co; 100% =", "a+b@x.pt", "  espaços  ", "é ñ 中"};
    int id = 1;
    for (const char *name : names)
        await(owner->from(u"clientes"_s)
                  .upsert(Json{{"id", std::to_string(id++)}, {"owner_id", toStd(uid)}, {"nome", name}, {"anos", {2025, 2026}}}, clientesConflictTarget)
                  .execute());
    for (const char *name : names) {
        SCOPED_TRACE(name);
        const Json found = await(owner->from(u"clientes"_s).select(u"nome, anos"_s).eq(u"nome"_s, name).execute());
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]["nome"], name);
        EXPECT_EQ(found[0]["anos"], Json::array({2025, 2026}));
    }

    // Offsets in ISO times carry a "+": the server must see it, not a space.
    const QString earlier = QDateTime::currentDateTimeUtc().addSecs(-3600).toOffsetFromUtc(3600).toString(Qt::ISODate);
    ASSERT_TRUE(earlier.contains(u'+'));
    const Json recent = await(owner->from(u"clientes"_s).select(u"id"_s).gte(u"created_at"_s, toStd(earlier))
                                  .order(u"created_at"_s).execute());
    EXPECT_EQ(recent.size(), std::size(names));

    // Stored JSON comes back as written: key order, reals, nesting.
    const Json data = Json::parse(R"([{"nome":"Rui","salarioBase":400000.0,"comissoesPorMes":{"2026-03":12.5},"a":1}])");
    await(owner->from(u"pessoal_por_ano"_s)
              .upsert(Json{{"owner_id", toStd(uid)}, {"cliente_id", "1"}, {"ano", 2026}, {"data", data},
                           {"updated_at", "2026-03-07T14:05:09.123"}},
                      u"owner_id,cliente_id,ano"_s)
              .execute());
    const RawReply raw = rawRest(server, "GET", u"pessoal_por_ano?select=data&owner_id=eq."_s + uid,
                                 owner->currentSession()->accessToken);
    EXPECT_EQ(raw.body, "[{\"data\":" + dumpJson(data) + "}]");
    const Json row = await(owner->from(u"pessoal_por_ano"_s).select(u"data"_s).eq(u"ano"_s, 2026).maybeSingle());
    EXPECT_EQ(dumpJson(row["data"]), dumpJson(data));
}

} // namespace
} // namespace lumedra::test
