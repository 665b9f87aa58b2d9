// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/backend_factory.h"
#include "storage/deferred_backend.h"
#include "storage/local/local_backend.h"

#include "support/await_task.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds the real store lazily: made counts every maker call, and failNext makes exactly the next
// call throw.
struct DeferredBackendTest : ::testing::Test {
    QTemporaryDir dir;
    int made = 0;
    bool failNext = false;

    DeferredBackend::Maker maker()
    {
        return [this]() -> std::unique_ptr<Backend> {
            ++made;
            if (failNext) {
                // Cleared before throwing, so only one creation fails and the following call
                // succeeds.
                failNext = false;
                throw BackendError(0, u"unavailable"_s, u"The store cannot be opened"_s);
            }
            LocalBackend::Options options;
            // Every creation opens the same database file, so a retry after a failure reaches the
            // same store.
            options.databasePath = dir.filePath(u"store.sqlite3"_s);
            options.passwordIterations = 1000;
            return std::make_unique<LocalBackend>(std::move(options));
        };
    }
};

TEST_F(DeferredBackendTest, IsMadeOnlyByTheFirstOperationAndPassesItsAuthEventsOn)
{
    // Told it is local, so isLocal answers true without creating anything.
    DeferredBackend backend(true, maker());
    QSignalSpy events(&backend, &Backend::authStateChanged);

    // What the sign-in screen asks before anyone acts must not make the real back end.
    EXPECT_TRUE(backend.isLocal());
    EXPECT_FALSE(backend.currentSession().has_value());
    EXPECT_TRUE(backend.currentUserId().isEmpty());
    EXPECT_EQ(made, 0);

    // The first operation creates the back end; signing in reuses it, so made stays 1.
    test::await(backend.signUp(u"ana@example.pt"_s, u"segredo-123"_s, Json::object(), QString()));
    test::await(backend.signInWithPassword(u"ana@example.pt"_s, u"segredo-123"_s));
    EXPECT_EQ(made, 1);
    ASSERT_TRUE(backend.currentSession().has_value());
    EXPECT_EQ(backend.currentUserEmail(), u"ana@example.pt"_s);
    ASSERT_FALSE(events.isEmpty());
    // The auth event raised by the inner back end reaches the spy attached to the outer object.
    EXPECT_EQ(events.last().at(0).value<Backend::AuthEvent>(), Backend::AuthEvent::SignedIn);

    test::await(backend.signOut());
    EXPECT_EQ(events.last().at(0).value<Backend::AuthEvent>(), Backend::AuthEvent::SignedOut);
    EXPECT_FALSE(backend.currentSession().has_value());
    EXPECT_EQ(made, 1);
}

TEST_F(DeferredBackendTest, AFailedCreationFailsThatCallAndIsTriedAgainAtTheNext)
{
    DeferredBackend backend(false, maker());
    EXPECT_FALSE(backend.isLocal()); // what it was told, until the real one exists
    failNext = true;
    try {
        test::await(backend.signInWithPassword(u"ana@example.pt"_s, u"segredo-123"_s));
        FAIL() << "the creation error was swallowed";
    } catch (const BackendError &error) {
        EXPECT_EQ(error.code(), u"unavailable"_s);
    }
    // The failed attempt leaves nothing made, so the next operation calls the maker again.
    EXPECT_FALSE(backend.isMade());

    test::await(backend.signUp(u"ana@example.pt"_s, u"segredo-123"_s, Json::object(), QString()));
    EXPECT_TRUE(backend.isMade());
    EXPECT_TRUE(backend.isLocal());
    // Two maker calls: the one that threw and the one that succeeded.
    EXPECT_EQ(made, 2);
}

} // namespace

TEST(BackendFactory, AHostedAddressOnPlainHttpIsRefusedAtTheFirstUseWithTheReason)
{
    AppConfig config;
    config.hostedUrl = u"http://project.example.com"_s;
    config.hostedAnonKey = u"anon"_s;
    // The config is captured by value, so the factory runs only at the first operation, which then
    // throws insecure_url with a message mentioning https.
    DeferredBackend backend(false, [config] { return createAppBackend(config); });
    try {
        lumedra::test::await(backend.signInWithPassword(u"ana@example.pt"_s, u"segredo1"_s));
        ADD_FAILURE() << "signed in over plain http";
    } catch (const BackendError &e) {
        EXPECT_EQ(e.code(), u"insecure_url");
        EXPECT_TRUE(e.message().contains(u"https"_s)) << e.message().toStdString();
    }
}
