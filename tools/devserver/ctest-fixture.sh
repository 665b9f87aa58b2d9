#!/usr/bin/env bash
# CTest fixture around start-local.sh: "start <state-dir> <devserver> [options]" brings the
# database and server up in the background and returns once they answer; "stop <state-dir>"
# ends them. Tests read <state-dir>/devserver.env.
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cmd="$1"; state="$2"; shift 2
env_file="$state/devserver.env"

stop() {
  [[ -f "$env_file.pid" ]] || return 0
  local pid; pid="$(cat "$env_file.pid")"
  kill -TERM "$pid" 2>/dev/null || return 0
  for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null || true
}

case "$cmd" in
  start)
    devserver="$1"; shift
    stop
    rm -rf "$state"; mkdir -p "$state"
    # Own session and no shared pipes, so CTest does not wait for the server to end.
    LUMEDRA_DEVSERVER="$devserver" LUMEDRA_DEV_STATE_FILE="$env_file" \
      setsid "$HERE/start-local.sh" "$@" >"$state/start.log" 2>&1 </dev/null &
    launcher=$!
    for _ in $(seq 1 900); do
      [[ -f "$env_file" ]] && exit 0
      kill -0 "$launcher" 2>/dev/null || break
      sleep 0.1
    done
    echo "devserver fixture did not start:" >&2
    cat "$state/start.log" >&2
    stop
    exit 1
    ;;
  stop)
    stop
    ;;
  *)
    echo "usage: $0 start|stop <state-dir> ..." >&2; exit 2;;
esac
