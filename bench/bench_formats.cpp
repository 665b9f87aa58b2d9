// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/clients/cliente.h"
#include "core/common/iso8601.h"
#include "core/common/json_read.h"
#include "core/common/number_format.h"
#include "core/entry/per_year_data.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace lumedra;

// The value grows by 0.37 on every iteration, so each call formats a different number rather than
// one repeated input.
static void BM_FmtEur(benchmark::State &state)
{
    double x = 1234567.891;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lumedra::fmtEur(x));
        x += 0.37;
    }
}
BENCHMARK(BM_FmtEur);

static void BM_FmtPct(benchmark::State &state)
{
    // Starting at -3.456 and stepping by 0.01, the input turns positive after about 346
    // iterations, so both signs get formatted.
    double x = -3.456;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lumedra::fmtPct(x));
        x += 0.01;
    }
}
BENCHMARK(BM_FmtPct);

namespace {

// The sign-in preload's shape: 200 clients, two years each, rows stored as JSON text.
constexpr int kClients = 200;
// Each client gets one row per year listed here, so the staff and assumption sets hold 200 × 2 =
// 400 rows, while clienteRows holds 200.
constexpr int kYears[] = {2025, 2026};

// Values derive from n so the five staff differ; for n = 2: entry 2022, month 3, base price 1300,
// and a company vehicle at 350, since n is even.
Funcionario sampleFuncionario(int client, int n, int year)
{
    Funcionario f;
    f.id = u"f-%1-%2"_s.arg(client).arg(n);
    f.nome = u"Funcionário %1"_s.arg(n);
    f.funcao = u"Técnico"_s;
    f.entradaAno = 2020 + n;
    f.entradaMes = 1 + n;
    f.precoBase = 1200 + 50 * n;
    f.subsidioRefeicaoMensal = 132;
    f.temVeiculoEmpresa = n % 2 == 0;
    f.custoVeiculoEmpresaMensal = f.temVeiculoEmpresa ? 350 : 0;
    f.combustivelMensal = 80;
    f.seguroVidaMensal = 15.5;
    f.formacaoMensal = 40;
    f.medicinaTrabalhoMensal = 8.25;
    // All twelve months of the year get hours, billing and projects; commissions land only in
    // months 4, 8 and 12.
    for (int m = 1; m <= 12; ++m) {
        const YearMonth ym{year, m};
        f.horasTrabalhadasPorMes.insert(ym, 160 + m);
        f.faturacaoAtribuidaPorMes.insert(ym, 3000.5 + 10 * m);
        f.projetosPorMes.insert(ym, m % 4);
        if (m % 4 == 0)
            f.comissoesPorMes.insert(ym, 120.75);
    }
    f.premiosPorMes.insert({year, 12}, 500);
    // A copy of the base fixed costs, raised by 100, is stored for July, so each row also carries
    // one monthly override.
    FuncionarioFixosMensais fixos = f.fixosBase();
    fixos.precoBase += 100;
    f.fixosPorMes.insert({year, 7}, fixos);
    return f;
}

std::vector<QByteArray> pessoalRows()
{
    std::vector<QByteArray> rows;
    for (int c = 0; c < kClients; ++c) {
        for (int year : kYears) {
            QList<Funcionario> staff;
            for (int n = 0; n < 5; ++n)
                staff.append(sampleFuncionario(c, n, year));
            // Rows are pushed client by client, then year by year; the read benchmarks walk them
            // with a running index in that same order.
            rows.push_back(dumpJson(pessoalToData(staff)));
        }
    }
    return rows;
}

std::vector<QByteArray> pressupostosRows()
{
    std::vector<QByteArray> rows;
    for (int c = 0; c < kClients; ++c) {
        for (int year : kYears) {
            // Line times start on 3 November of the year before; each line sits 60 × (m × 3 + k)
            // seconds later, e.g. m = 12, k = 2 gives 2280 s, and no two (m, k) pairs share a
            // time.
            const QDateTime created(QDate(year - 1, 11, 3), QTime(9, 30, 15, 250), Qt::UTC);
            PressupostosMeses meses;
            for (int m = 1; m <= 12; ++m) {
                for (int k = 0; k < 3; ++k) {
                    PressupostoItem item;
                    item.id = u"%1%2%3"_s.arg(c).arg(m).arg(k);
                    // The type cycles through every type by (m + k) modulo their count, so the
                    // index stays in range.
                    item.tipo = allPressupostoTipos()[std::size_t((m + k) % kNumPressupostoTipos)];
                    item.descricao = u"Linha %1"_s.arg(k);
                    item.valor = 1000 + 12.5 * k;
                    item.criadoEm = created.addSecs(60 * (m * 3 + k));
                    meses[m].append(item);
                }
            }
            rows.push_back(dumpJson(pressupostosToData(meses)));
        }
    }
    return rows;
}

std::vector<QByteArray> clienteRows()
{
    std::vector<QByteArray> rows;
    for (int c = 0; c < kClients; ++c) {
        Cliente cl;
        cl.id = QString::number(1700000000000LL + c);
        cl.nome = u"Cliente %1, Lda."_s.arg(c);
        cl.nif = QString::number(500000000 + c);
        cl.responsavel = u"Responsável %1"_s.arg(c);
        cl.email = u"geral%1@exemplo.pt"_s.arg(c);
        cl.telemovel = u"912345678"_s;
        cl.anos = {2025, 2026};
        // The timestamps are replaced with text of six and of one fraction digits, so reading them
        // covers both precisions.
        Json row = cl.toDb(u"owner-1"_s);
        row["created_at"] = "2025-01-15T10:20:30.123456+00:00";
        row["updated_at"] = "2026-02-01T08:00:00.5+00:00";
        rows.push_back(dumpJson(row));
    }
    return rows;
}

} // namespace

// Staff rows as the sign-in preload reads them: text → JSON → employees on each client.
static void BM_ReadPessoalRows(benchmark::State &state)
{
    const std::vector<QByteArray> rows = pessoalRows();
    for (auto _ : state) {
        // A fresh set of empty clients each iteration keeps the applied data from piling up across
        // iterations.
        std::vector<Cliente> clientes(kClients);
        std::size_t r = 0;
        for (int c = 0; c < kClients; ++c) {
            for (int year : kYears) {
                const std::optional<Json> data = parseJson(rows[r++]);
                // A row that fails to parse is passed as null; any error text marks the run
                // skipped, but the loop still finishes.
                const QString error = applyPessoalData(clientes[std::size_t(c)], year, data ? &*data : nullptr);
                if (!error.isEmpty())
                    state.SkipWithError("read failed");
            }
        }
        benchmark::DoNotOptimize(clientes.data());
    }
    // Each iteration counts all 400 rows as items.
    state.SetItemsProcessed(state.iterations() * std::int64_t(rows.size()));
}
BENCHMARK(BM_ReadPessoalRows)->Unit(benchmark::kMillisecond);

// The same rows, the JSON reading alone.
static void BM_ParsePessoalRows(benchmark::State &state)
{
    // Parsing only, without applying, so the two costs can be told apart.
    const std::vector<QByteArray> rows = pessoalRows();
    for (auto _ : state) {
        for (const QByteArray &row : rows)
            benchmark::DoNotOptimize(parseJson(row));
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(rows.size()));
}
BENCHMARK(BM_ParsePessoalRows)->Unit(benchmark::kMillisecond);

// Monthly assumption rows: three lines a month, each with its creation time.
static void BM_ReadPressupostosRows(benchmark::State &state)
{
    const std::vector<QByteArray> rows = pressupostosRows();
    // The current time is taken once, outside the timed loop, so every iteration applies the same
    // time.
    const QDateTime now = QDateTime::currentDateTime();
    for (auto _ : state) {
        std::vector<Cliente> clientes(kClients);
        std::size_t r = 0;
        for (int c = 0; c < kClients; ++c) {
            for (int year : kYears) {
                const std::optional<Json> data = parseJson(rows[r++]);
                applyPressupostosData(clientes[std::size_t(c)], year, data ? &*data : nullptr, now);
            }
        }
        benchmark::DoNotOptimize(clientes.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(rows.size()));
}
BENCHMARK(BM_ReadPressupostosRows)->Unit(benchmark::kMillisecond);

static void BM_ClienteFromDb(benchmark::State &state)
{
    const std::vector<QByteArray> rows = clienteRows();
    for (auto _ : state) {
        std::vector<Cliente> clientes;
        clientes.reserve(rows.size());
        for (const QByteArray &row : rows)
            clientes.push_back(Cliente::fromDb(parseJson(row).value_or(Json()), 2026));
        benchmark::DoNotOptimize(clientes.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(rows.size()));
}
BENCHMARK(BM_ClienteFromDb)->Unit(benchmark::kMicrosecond);

static void BM_ParseIsoDateTime(benchmark::State &state)
{
    // Four forms: no zone, an offset with microseconds, a date alone, and UTC marked with Z.
    const QString texts[] = {u"2026-03-07T14:05:09.123"_s, u"2025-01-15T10:20:30.123456+00:00"_s,
                             u"2026-03-07"_s, u"2026-03-07T14:05:09.123Z"_s};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(parseIsoDateTime(texts[i]));
        // The index cycles through the four texts, so each form gets timed in turn.
        i = (i + 1) % std::size(texts);
    }
}
BENCHMARK(BM_ParseIsoDateTime);

BENCHMARK_MAIN();
