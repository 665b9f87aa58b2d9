// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "ui/shell/app_context.h"
#include "app/app_frame.h"
#include "ui/shell/app_shell.h"
#include "ui/auth/auth_gate.h"
#include "app/lumedra_app.h"
#include "support/fake_desktop_services.h"
#include "storage/client_rows.h"
#include "storage/local/local_backend.h"

#include "support/gui_test_helpers.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

namespace lumedra::test {

/// The whole frame over a temporary embedded store and the recording desktop fake.
struct FrameFixture {
    // Declared first so the temporary folder exists before the backend opens its file there.
    // Members are destroyed in reverse order, so it is also removed last, after the app and the
    // backend.
    QTemporaryDir dir;
    std::unique_ptr<Backend> backend;
    FakeDesktopServices desktop;
    // Holds plain pointers to backend and desktop. Both are declared above it, so they outlive it.
    AppContext ctx;
    std::unique_ptr<LumedraApp> app;

    // A custom backend replaces the store. When none is given, an embedded store is created inside
    // the temporary folder.
    explicit FrameFixture(std::unique_ptr<Backend> custom = nullptr)
    {
        backend = custom ? std::move(custom) : makeLocalBackend(dir.path());
        ctx.backend = backend.get();
        ctx.desktop = &desktop;
        ctx.config.authorName = QStringLiteral("Equipa Teste");
        ctx.config.institutionalDomains = {QStringLiteral("up.pt")};
        // The clock is fixed at 2026-05-04 10:30, so anything the pages date comes out the same on
        // every run.
        ctx.clock = [] { return QDateTime(QDate(2026, 5, 4), QTime(10, 30)); };
        desktop.setExportDir(dir.path());
        // Local settings and the profile folder (backups, attachments) stay inside the test.
        ctx.settingsFile = QDir(dir.path()).filePath(QStringLiteral("settings.ini"));
        // Starts from an empty environment and sets only USERPROFILE, so no variable of the
        // machine running the tests reaches the app.
        ctx.environment = QProcessEnvironment();
        ctx.environment.insert(QStringLiteral("USERPROFILE"), QDir(dir.path()).filePath(QStringLiteral("profile")));
        useSaveCycleFlush(ctx);
    }

    ~FrameFixture()
    {
        // The app goes first because the factory lambda in start() captures this and ctx points
        // into the fixture. Processing events afterwards lets work queued during teardown run
        // while backend, desktop and ctx still exist.
        app.reset();
        QCoreApplication::processEvents();
    }

    static std::unique_ptr<Backend> makeLocalBackend(const QString &folder)
    {
        LocalBackend::Options options;
        options.databasePath = QDir(folder).filePath(QStringLiteral("store.sqlite3"));
        options.passwordIterations = 1000; // quick hashes for tests
        return std::make_unique<LocalBackend>(std::move(options));
    }

    void start()
    {
        // The factory receives the new root. The theme is only known once the root exists, so it
        // is stored in ctx before the auth gate, the first page, is built from ctx.
        app = std::make_unique<LumedraApp>([this](LumedraApp &root, QWidget *parent) -> Page * {
            ctx.theme = &root.theme();
            return makeAuthGate(root, ctx, parent);
        });
        // A fixed size, then one round of events, so layout is done before tests look widgets up
        // by name.
        app->window()->resize(1200, 800);
        app->window()->show();
        QCoreApplication::processEvents();
    }

    QWidget *window() const { return app->window(); }
    // Both lookups return null when the page is absent; the shell is null while the sign-in screen
    // shows.
    AuthGate *gate() const { return window()->findChild<AuthGate *>(); }
    AppShell *shell() const { return window()->findChild<AppShell *>(); }

    template<typename T>
    T *w(const QString &name) const
    {
        return child<T>(window(), name);
    }

    /// An account that exists and is signed out.
    void createAccount(const QString &email, const QString &password)
    {
        // Signs up with empty metadata and no redirect. If that left a session open, it is closed
        // so the account begins signed out.
        QCoro::waitFor(backend->signUp(email, password, Json::object(), QString()));
        if (backend->currentSession())
            QCoro::waitFor(backend->signOut());
    }

    /// Signs in through the form and waits for the shell and its first load.
    bool signInThroughForm(const QString &email, const QString &password)
    {
        auto *e = w<QLineEdit>(QStringLiteral("loginEmailEdit"));
        auto *p = w<QLineEdit>(QStringLiteral("loginPasswordEdit"));
        auto *b = w<QPushButton>(QStringLiteral("loginButton"));
        // A missing field has already been reported as a test failure by child(); here it only
        // ends the attempt.
        if (!e || !p || !b)
            return false;
        e->setText(email);
        p->setText(password);
        QTest::mouseClick(b, Qt::LeftButton);
        // Succeeds only once the shell exists, is visible and has finished its first load, within
        // 10 s.
        return waitUntil([this] { return shell() && !shell()->isLoading() && shell()->isVisible(); }, 10000);
    }

    /// Inserts a client row for the signed-in user.
    void insertCliente(const Cliente &c)
    {
        // The row is built from currentUserId(), so a user must be signed in on this backend.
        // clientesConflictTarget is passed as the upsert's conflict target.
        QCoro::waitFor(backend->from(QStringLiteral("clientes")).upsert(c.toDb(backend->currentUserId()), clientesConflictTarget).execute());
    }
};

} // namespace lumedra::test
