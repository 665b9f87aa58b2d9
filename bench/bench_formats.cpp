// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "common/number_format.h"

#include <benchmark/benchmark.h>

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
    double x = -3.456;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lumedra::fmtPct(x));
        x += 0.01;
    }
}
BENCHMARK(BM_FmtPct);

BENCHMARK_MAIN();
