// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The program's path to its back ends: the module built beside it, loaded for real, with the
// program's own DeferredBackend in front, as at a start.
#include "storage/backend_module.h"
#include "storage/deferred_backend.h"
#include "storage/session_store.h"

#include "support/await_task.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

TEST(BackendModule, ItsStoreSignsInThroughTheProgramsStandInAndItsErrorsAreTheProgramsType)
{
    const BackendModuleApi &api = loadBackendModuleFile(QStringLiteral(LUMEDRA_LOCAL_MODULE_FILE), BackendModuleKind::embedded);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"store.sqlite3"_s);
    DeferredBackend backend(true, [&api, path] { return api.createThrowawayStore(path); });
    QSignalSpy events(&backend, &Backend::authStateChanged);

    test::await(backend.signUp(u"ana@example.pt"_s, u"segredo-123"_s, Json::object(), QString()));
    test::await(backend.signInWithPassword(u"ana@example.pt"_s, u"segredo-123"_s));
    // The module has its own copy of the back-end classes; the program's connection to their
    // signal must still be the one that fires.
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.last().at(0).value<Backend::AuthEvent>(), Backend::AuthEvent::SignedIn);

    test::await(backend.from(u"clientes"_s)
                    .insert(Json{{"id", "c1"}, {"nome", "Padaria Lda."}, {"anos", Json::array({2026})}})
                    .execute());
    const Json rows = test::await(backend.from(u"clientes"_s).select(u"id,nome"_s).execute());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["nome"], "Padaria Lda.");

    // A refusal thrown inside the module is caught here as the program's own error type.
    try {
        test::await(backend.signInWithPassword(u"ana@example.pt"_s, u"errada"_s));
        FAIL() << "a wrong password was accepted";
    } catch (const BackendError &error) {
        EXPECT_EQ(error.httpStatus(), 400);
    }
}

TEST(BackendModule, TheAnswersItBuildsAndTheProgramDropsAreReusedForItsNextAnswer)
{
    // The module has its own copy of the JSON pool. Unless it draws on the program's, every
    // answer the program drops would pile up in a pool the module never asks.
    const BackendModuleApi &api = loadBackendModuleFile(QStringLiteral(LUMEDRA_LOCAL_MODULE_FILE), BackendModuleKind::embedded);
    QTemporaryDir dir;
    DeferredBackend backend(true, [&api, path = dir.filePath(u"store.sqlite3"_s)] { return api.createThrowawayStore(path); });
    test::await(backend.signUp(u"ana@example.pt"_s, u"segredo-123"_s, Json::object(), QString()));
    test::await(backend.signInWithPassword(u"ana@example.pt"_s, u"segredo-123"_s));
    Json rows = Json::array();
    for (int i = 0; i < 40; ++i)
        rows.push_back(Json{{"id", "c" + std::to_string(i)}, {"nome", "Cliente n.º " + std::to_string(i)}, {"anos", Json::array({2026})}});
    test::await(backend.from(u"clientes"_s).insert(std::move(rows)).execute());
    const auto select = [&backend] { return test::await(backend.from(u"clientes"_s).select(u"*"_s).execute()); };

    json_pool::trim();
    { const Json dropped = select(); }
    const std::size_t afterDrop = json_pool::keptBytes();
    ASSERT_GT(afterDrop, 0u);
    const Json again = select();
    ASSERT_EQ(again.size(), 40u);
    EXPECT_LT(json_pool::keptBytes(), afterDrop / 2) << "the module's answer did not reuse what the program kept";
}

TEST(BackendModule, TheEmbeddedStoreKeepsItsSessionInItsOwnFileAcrossStarts)
{
    // No secure store is reachable here (no session bus): the session must still be kept, in
    // the store's file, and be gone after a sign-out.
    // Test mode puts the program's folders under the home folder: a fresh one here.
    QTemporaryDir home;
    const QByteArray realHome = qgetenv("HOME");
    const auto restore = qScopeGuard([&realHome] { qputenv("HOME", realHome); });
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    const BackendModuleApi &api = loadBackendModuleFile(QStringLiteral(LUMEDRA_LOCAL_MODULE_FILE), BackendModuleKind::embedded);
    const AppConfig embedded;
    ASSERT_TRUE(embedded.usesEmbeddedStore());
    {
        auto first = api.createAppBackend(embedded);
        test::await(first->signUp(u"ana@example.pt"_s, u"segredo-123"_s, Json::object(), QString()));
        test::await(first->signInWithPassword(u"ana@example.pt"_s, u"segredo-123"_s));
    }
    EXPECT_TRUE(sessionsMarkedKept().embedded);
    EXPECT_FALSE(sessionsMarkedKept().hosted);
    QString uid;
    {
        auto second = api.createAppBackend(embedded);
        ASSERT_TRUE(test::await(second->restoreSession()));
        uid = second->currentUserId();
        EXPECT_EQ(second->currentUserEmail(), u"ana@example.pt"_s);
    }
    {
        // Refresh tokens are single-use: this start works only if the last one kept the token
        // its restore was given.
        auto third = api.createAppBackend(embedded);
        ASSERT_TRUE(test::await(third->restoreSession())) << "the restored session's new token was not kept";
        EXPECT_EQ(third->currentUserId(), uid);
        test::await(third->signOut());
    }
    EXPECT_FALSE(uid.isEmpty());
    EXPECT_FALSE(sessionsMarkedKept().embedded);
    auto fourth = api.createAppBackend(embedded);
    EXPECT_FALSE(test::await(fourth->restoreSession()));
}

TEST(BackendModule, AMissingOrWrongFileIsAClearError)
{
    try {
        loadBackendModuleFile(u"/nonexistent/lumedra-local.so"_s, BackendModuleKind::embedded);
        FAIL() << "a missing module loaded";
    } catch (const BackendError &error) {
        EXPECT_TRUE(error.message().contains(u"/nonexistent/lumedra-local.so"_s)) << error.message().toStdString();
    }
    try {
        loadBackendModuleFile(QStringLiteral(LUMEDRA_HOSTED_MODULE_FILE), BackendModuleKind::embedded);
        FAIL() << "the hosted module was taken for the embedded store";
    } catch (const BackendError &error) {
        EXPECT_TRUE(error.message().contains(u"other back end"_s)) << error.message().toStdString();
    }
}

} // namespace
