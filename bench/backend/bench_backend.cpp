// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// Back-end round trips: saving one year's staff (50 employees) and loading 200 clients, through
// the hosted client against a server, and through the embedded store on a temporary SQLite
// file. Prints per-call wall time (median) and this process's CPU time per call.
//
//   bench_backend [--url URL --key KEY] [--runs N] [--warmup W] [--only hosted|local]
//                 [--write-fixture FILE]
//
// URL and key default to LUMEDRA_SUPABASE_URL / LUMEDRA_SUPABASE_ANON_KEY. Each run signs up a
// fresh bench user (the server must confirm sign-ups at once) and creates its 200 clients.
// --write-fixture writes the staff array and client rows as JSON and exits, so another client
// can send exactly the same payloads. Result lines:
//   RESULT <client> <operation> runs=N wall_ms=<median> cpu_ms=<per call>
#include "core/entry/funcionario.h"
#include "storage/backend_error.h"
#include "storage/local/local_backend.h"
#include "storage/hosted/supabase_backend.h"
#include "storage/year_rows.h"
#include "support/await_task.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUuid>

#include <ctime>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kAno = 2026;
constexpr int kStaff = 50;
constexpr int kClients = 200;

struct Stats {
    int runs = 0;
    double wallMedianMs = 0;
    double cpuPerCallMs = 0;
};

/// The CPU time of the whole process (every thread), precise enough to sum call by call.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

Stats summarise(std::vector<double> wall, double cpuTotal)
{
    Stats s;
    s.runs = int(wall.size());
    std::sort(wall.begin(), wall.end());
    s.wallMedianMs = wall[wall.size() / 2];
    s.cpuPerCallMs = cpuTotal / double(wall.size());
    return s;
}

// A deterministic, plausible staff: salaries, allowances, company cars for some, a year of
// hours and attributed revenue, commissions, a Christmas bonus and a mid-year raise.
Json makeStaff()
{
    static const char *const nomes[] = {"Ana", "Rui", "Marta", "João", "Inês", "Pedro", "Sofia",
                                        "Tiago", "Beatriz", "Miguel", "Carla", "Nuno"};
    static const char *const apelidos[] = {"Silva", "Santos", "Ferreira", "Pereira", "Oliveira",
                                           "Costa", "Rodrigues", "Martins", "Sousa", "Gomes"};
    static const char *const funcoes[] = {"Técnico comercial", "Administrativa", "Contabilista",
                                          "Operador de armazém", "Gestor de projeto", "Motorista"};
    std::mt19937 rng(20260101);
    const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    Json staff = Json::array();
    for (int i = 0; i < kStaff; ++i) {
        Funcionario f;
        f.id = u"func-%1"_s.arg(i + 1, 4, 10, QChar(u'0'));
        f.nome = QString::fromUtf8(nomes[pick(0, 11)]) + u' ' + QString::fromUtf8(apelidos[pick(0, 9)]);
        const int role = pick(0, 5);
        f.funcao = QString::fromUtf8(funcoes[role]);
        f.entradaAno = pick(2015, 2026);
        f.entradaMes = pick(1, 12);
        f.precoBase = 870 + 10 * pick(0, 230);
        f.subsidioRefeicaoMensal = pick(0, 1) ? 6.0 * 22 : 10.2 * 22;
        f.temVeiculoEmpresa = role == 0 || role == 4;
        if (f.temVeiculoEmpresa) {
            f.custoVeiculoEmpresaMensal = 320 + 5 * pick(0, 30);
            f.combustivelMensal = 120 + pick(0, 120);
            f.portagensMensal = 20 + pick(0, 60);
            f.seguroAutomovelMensal = 38.5;
        }
        f.seguroVidaMensal = 12.75;
        f.formacaoMensal = 25;
        f.medicinaTrabalhoMensal = 8.5;
        f.outrosMensal = pick(0, 3) == 0 ? 15 : 0;
        for (int m = 1; m <= 12; ++m) {
            const YearMonth ym{kAno, m};
            f.horasTrabalhadasPorMes.insert(ym, 160 + pick(0, 16));
            if (role == 0 || role == 4) {
                f.faturacaoAtribuidaPorMes.insert(ym, 4000 + 50 * pick(0, 160));
                if (m % 3 == 0)
                    f.comissoesPorMes.insert(ym, 150 + 10 * pick(0, 40));
                f.projetosPorMes.insert(ym, pick(1, 6));
            }
        }
        f.premiosPorMes.insert(YearMonth{kAno, 12}, 250 + 50 * pick(0, 10));
        if (i % 5 == 0) {
            FuncionarioFixosMensais raise = f.fixosBase();
            raise.precoBase += 50;
            for (int m = 7; m <= 12; ++m)
                f.fixosPorMes.insert(YearMonth{kAno, m}, raise);
        }
        staff.push_back(f.toJson());
    }
    return staff;
}

// The 200 clients' columns except id and owner_id, which each user's run assigns.
Json makeClientTemplates()
{
    static const char *const ramos[] = {"Café", "Oficina", "Padaria", "Clínica", "Papelaria",
                                        "Transportes", "Construções", "Consultores"};
    Json rows = Json::array();
    for (int i = 0; i < kClients; ++i) {
        Json c = Json::object();
        c["nome"] = std::string(ramos[i % 8]) + " Exemplo " + std::to_string(i + 1) + ", Lda";
        c["nif"] = std::to_string(500000000 + i * 7919);
        c["responsavel"] = "Responsável " + std::to_string(i + 1);
        c["email"] = "geral" + std::to_string(i + 1) + "@exemplo.pt";
        c["telemovel"] = std::to_string(912000000 + i * 37);
        c["tipo_cliente"] = "consultoria";
        c["idioma_preferido"] = i % 4 == 0 ? "en" : "pt";
        c["anos"] = Json::array({2025, 2026});
        rows.push_back(std::move(c));
    }
    return rows;
}

struct Target {
    QString label;
    Backend *backend;
};

QCoro::Task<QString> prepare(Backend &backend, Json clientTemplates)
{
    const QString email = u"bench-%1@example.test"_s.arg(QUuid::createUuid().toString(QUuid::Id128));
    const QString password = u"bench-%1"_s.arg(QUuid::createUuid().toString(QUuid::Id128));
    const SignUpResult created = co_await backend.signUp(email, password, Json::object(), QString());
    if (!created.session)
        co_await backend.signInWithPassword(email, password);
    const QString uid = backend.currentUserId();
    if (uid.isEmpty())
        throw BackendError(0, u"bench"_s, u"no session after sign-up (start the server with --auto-confirm)"_s);

    Json rows = Json::array();
    for (Json c : clientTemplates) {
        c["id"] = toStd(QUuid::createUuid().toString(QUuid::WithoutBraces));
        c["owner_id"] = toStd(uid);
        rows.push_back(std::move(c));
    }
    const QString first = toQ(rows[0]["id"].get<std::string>());
    co_await backend.from(u"clientes"_s).insert(std::move(rows)).execute();
    co_return first;
}

QCoro::Task<Stats> benchSave(Backend &backend, QString clienteId, Json staff, int warmup, int runs)
{
    for (int i = 0; i < warmup; ++i)
        co_await upsertStaffRow(backend, clienteId, kAno, staff);
    // Each call gets a staff tree of its own, made just before the call and outside its
    // measurement: the save cycle builds the tree from the staff list right before it saves, so
    // the tree is fresh in the cache, as the JavaScript side's fixture is. Trees made all at
    // once beforehand would be long cold by their turn, and walking one cost more than the save.
    std::vector<double> wall;
    wall.reserve(runs);
    double cpu = 0;
    for (int i = 0; i < runs; ++i) {
        Json payload = staff;
        const double c0 = cpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        co_await upsertStaffRow(backend, clienteId, kAno, std::move(payload));
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        cpu += cpuMs() - c0;
    }
    const Json stored = co_await selectYearData(backend, YearTables::pessoal, clienteId, kAno);
    if (!stored.is_array() || stored.size() != std::size_t(kStaff))
        throw BackendError(0, u"bench"_s, u"the saved staff did not read back"_s);
    co_return summarise(std::move(wall), cpu);
}

QCoro::Task<Stats> benchLoad(Backend &backend, int warmup, int runs)
{
    const QString uid = backend.currentUserId();
    std::vector<double> wall;
    wall.reserve(runs);
    double cpu0 = 0;
    for (int i = -warmup; i < runs; ++i) {
        if (i == 0)
            cpu0 = cpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        const Json rows = co_await backend.from(u"clientes"_s).select(u"*"_s).eq(u"owner_id"_s, toStd(uid)).execute();
        if (i >= 0)
            wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (rows.size() != std::size_t(kClients))
            throw BackendError(0, u"bench"_s, u"expected %1 clients, got %2"_s.arg(kClients).arg(rows.size()));
    }
    co_return summarise(std::move(wall), cpuMs() - cpu0);
}

void print(const QString &label, const char *op, const Stats &s)
{
    std::printf("RESULT %s %s runs=%d wall_ms=%.3f cpu_ms=%.3f\n", qPrintable(label), op, s.runs,
                s.wallMedianMs, s.cpuPerCallMs);
    std::fflush(stdout);
}

QCoro::Task<> runTarget(Target target, int warmup, int runs)
{
    const Json staff = makeStaff();
    const QString clienteId = co_await prepare(*target.backend, makeClientTemplates());
    const Stats save = co_await benchSave(*target.backend, clienteId, staff, warmup, runs);
    print(target.label, "save_staff", save);
    const Stats load = co_await benchLoad(*target.backend, warmup, runs);
    print(target.label, "load_clients", load);
}

bool writeFixture(const QString &path)
{
    Json fixture = Json::object();
    fixture["ano"] = kAno;
    fixture["staff"] = makeStaff();
    fixture["clients"] = makeClientTemplates();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const std::string text = fixture.dump();
    file.write(text.data(), qint64(text.size()));
    return file.commit();
}

int usage()
{
    std::fprintf(stderr, "usage: bench_backend [--url URL --key KEY] [--runs N] [--warmup W] "
                         "[--only hosted|local] [--write-fixture FILE]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString url = qEnvironmentVariable("LUMEDRA_SUPABASE_URL");
    QString key = qEnvironmentVariable("LUMEDRA_SUPABASE_ANON_KEY");
    QString only;
    int runs = 100;
    int warmup = 10;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == u"--url"_s && hasValue)
            url = args[++i];
        else if (a == u"--key"_s && hasValue)
            key = args[++i];
        else if (a == u"--runs"_s && hasValue)
            runs = args[++i].toInt();
        else if (a == u"--warmup"_s && hasValue)
            warmup = args[++i].toInt();
        else if (a == u"--only"_s && hasValue)
            only = args[++i];
        else if (a == u"--write-fixture"_s && hasValue)
            return writeFixture(args[++i]) ? 0 : 1;
        else
            return usage();
    }
    if (runs < 1 || warmup < 0 || (!only.isEmpty() && only != u"hosted"_s && only != u"local"_s))
        return usage();
    const bool hosted = only != u"local"_s;
    const bool local = only != u"hosted"_s;
    if (hosted && (url.isEmpty() || key.isEmpty())) {
        std::fprintf(stderr, "bench_backend: no server URL/key (--url/--key or LUMEDRA_SUPABASE_URL/_ANON_KEY)\n");
        return 2;
    }

    try {
        if (hosted) {
            SupabaseBackend::Options options;
            options.url = url;
            options.anonKey = key;
            SupabaseBackend backend(std::move(options));
            test::await(runTarget(Target{u"lumedra-hosted"_s, &backend}, warmup, runs));
        }
        if (local) {
            QTemporaryDir dir;
            if (!dir.isValid()) {
                std::fprintf(stderr, "bench_backend: no temporary folder\n");
                return 1;
            }
            LocalBackend::Options options;
            options.databasePath = dir.filePath(u"bench.sqlite3"_s);
            LocalBackend backend(std::move(options));
            test::await(runTarget(Target{u"lumedra-local"_s, &backend}, warmup, runs));
        }
    } catch (const BackendError &error) {
        std::fprintf(stderr, "bench_backend: %s (%s)\n", qPrintable(error.message()), qPrintable(error.code()));
        return 1;
    }
    return 0;
}
