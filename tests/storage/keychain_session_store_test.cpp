// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The secure credential store for real: run under a private D-Bus session with an unlocked
// keyring (see with-keyring.sh), and once without any.
#include "hosted_test_support.h"

#include "storage/keychain_session_store.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace lumedra::test {
namespace {

bool keyringAvailable()
{
    return !qEnvironmentVariableIsEmpty("LUMEDRA_TEST_KEYRING");
}

/// A complete session as a sign-in leaves it (a kept session without a user is not read back).
AuthSession sampleSession(const QString &userId, const QString &email)
{
    AuthSession session;
    session.accessToken = u"access-1"_s;
    session.refreshToken = u"refresh-1"_s;
    session.expiresIn = 3600;
    session.expiresAt = 1893456000;
    session.user.id = userId;
    session.user.email = email;
    return session;
}

TEST(KeychainSessionStore, KeepsReplacesAndForgetsTheSession)
{
    ASSERT_TRUE(keyringAvailable()) << "run through with-keyring.sh";
    KeychainSessionStore store(u"LumedraTest"_s, u"sb-test-auth-token"_s);
    await(store.clear());
    EXPECT_FALSE(await(store.load()));

    AuthSession session = sampleSession(u"5f0c0b7e-0000-4000-8000-000000000001"_s, u"ana@example.pt"_s);
    session.user.userMetadata = Json{{"full_name", "Ana"}};
    await(store.save(session));
    session.refreshToken = u"refresh-2"_s;
    await(store.save(session));

    // A second store object (another start) reads what the first kept.
    const auto loaded = await(KeychainSessionStore(u"LumedraTest"_s, u"sb-test-auth-token"_s).load());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->refreshToken, u"refresh-2");
    EXPECT_EQ(loaded->expiresAt, 1893456000);
    EXPECT_EQ(loaded->user.userMetadata["full_name"], "Ana");
    EXPECT_FALSE(await(KeychainSessionStore(u"LumedraTest"_s, u"another-key"_s).load()));

    await(store.clear());
    EXPECT_FALSE(await(store.load()));
    await(store.clear()); // nothing to forget is not an error
}

TEST(KeychainSessionStore, OperationsApplyInTheOrderTheyWereCalled)
{
    ASSERT_TRUE(keyringAvailable()) << "run through with-keyring.sh";
    AuthSession session = sampleSession(u"5f0c0b7e-0000-4000-8000-000000000003"_s, u"eva@example.pt"_s);
    auto store = std::make_shared<KeychainSessionStore>(u"LumedraTest"_s, u"sb-order-auth-token"_s);
    await(store->clear());

    // A sign-out right after a start whose rotated token is still being written.
    keepInBackground(store, session);
    await(store->clear());
    EXPECT_FALSE(await(KeychainSessionStore(u"LumedraTest"_s, u"sb-order-auth-token"_s).load()));

    // Two writes in a row: the newer token is the one kept.
    keepInBackground(store, session);
    session.refreshToken = u"refresh-2"_s;
    keepInBackground(store, session);
    const auto loaded = await(store->load());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->refreshToken, u"refresh-2");
    await(store->clear());
}

TEST(KeychainSessionStore, HostedSessionSurvivesARestartThroughTheKeyring)
{
    ASSERT_TRUE(keyringAvailable()) << "run through with-keyring.sh";
    DevServerInstance server({.autoConfirm = true});
    const QString key = sessionKeyForProject(server.url());
    QString uid;
    {
        auto client = hostedClient(server, std::make_shared<KeychainSessionStore>(u"LumedraTest"_s, key));
        uid = await(client->signUp(u"ana@example.pt"_s, u"segredo1"_s, Json::object(), {})).user.id;
    }
    auto restarted = hostedClient(server, std::make_shared<KeychainSessionStore>(u"LumedraTest"_s, key));
    ASSERT_TRUE(await(restarted->restoreSession()));
    EXPECT_EQ(restarted->currentUserId(), uid);
    await(restarted->signOut());
    EXPECT_FALSE(await(KeychainSessionStore(u"LumedraTest"_s, key).load()));
}

TEST(KeychainSessionStore, WithoutASecureStoreTheSessionIsSimplyNotKept)
{
    // No session bus at all (this case runs in a process of its own): the store fails,
    // signing in does not.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/lumedra-test-bus");
    KeychainSessionStore store(u"LumedraTest"_s, u"sb-nobus-auth-token"_s);
    EXPECT_EQ(failureOf(store.load()).code(), u"keychain");

    DevServerInstance server({.autoConfirm = true});
    auto keeping = std::make_shared<KeychainSessionStore>(u"LumedraTest"_s, u"sb-nobus-auth-token"_s);
    auto client = hostedClient(server, keeping);
    EXPECT_FALSE(await(client->signUp(u"rui@example.pt"_s, u"segredo1"_s, Json::object(), {})).user.id.isEmpty());
    EXPECT_TRUE(client->currentSession());
    EXPECT_FALSE(await(hostedClient(server, keeping)->restoreSession()));

    // With the kept-session marker the start never reaches for the missing store, and a
    // failed save leaves no marker behind that would send the next start there.
    QTemporaryDir dir;
    const QString marker = dir.filePath(u"session-kept.ini"_s);
    KeychainSessionStore marked(u"LumedraTest"_s, u"sb-nobus-auth-token"_s, marker);
    EXPECT_FALSE(await(marked.load()));
    EXPECT_EQ(failureOf(marked.save(sampleSession(u"5f0c0b7e-0000-4000-8000-000000000004"_s, u"rui@example.pt"_s))).code(),
              u"keychain");
    EXPECT_FALSE(await(marked.load()));
}

TEST(KeychainSessionStore, MarkerFollowsWhatTheSecureStoreHolds)
{
    ASSERT_TRUE(keyringAvailable()) << "run through with-keyring.sh";
    QTemporaryDir dir;
    const QString marker = dir.filePath(u"session-kept.ini"_s);
    KeychainSessionStore store(u"LumedraTest"_s, u"sb-marker-auth-token"_s, marker);
    await(store.clear());

    const AuthSession session = sampleSession(u"5f0c0b7e-0000-4000-8000-000000000002"_s, u"rui@example.pt"_s);
    await(store.save(session));
    const auto loaded = await(KeychainSessionStore(u"LumedraTest"_s, u"sb-marker-auth-token"_s, marker).load());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->refreshToken, u"refresh-1");
    // The marker file says only that a session is kept, never any part of it.
    QFile file(marker);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("refresh-1"));

    // A session kept before the marker existed (no marker file) is not looked up; the secure
    // store still holds it, as an unmarked store shows.
    QFile::remove(marker);
    EXPECT_FALSE(await(KeychainSessionStore(u"LumedraTest"_s, u"sb-marker-auth-token"_s, marker).load()));
    EXPECT_TRUE(await(KeychainSessionStore(u"LumedraTest"_s, u"sb-marker-auth-token"_s).load()));

    await(store.save(session));
    await(store.clear());
    EXPECT_FALSE(await(KeychainSessionStore(u"LumedraTest"_s, u"sb-marker-auth-token"_s, marker).load()));
    EXPECT_FALSE(await(KeychainSessionStore(u"LumedraTest"_s, u"sb-marker-auth-token"_s).load()));
}

} // namespace
} // namespace lumedra::test
