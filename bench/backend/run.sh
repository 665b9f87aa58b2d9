#!/usr/bin/env bash
# Side-by-side back-end benchmark: Lumedra's hosted client against the official JavaScript
# client on one local stand-in server (loopback, throwaway PostgreSQL), plus the embedded store.
# Operations: saving one year's staff of 50 employees, loading 200 clients.
#
# Usage: bench/backend/run.sh [--runs N] [--rounds R] [--check]
#   --runs N    measured calls per operation and round (default 100, after 10 warm-up calls)
#   --rounds R  rounds of the embedded store, then alternating rounds of the two clients after
#               one warm-up round each (default 3)
#   --check     exit 1 when a ratio misses its target
# Needs a configured build/ (scripts/setup.sh), node and npm; not part of CI.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
BUILD="${LUMEDRA_BUILD_DIR:-$ROOT/build}"
RUNS=100
ROUNDS=3
CHECK=0
while (($#)); do
  case "$1" in
    --runs) RUNS="$2"; shift 2;;
    --rounds) ROUNDS="$2"; shift 2;;
    --check) CHECK=1; shift;;
    *) echo "usage: $0 [--runs N] [--rounds R] [--check]" >&2; exit 2;;
  esac
done

[[ -f "$BUILD/build.ninja" || -f "$BUILD/Makefile" ]] \
  || { echo "run.sh: no configured build in $BUILD (run scripts/setup.sh)" >&2; exit 2; }
command -v node >/dev/null && command -v npm >/dev/null \
  || { echo "run.sh: node and npm are needed (apt-get install nodejs npm)" >&2; exit 2; }

cmake --build "$BUILD" --target bench_backend lumedra-devserver >/dev/null
BENCH="$BUILD/bench/bench_backend"
if [[ ! -d "$HERE/js/node_modules/@supabase/supabase-js" ]]; then
  (cd "$HERE/js" && npm install --no-audit --no-fund >/dev/null)
fi

WORK="$(mktemp -d "${TMPDIR:-/tmp}/lumedra-bench-backend.XXXXXX")"
SERVER_PID=""
cleanup() {
  set +e
  if [[ -n "$SERVER_PID" ]]; then
    kill -TERM "$SERVER_PID" 2>/dev/null
    wait "$SERVER_PID" 2>/dev/null
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The embedded store first, before the server and its database start: their background work
# (checkpoints, autovacuum after the bench's writes) is not the embedded store's cost. It gets
# as many rounds as the two clients, each a process of its own, and the same median over them.
: >"$WORK/results"
for r in $(seq 1 "$ROUNDS"); do
  "$BENCH" --only local --runs "$RUNS" --warmup 10 | grep '^RESULT' >>"$WORK/results"
done

LUMEDRA_DEVSERVER="$BUILD/tools/devserver/lumedra-devserver" \
  "$ROOT/tools/devserver/start-local.sh" --auto-confirm >"$WORK/server.out" 2>"$WORK/server.err" </dev/null &
SERVER_PID=$!
for _ in $(seq 1 1200); do
  grep -q '^LUMEDRA_SUPABASE_ANON_KEY=' "$WORK/server.out" && break
  kill -0 "$SERVER_PID" 2>/dev/null || { cat "$WORK/server.err" >&2; SERVER_PID=""; exit 1; }
  sleep 0.1
done
URL="$(sed -n 's/^LUMEDRA_SUPABASE_URL=//p' "$WORK/server.out")"
KEY="$(sed -n 's/^LUMEDRA_SUPABASE_ANON_KEY=//p' "$WORK/server.out")"
[[ -n "$KEY" ]] || { echo "run.sh: the server did not come up" >&2; cat "$WORK/server.err" >&2; exit 1; }
export LUMEDRA_SUPABASE_URL="$URL" LUMEDRA_SUPABASE_ANON_KEY="$KEY"

"$BENCH" --write-fixture "$WORK/fixture.json"
cpp() { "$BENCH" --only hosted --runs "$1" --warmup "$2"; }
# Node 20 gives the client its WebSocket constructor only behind this switch (no socket is opened).
js() { node --experimental-websocket "$HERE/js/bench.mjs" --fixture "$WORK/fixture.json" --runs "$1" --warmup "$2"; }

echo "server $URL; $ROUNDS rounds of $RUNS calls per operation and client" >&2
cpp 20 5 >/dev/null
js 20 5 >/dev/null
for r in $(seq 1 "$ROUNDS"); do
  echo "round $r/$ROUNDS" >&2
  cpp "$RUNS" 10 | grep '^RESULT' >>"$WORK/results"
  js "$RUNS" 10 | grep '^RESULT' >>"$WORK/results"
done

# Per client and operation: the median of the rounds' median wall times and the mean CPU time
# per call; then the ratios against their targets.
awk -v check="$CHECK" '
  function med(list,   n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 2; i <= n; i++) { t = a[i] + 0; for (j = i - 1; j >= 1 && a[j] + 0 > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return a[int((n + 1) / 2)]
  }
  {
    key = $2 " " $3
    for (f = 4; f <= NF; f++) { split($f, kv, "="); v[kv[1]] = kv[2] }
    wall[key] = wall[key] " " v["wall_ms"]; cpu[key] += v["cpu_ms"]; n[key]++
  }
  END {
    printf "%-13s %-15s %12s %14s\n", "operation", "client", "wall ms/call", "CPU ms/call"
    split("save_staff load_clients", ops, " ")
    split("lumedra-hosted supabase-js lumedra-local", clients, " ")
    for (o = 1; o <= 2; o++) for (c = 1; c <= 3; c++) {
      key = clients[c] " " ops[o]
      if (!(key in n)) continue
      W[key] = med(wall[key]); C[key] = cpu[key] / n[key]
      printf "%-13s %-15s %12.3f %14.3f\n", ops[o], clients[c], W[key], C[key]
    }
    print ""
    printf "%-13s %-40s %8s %9s\n", "operation", "ratio", "value", "target"
    miss = 0
    for (o = 1; o <= 2; o++) {
      h = "lumedra-hosted " ops[o]; j = "supabase-js " ops[o]; l = "lumedra-local " ops[o]
      r = C[h] / C[j]; ok = r <= 1.0; miss += !ok
      printf "%-13s %-40s %8.2f %9s %s\n", ops[o], "CPU lumedra / supabase-js", r, "<= 1.0", ok ? "ok" : "MISSED"
      r = W[h] / W[j]; ok = r <= 1.0; miss += !ok
      printf "%-13s %-40s %8.2f %9s %s\n", ops[o], "wall lumedra / supabase-js", r, "<= 1.0", ok ? "ok" : "MISSED"
      r = W[h] / W[l]; ok = r >= 10; miss += !ok
      printf "%-13s %-40s %8.1f %9s %s\n", ops[o], "wall via server / embedded store", r, ">= 10", ok ? "ok" : "MISSED"
    }
    exit (check && miss) ? 1 : 0
  }' "$WORK/results"
