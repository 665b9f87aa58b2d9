#!/usr/bin/env bash
# Runs every libFuzzer target for a while: the readers of outside data under AddressSanitizer
# and UndefinedBehaviorSanitizer, starting from the corpora in tests/fixtures/fuzz.
#
# Usage: bench/fuzz/run.sh [seconds] [target...]
#   seconds  how long each target runs (default 60)
#   target   names from tests/fuzz/CMakeLists.txt (default: all)
# Environment: LUMEDRA_FUZZ_BUILD_DIR (default build-fuzz), LUMEDRA_FUZZ_JOBS (targets run at
# once, default 1).
#
# New inputs that reach new code stay in build-fuzz/corpus/<target>; an input that crashes a
# target is written into tests/fixtures/fuzz/<target>/ as crash-<hash>, so that it becomes part
# of the ordinary corpus test once committed. Each target's line in the summary gives its
# executions and whether it found anything. Needs clang (scripts/setup.sh installs it).
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
BUILD="${LUMEDRA_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
JOBS="${LUMEDRA_FUZZ_JOBS:-1}"
SECONDS_EACH="${1:-60}"
shift || true
[[ "$SECONDS_EACH" =~ ^[0-9]+$ ]] || { echo "usage: $0 [seconds] [target...]" >&2; exit 2; }

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DLUMEDRA_FUZZ=ON >/dev/null
mapfile -t ALL < <(sed -n '/^set(LUMEDRA_FUZZ_TARGETS/,/)/p' "$ROOT/tests/fuzz/CMakeLists.txt" \
  | tr ' ()' '\n\n\n' | grep -v -e '^$' -e '^set$' -e '^LUMEDRA_FUZZ_TARGETS$')
TARGETS=("$@")
((${#TARGETS[@]})) || TARGETS=("${ALL[@]}")
ninja -C "$BUILD" "${TARGETS[@]/#/fuzz_}"

LOGS="$BUILD/fuzz-logs"
mkdir -p "$LOGS"
run_one() {
  local name="$1" seeds="$ROOT/tests/fixtures/fuzz/$1" work="$BUILD/corpus/$1"
  mkdir -p "$work"
  "$BUILD/tests/fuzz/fuzz_$name" -max_total_time="$SECONDS_EACH" -print_final_stats=1 \
    -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$seeds/" "$work" "$seeds" \
    >"$LOGS/$name.log" 2>&1 && echo ok >"$LOGS/$name.status" || echo "FOUND A FAULT" >"$LOGS/$name.status"
}
export -f run_one
export BUILD ROOT SECONDS_EACH LOGS
printf '%s\n' "${TARGETS[@]}" | xargs -P "$JOBS" -I{} bash -c 'run_one {}'

failed=0
printf '%-16s %14s %10s  %s\n' target executions exec/s result
for name in "${TARGETS[@]}"; do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$LOGS/$name.log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$LOGS/$name.log" | tail -1)
  status=$(cat "$LOGS/$name.status")
  [[ "$status" == ok ]] || failed=1
  printf '%-16s %14s %10s  %s\n' "$name" "${runs:-?}" "${rate:-?}" "$status"
done
((failed == 0)) || echo "see $LOGS/<target>.log; the crashing inputs are in tests/fixtures/fuzz/<target>/" >&2
exit "$failed"
