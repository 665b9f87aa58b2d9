#!/usr/bin/env bash
# Start-up to the shell: a kept session (in the embedded store's file) and a portfolio of N
# clients with two years of staff each in the embedded store; `lumedra` runs until the first
# frame that shows them, alternately with the toolkit's floor.
#
# Usage: bench/startup/run_shell.sh [--runs N] [--clients N] [--check]
# Runs under Xvfb unless QT_QPA_PLATFORM is set, with a session bus as on a desktop (needs
# dbus-run-session).
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
BUILD="${LUMEDRA_BUILD_DIR:-$ROOT/build}"
RUNS=15
CLIENTS=200
CHECK=""
while (($#)); do
  case "$1" in
    --runs) RUNS="$2"; shift 2;;
    --clients) CLIENTS="$2"; shift 2;;
    --check) CHECK=--check; shift;;
    *) echo "usage: $0 [--runs N] [--clients N] [--check]" >&2; exit 2;;
  esac
done

if [[ -z "${LUMEDRA_BENCH_NO_BUILD:-}" ]]; then
  cmake --build "$BUILD" --target lumedra bench_startup bench_minimal_widgets bench_seed_shell >/dev/null
fi

tmp="$(mktemp -d "${TMPDIR:-/tmp}/lumedra-bench-shell.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
mkdir -m 700 "$tmp/run" "$tmp/home"
# The store and the settings live in this throwaway home.
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/data" XDG_CONFIG_HOME="$tmp/home/config" XDG_RUNTIME_DIR="$tmp/run"
unset LUMEDRA_SUPABASE_URL LUMEDRA_SUPABASE_ANON_KEY

display=()
[[ -n "${QT_QPA_PLATFORM:-}" ]] || display=(xvfb-run -a)

export BUILD CLIENTS RUNS CHECK
dbus-run-session -- bash -c '
  set -euo pipefail
  "$BUILD/bench/bench_seed_shell" --clients "$CLIENTS" >/dev/null
  exec "$@" "$BUILD/bench/bench_startup" --runs "$RUNS" --home "$HOME" --end shell $CHECK \
    "$BUILD/src/app/lumedra" "$BUILD/bench/bench_minimal_widgets"
' bench ${display[@]+"${display[@]}"}
