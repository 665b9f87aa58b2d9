// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The hosted client as the program reaches it: made inside the back-end module, behind the
// program's DeferredBackend, against the stand-in server.
#include "storage/backend_module.h"
#include "storage/deferred_backend.h"

#include "support/devserver_instance.h"
#include "support/await_task.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace lumedra::test;
using namespace Qt::Literals::StringLiterals;

TEST(HostedModule, SignsUpReadsAndWritesThroughTheModule)
{
    // The program's settings folder: the session flag file must land here, not in a real home.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());

    DevServerInstance server({.autoConfirm = true});
    const BackendModuleApi &api = loadBackendModuleFile(QStringLiteral(LUMEDRA_HOSTED_MODULE_FILE), BackendModuleKind::hosted);
    AppConfig appConfig;
    appConfig.hostedUrl = server.url();
    appConfig.hostedAnonKey = server.anonKey();
    DeferredBackend backend(false, [&api, appConfig] { return api.createAppBackend(appConfig); });
    QSignalSpy events(&backend, &Backend::authStateChanged);

    const SignUpResult created =
        await(backend.signUp(u"rui@example.pt"_s, u"segredo1"_s, Json::object(), QString()));
    ASSERT_TRUE(created.session.has_value());
    EXPECT_FALSE(backend.isLocal());
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.last().at(0).value<Backend::AuthEvent>(), Backend::AuthEvent::SignedIn);

    const JsonString uid = toStd(backend.currentUserId());
    await(backend.from(u"clientes"_s).insert(Json{{"id", "m1"}, {"owner_id", uid}, {"nome", "Oficina"}}).execute());
    const Json rows = await(backend.from(u"clientes"_s).select(u"nome"_s).eq(u"owner_id"_s, uid).execute());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["nome"], "Oficina");

    // The server's refusal, thrown inside the module, arrives as the program's own error.
    try {
        await(backend.from(u"no_such_table"_s).select(u"*"_s).execute());
        FAIL() << "a missing table was read";
    } catch (const BackendError &error) {
        EXPECT_EQ(error.httpStatus(), 404);
    }
    await(backend.signOut());
    EXPECT_FALSE(backend.currentSession().has_value());
}
