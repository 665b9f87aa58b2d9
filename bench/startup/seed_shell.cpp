// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// Prepares the start-up benchmark's second case: in the current HOME/XDG folders (the same
// ones `lumedra` will use), an embedded store with one account, N clients with two years of
// staff each, and that account's session kept, exactly as a sign-in leaves it.
//
//   bench_seed_shell [--clients N]
#include "core/common/app_config.h"
#include "core/clients/cliente.h"
#include "core/entry/funcionario.h"
#include "storage/backend_factory.h"
#include "storage/client_rows.h"
#include "storage/year_rows.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QCoro/QCoroTask>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds five staff records for one client. Each id joins the client index and the position, so
// index 3 gives f3-0 to f3-4 and no two clients share an id. The base price rises by 50 per
// position, from 950 to 1150.
Json staffOf(int clientIndex)
{
    Json staff = Json::array();
    for (int i = 0; i < 5; ++i) {
        Funcionario f;
        f.id = u"f%1-%2"_s.arg(clientIndex).arg(i);
        f.nome = u"Pessoa %1 %2"_s.arg(clientIndex).arg(i);
        f.funcao = u"Técnico"_s;
        f.precoBase = 950.0 + 50.0 * i;
        staff.push_back(f.toJson());
    }
    return staff;
}

// Returns 2 when the configuration selects a hosted back end. Otherwise it returns 1 if no session
// is left after all the writes, and 0 on success. A thrown exception goes to the caller.
QCoro::Task<int> seed(int count)
{
    const AppConfig config = loadAppConfig(defaultUserConfigFile(), QProcessEnvironment::systemEnvironment()).config;
    if (!config.usesEmbeddedStore()) {
        std::fprintf(stderr, "bench_seed_shell: the configuration selects a hosted back end\n");
        co_return 2;
    }
    std::unique_ptr<Backend> backend = createAppBackend(config);
    Json meta = Json::object();
    meta["full_name"] = "Bench Consultant";
    meta["app"] = "lumedra";
    // The sign-up's result is never inspected. The sign-in that follows is what makes
    // currentUserId available.
    co_await backend->signUp(u"bench@lumedra.pt"_s, u"bench-startup-2026"_s, meta, QString());
    co_await backend->signInWithPassword(u"bench@lumedra.pt"_s, u"bench-startup-2026"_s);
    const QString uid = backend->currentUserId();
    for (int i = 0; i < count; ++i) {
        Cliente c;
        // Each id is a fixed base plus the index, so a second run produces the same ids and the
        // upsert meets the same rows again.
        c.id = QString::number(1735689600000LL + i);
        c.nome = u"Cliente %1 Lda."_s.arg(i + 1);
        // Tax numbers differ only by index: index 0 gives 500000000 and index 199 gives 500000199.
        c.nif = QString::number(500000000 + i);
        c.responsavel = u"Responsável %1"_s.arg(i + 1);
        c.email = u"geral%1@exemplo.pt"_s.arg(i + 1);
        c.anos = {2025, 2026};
        // The client row is written before its staff rows. The same staffOf(i) list goes into both
        // years, so 2025 and 2026 carry identical staff.
        co_await backend->from(u"clientes"_s).upsert(c.toDb(uid), clientesConflictTarget).execute();
        for (int ano : c.anos)
            co_await upsertStaffRow(*backend, c.id, ano, staffOf(i));
    }
    if (!backend->currentSession()) {
        std::fprintf(stderr, "bench_seed_shell: no session after signing in\n");
        co_return 1;
    }
    std::printf("seeded %d clients for %s\n", count, qPrintable(uid));
    co_return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The program's identity decides where its store and settings live.
    QCoreApplication::setOrganizationName(u"Lumedra"_s);
    QCoreApplication::setApplicationName(u"Lumedra"_s);
    // Any value below 1 becomes 1: --clients 0 gives 1, and --clients abc gives 1 because atoi
    // returns 0. A --clients with nothing after it is ignored.
    int count = 200;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--clients" && i + 1 < argc)
            count = std::max(1, std::atoi(argv[++i]));
    }
    // Stays 2 unless the task writes a result through its pointer.
    int rc = 2;
    // Deferred so the coroutine starts inside the running event loop, which its awaits need in
    // order to resume.
    QTimer::singleShot(0, &app, [&] {
        // An immediately invoked coroutine lambda. It takes n and the result pointer as
        // parameters, so its frame holds them. rc itself lives in main until exec returns.
        [](int n, int *out) -> QCoro::Task<> {
            try {
                *out = co_await seed(n);
            } catch (const std::exception &e) {
                std::fprintf(stderr, "bench_seed_shell: %s\n", e.what());
                *out = 1;
            }
            // Reached on both the success path and the exception path, so the event loop always
            // ends once the task finishes.
            QCoreApplication::quit();
        }(count, &rc);
    });
    app.exec();
    return rc;
}
