// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The hosted client's auth flows end to end against the stand-in server over PostgreSQL.
#include "hosted_test_support.h"

#include "storage/hosted/supabase_wire.h"

#include <QSignalSpy>

using namespace Qt::Literals::StringLiterals;

namespace lumedra::test {
namespace {

using Event = Backend::AuthEvent;

QList<Event> eventsOf(const QSignalSpy &spy)
{
    QList<Event> out;
    // Takes the first argument of each recorded signal as an AuthEvent, in the order the events
    // were emitted.
    for (const auto &args : spy)
        out.append(args[0].value<Event>());
    return out;
}

TEST(HostedAuth, SignUpKeepsMetadataAndSignInWaitsForTheConfirmationLink)
{
    DevServerInstance server;
    auto client = hostedClient(server);
    const Json metadata = {{"full_name", "Marta Sousa"}, {"locality", "Braga"}, {"company_name", "Sousa, Lda"},
                           {"company_nif", "123 456 789"}, {"phone", "+351 912 345 678"}, {"sector", "Comércio"},
                           {"employees_count", 4}, {"app", "lumedra"}};
    const QString redirect = u"http://127.0.0.1:9/registo-confirmado.html"_s;
    const SignUpResult created = await(client->signUp(u"Marta+Lumedra@Example.pt"_s, u"segredo1"_s, metadata, redirect));
    EXPECT_FALSE(created.session);
    // The address is stored in lower case, and no session is given until the address is confirmed.
    EXPECT_EQ(created.user.email, u"marta+lumedra@example.pt");
    EXPECT_EQ(created.user.userMetadata["company_nif"], "123 456 789");
    EXPECT_EQ(created.user.userMetadata["employees_count"], 4);

    const auto mail = server.lastMail(u"marta+lumedra@example.pt"_s, u"signup"_s);
    ASSERT_TRUE(mail);
    EXPECT_TRUE(mail->link.contains(u"type=signup"_s));
    EXPECT_TRUE(mail->body.contains(mail->otp));
    EXPECT_EQ(mail->otp.size(), 6);
    // Sent with a PKCE challenge, so the link's landing page receives a code, never tokens.
    EXPECT_TRUE(mail->link.contains(u"token=pkce_"_s)) << mail->link.toStdString();

    // Resending at once is refused by the e-mail rate limit (the sign-up form ignores that).
    EXPECT_EQ(failureOf(client->resendSignupConfirmation(u"marta+lumedra@example.pt"_s, redirect)).code(),
              u"over_email_send_rate_limit");

    // Signing in before confirming gives 400 with code email_not_confirmed.
    const BackendError early = failureOf(client->signInWithPassword(u"marta+lumedra@example.pt"_s, u"segredo1"_s));
    EXPECT_EQ(early.httpStatus(), 400);
    EXPECT_EQ(early.code(), u"email_not_confirmed");
    EXPECT_EQ(early.text(), u"Email not confirmed");

    const RawReply opened = rawRequest("GET", mail->link);
    // Opening the link answers 303, redirecting to the given page with a `code` query parameter.
    ASSERT_EQ(opened.status, 303);
    EXPECT_TRUE(opened.location.startsWith((redirect + u"?code="_s).toUtf8())) << opened.location.constData();
    // The link is single-use.
    EXPECT_TRUE(rawRequest("GET", mail->link).location.contains("error_code=otp_expired"));

    // The address is padded with spaces here and still signs in.
    const AuthSession session = await(client->signInWithPassword(u" marta+lumedra@example.pt "_s, u"segredo1"_s));
    EXPECT_EQ(session.user.userMetadata["full_name"], "Marta Sousa");
    EXPECT_EQ(await(client->getUser()).userMetadata["sector"], "Comércio");
    // The profile row exists for the new account, so the sign-in's profile update finds it.
    const Json touched = await(client->from(u"profiles"_s)
                                   .update(Json{{"last_login_at", "2026-03-07T14:05:09.123Z"}})
                                   .eq(u"id"_s, toStd(session.user.id))
                                   .select(u"id"_s)
                                   .execute());
    EXPECT_EQ(touched.size(), 1u);
}

TEST(HostedAuth, SessionIsRefreshedBeforeExpiryAndKeptNewest)
{
    DevServerInstance server({.tokenLifetime = 3, .autoConfirm = true});
    auto store = std::make_shared<MemorySessionStore>();
    auto client = hostedClient(server, store);
    const AuthSession first = await(client->signUp(u"ana@example.pt"_s, u"segredo1"_s, Json::object(), {})).session.value();
    QSignalSpy events(client.get(), &Backend::authStateChanged);

    // Waits up to 8 s for the first auth event, which must be a token refresh. The store must then
    // hold the new refresh token.
    ASSERT_TRUE(events.wait(8000));
    EXPECT_EQ(eventsOf(events).value(0), Event::TokenRefreshed);
    const AuthSession second = *client->currentSession();
    EXPECT_NE(second.accessToken, first.accessToken);
    EXPECT_NE(second.refreshToken, first.refreshToken);
    ASSERT_TRUE(store->kept());
    EXPECT_EQ(store->kept()->refreshToken, second.refreshToken);

    // A second refresh leaves `first`'s refresh token two rotations old.
    ASSERT_TRUE(events.wait(8000));
    EXPECT_TRUE(await(client->from(u"clientes"_s).select().execute()).empty());
    // A token two rotations old is refused: refresh tokens are single-use.
    auto other = hostedClient(server);
    EXPECT_EQ(failureOf(other->setSession(first.refreshToken)).code(), u"refresh_token_already_used");
}

TEST(HostedAuth, ExpiredTokenIsRefreshedOnceAndTheCallRetried)
{
    DevServerInstance server({.tokenLifetime = 3, .autoConfirm = true});
    // The account and its row are made by a client of their own, which may refresh along the
    // way however slow the machine: only the client under test must hold its first token.
    QString uid;
    {
        auto setup = hostedClient(server, nullptr);
        uid = await(setup->signUp(u"rui@example.pt"_s, u"segredo1"_s, Json::object(), {})).user.id;
        await(setup->from(u"clientes"_s).insert(Json{{"id", "1"}, {"owner_id", toStd(uid)}, {"nome", "Loja"}}).execute());
    }
    // A clock half a minute slow: the client believes its token fresh, the server does not.
    SupabaseBackend::Options options;
    options.url = server.url();
    options.anonKey = server.anonKey();
    // Automatic refresh is off, so only a 401 on a call can cause a refresh.
    options.autoRefresh = false;
    options.clock = [] { return QDateTime::currentDateTimeUtc().addSecs(-30); };
    auto client = std::make_unique<SupabaseBackend>(std::move(options));
    const AuthSession first = await(client->signInWithPassword(u"rui@example.pt"_s, u"segredo1"_s));
    QSignalSpy events(client.get(), &Backend::authStateChanged);

    // Lets time pass until the server treats the token as expired while the slow clock still calls
    // it fresh.
    runFor(3600);
    // The server answers the stale token with 401 "JWT expired".
    const RawReply stale = rawRest(server, "GET", u"clientes?select=id"_s, first.accessToken);
    EXPECT_EQ(stale.status, 401);
    EXPECT_TRUE(isJwtExpired(backendErrorFrom(stale.status, stale.body)));

    // Two calls at once, both answered "JWT expired", share one refresh and are retried.
    auto a = client->from(u"clientes"_s).select(u"id"_s).execute();
    auto b = client->from(u"clientes"_s).select(u"nome"_s).execute();
    const Json rowsA = await(std::move(a));
    const Json rowsB = await(std::move(b));
    EXPECT_EQ(rowsA, Json::parse(R"([{"id":"1"}])"));
    EXPECT_EQ(rowsB, Json::parse(R"([{"nome":"Loja"}])"));
    // Both calls got their rows after exactly one TokenRefreshed event.
    EXPECT_EQ(eventsOf(events), QList<Event>{Event::TokenRefreshed});
    EXPECT_NE(client->currentSession()->accessToken, first.accessToken);
}

TEST(HostedAuth, KeptSessionIsRestoredAtTheNextStartOrDroppedSilently)
{
    DevServerInstance server({.autoConfirm = true});
    auto store = std::make_shared<MemorySessionStore>();
    QString uid;
    {
        auto first = hostedClient(server, store);
        uid = await(first->signUp(u"ines@example.pt"_s, u"segredo1"_s, Json::object(), {})).user.id;
        await(first->from(u"clientes"_s).insert(Json{{"id", "7"}, {"owner_id", toStd(uid)}, {"nome", "Café"}}).execute());
    }
    const AuthSession kept = *store->kept();

    auto second = hostedClient(server, store);
    QSignalSpy events(second.get(), &Backend::authStateChanged);
    // Restoring from the kept session signs in, emits SignedIn and stores a rotated refresh token.
    EXPECT_TRUE(await(second->restoreSession()));
    EXPECT_EQ(second->currentUserId(), uid);
    EXPECT_EQ(eventsOf(events), QList<Event>{Event::SignedIn});
    EXPECT_NE(store->kept()->refreshToken, kept.refreshToken);
    EXPECT_EQ(await(second->from(u"clientes"_s).select(u"nome"_s).execute())[0]["nome"], "Café");

    // A kept session the server no longer knows: no session, no event, nothing kept.
    await(second->signOut());
    auto stale = std::make_shared<MemorySessionStore>();
    await(stale->save(kept));
    auto third = hostedClient(server, stale);
    QSignalSpy none(third.get(), &Backend::authStateChanged);
    EXPECT_FALSE(await(third->restoreSession()));
    EXPECT_FALSE(third->currentSession());
    // A stale kept session fails to restore. It leaves no session and no event, and it clears the
    // store.
    EXPECT_FALSE(stale->kept());
    EXPECT_TRUE(none.isEmpty());
    // An empty store restores nothing.
    EXPECT_FALSE(await(hostedClient(server, std::make_shared<MemorySessionStore>())->restoreSession()));
}

class HostedRecovery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server = std::make_unique<DevServerInstance>(DevServerOptions{.emailFrequency = 0});
        auto client = hostedClient(*server);
        signUpAndConfirm(*server, *client, email, u"antiga-senha"_s);
    }

    /// The dialog's second step: new password, then the temporary session ends.
    void finishRecovery(SupabaseBackend &client)
    {
        // After the new password is set, the old one is refused with invalid_credentials and the
        // new one signs in.
        await(client.updatePassword(u"nova-senha-1"_s));
        await(client.signOut());
        auto fresh = hostedClient(*server);
        EXPECT_EQ(failureOf(fresh->signInWithPassword(email, u"antiga-senha"_s)).code(), u"invalid_credentials");
        EXPECT_FALSE(await(fresh->signInWithPassword(email, u"nova-senha-1"_s)).accessToken.isEmpty());
    }

    std::unique_ptr<DevServerInstance> server;
    const QString email = u"paula@example.pt"_s;
};

TEST_F(HostedRecovery, FinalLinkWithTokensInTheFragmentSetsTheSession)
{
    // A recovery requested without PKCE (as from the web page) lands with tokens in the fragment.
    const RawReply asked = rawRequest("POST", server->url() + u"/auth/v1/recover"_s,
                                      {{"apikey", server->anonKey().toUtf8()}, {"Content-Type", "application/json"}},
                                      dumpJson(Json{{"email", toStd(email)}}));
    ASSERT_EQ(asked.status, 200);
    const RawReply landed = rawRequest("GET", server->lastMail(email, u"recovery"_s)->link);
    ASSERT_EQ(landed.status, 303);
    // The pasted link is padded with spaces and a newline. Its type and refresh_token must still
    // be read.
    const QString pasted = u"  "_s + QString::fromUtf8(landed.location) + u"\n"_s;
    const QList<QueryItem> params = pastedLinkParameters(pasted);
    EXPECT_EQ(queryItemValue(params, u"type"_s), u"recovery");
    const QString refreshToken = queryItemValue(params, u"refresh_token"_s);
    ASSERT_FALSE(refreshToken.isEmpty());

    auto client = hostedClient(*server);
    EXPECT_EQ(await(client->setSession(refreshToken)).user.email, email);
    finishRecovery(*client);
}

TEST_F(HostedRecovery, PastedCodeIsVerifiedWithTheEmail)
{
    auto asking = hostedClient(*server);
    await(asking->resetPasswordForEmail(email));
    const QString code = server->lastMail(email, u"recovery"_s)->otp;

    // Another start of the program: no verifier, the code alone does it.
    auto client = hostedClient(*server);
    QSignalSpy events(client.get(), &Backend::authStateChanged);
    // A wrong code gives otp_expired. The right code, padded with spaces, is accepted and emits
    // PasswordRecovery.
    EXPECT_EQ(failureOf(client->verifyOtp({OtpType::Recovery, email, u"000000"_s, {}})).code(), u"otp_expired");
    await(client->verifyOtp({OtpType::Recovery, email, u" "_s + code + u" "_s, {}}));
    EXPECT_EQ(eventsOf(events), QList<Event>{Event::PasswordRecovery});
    finishRecovery(*client);
}

TEST_F(HostedRecovery, PkceLinkIsExchangedWithTheKeptVerifier)
{
    auto client = hostedClient(*server);
    await(client->resetPasswordForEmail(email, u"http://127.0.0.1:9/recuperar"_s));
    const RawReply landed = rawRequest("GET", server->lastMail(email, u"recovery"_s)->link);
    ASSERT_TRUE(landed.location.startsWith("http://127.0.0.1:9/recuperar?code=")) << landed.location.constData();

    // A program without the verifier cannot use the code (and says why).
    auto stranger = hostedClient(*server);
    // A client without the verifier is refused with a status of 400 or more.
    EXPECT_GE(failureOf(stranger->verifyOtp({OtpType::Recovery, email, QString::fromUtf8(landed.location), {}})).httpStatus(),
              400);

    QSignalSpy events(client.get(), &Backend::authStateChanged);
    await(client->verifyOtp({OtpType::Recovery, email, QString::fromUtf8(landed.location), {}}));
    EXPECT_EQ(eventsOf(events), QList<Event>{Event::PasswordRecovery});
    finishRecovery(*client);
}

TEST_F(HostedRecovery, TheEmailLinkItselfIsVerifiedAsATokenHash)
{
    auto asking = hostedClient(*server);
    await(asking->resetPasswordForEmail(email));
    const QString link = server->lastMail(email, u"recovery"_s)->link;
    // The token taken from the mail's link starts with "pkce_" and is passed to verifyOtp on its
    // own.
    const QString token = queryItemValue(pastedLinkParameters(link), u"token"_s);
    ASSERT_TRUE(token.startsWith(u"pkce_"_s));

    auto client = hostedClient(*server);
    await(client->verifyOtp({OtpType::Recovery, email, token, {}}));
    finishRecovery(*client);
}

TEST(HostedAuth, SignOutEndsTheSessionOnTheServer)
{
    DevServerInstance server({.autoConfirm = true});
    auto store = std::make_shared<MemorySessionStore>();
    auto client = hostedClient(server, store);
    const AuthSession session = await(client->signUp(u"luis@example.pt"_s, u"segredo1"_s, Json::object(), {})).session.value();
    QSignalSpy events(client.get(), &Backend::authStateChanged);
    await(client->signOut());
    EXPECT_EQ(eventsOf(events), QList<Event>{Event::SignedOut});
    EXPECT_FALSE(client->currentSession());
    EXPECT_FALSE(store->kept());
    // After sign-out, table calls give 401 and the refresh token is unknown to the server. The old
    // access token gets 403 at /auth/v1/user.
    EXPECT_EQ(failureOf(client->from(u"clientes"_s).select().execute()).httpStatus(), 401);
    EXPECT_EQ(failureOf(hostedClient(server)->setSession(session.refreshToken)).code(), u"refresh_token_not_found");
    const RawReply user = rawRequest("GET", server.url() + u"/auth/v1/user"_s,
                                     {{"apikey", server.anonKey().toUtf8()},
                                      {"Authorization", "Bearer " + session.accessToken.toUtf8()}});
    EXPECT_EQ(user.status, 403);
}

TEST(HostedFunctions, ContactMessageIsStoredAndSlowOrFailingFunctionsAreReported)
{
    DevServerInstance server({.autoConfirm = true});
    auto client = hostedClient(server);
    await(client->signUp(u"joao@example.pt"_s, u"segredo1"_s, Json::object(), {}));
    const Json message = {{"category", "Ajuda"}, {"name", "João"}, {"message", "Olá + adeus"}, {"website", ""}};
    const FunctionResponse sent = await(client->invokeFunction(u"contact-email"_s, message, std::chrono::seconds(20)));
    EXPECT_EQ(sent.httpStatus, 200);
    EXPECT_EQ(parseJson(sent.body).value_or(Json()), Json({{"ok", true}}));
    // The message is read back from the server's table, tied to the signed-in user's id.
    const auto stored = server.sql(u"select payload->>'message', user_id::text from devserver.contact_messages"_s);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0][0], u"Olá + adeus");
    EXPECT_EQ(stored[0][1], client->currentUserId());

    const FunctionResponse failed = await(client->invokeFunction(
        u"dev-echo"_s, Json{{"status", 502}, {"body", {{"ok", false}, {"error", "smtp down"}}}}, std::chrono::seconds(20)));
    EXPECT_EQ(failed.httpStatus, 502);
    EXPECT_TRUE(failed.body.contains("smtp down"));

    // A 300 ms limit on a reply delayed 3000 ms gives status 0 with code "timeout".
    const BackendError late = failureOf(
        client->invokeFunction(u"dev-echo"_s, Json{{"delayMs", 3000}}, std::chrono::milliseconds(300)));
    EXPECT_EQ(late.httpStatus(), 0);
    EXPECT_EQ(late.code(), u"timeout");
    // A function name that climbs out with "../" gets 404.
    EXPECT_EQ(failureOf(client->invokeFunction(u"../rest/v1/clientes"_s, Json::object(), std::chrono::seconds(5))).httpStatus(),
              404);
}

} // namespace
} // namespace lumedra::test
