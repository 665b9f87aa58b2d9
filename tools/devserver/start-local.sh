#!/usr/bin/env bash
# Starts a throwaway PostgreSQL cluster in a temporary folder and lumedra-devserver on a free
# loopback port, prints LUMEDRA_SUPABASE_URL=... and LUMEDRA_SUPABASE_ANON_KEY=... as its last
# two lines and stays in the foreground until interrupted; then removes everything it made.
# Development and tests only.
#
# Usage: tools/devserver/start-local.sh [--auto-confirm] [other lumedra-devserver options]
# Environment: LUMEDRA_DEVSERVER (binary; default build/tools/devserver/lumedra-devserver),
#   LUMEDRA_PGBIN (default /usr/lib/postgresql/15/bin), LUMEDRA_DEV_STATE_FILE (also write the
#   URL, key and database connection there, for tests), LUMEDRA_DEV_JWT_SECRET (signing key;
#   made fresh per run when unset), LUMEDRA_DEV_ANON_KEY (keep the project key of an earlier run
#   with the same signing key).
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
DEVSERVER="${LUMEDRA_DEVSERVER:-$ROOT/build/tools/devserver/lumedra-devserver}"
PGBIN="${LUMEDRA_PGBIN:-/usr/lib/postgresql/15/bin}"
STATE_FILE="${LUMEDRA_DEV_STATE_FILE:-}"

[[ -x "$DEVSERVER" ]] || { echo "start-local: $DEVSERVER not built (cmake --build build --target lumedra-devserver)" >&2; exit 2; }
[[ -x "$PGBIN/initdb" ]] || { echo "start-local: no PostgreSQL in $PGBIN (apt-get install postgresql-15)" >&2; exit 2; }

WORK="$(mktemp -d "${TMPDIR:-/tmp}/lumedra-dev.XXXXXX")"
PGDIR="$WORK/pg"
DEV_PID=""
PG_STARTED=0

# PostgreSQL refuses to run as root: the cluster then belongs to an unprivileged account.
RUNAS=()
if [[ $(id -u) -eq 0 ]]; then
  PGUSER_OS="${LUMEDRA_PG_OS_USER:-postgres}"
  id "$PGUSER_OS" >/dev/null 2>&1 || { echo "start-local: no user $PGUSER_OS to run PostgreSQL" >&2; exit 2; }
  RUNAS=(runuser -u "$PGUSER_OS" --)
fi

cleanup() {
  set +e
  if [[ -n "$DEV_PID" ]]; then
    kill -TERM "$DEV_PID" 2>/dev/null
    wait "$DEV_PID" 2>/dev/null
  fi
  if ((PG_STARTED)); then
    "${RUNAS[@]}" "$PGBIN/pg_ctl" -D "$PGDIR/data" -m fast -w stop >/dev/null 2>&1
  fi
  [[ -n "$STATE_FILE" ]] && rm -f "$STATE_FILE" "$STATE_FILE.pid"
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

[[ -n "$STATE_FILE" ]] && echo $$ > "$STATE_FILE.pid"

mkdir -p "$PGDIR"
chmod 711 "$WORK"
chmod 700 "$PGDIR"
if ((${#RUNAS[@]})); then chown "$PGUSER_OS": "$PGDIR"; fi

PASSWORD="$(head -c 24 /dev/urandom | base64 | tr -d '/+=\n')"
umask 077
printf '%s\n' "$PASSWORD" > "$PGDIR/pwfile"
if ((${#RUNAS[@]})); then chown "$PGUSER_OS": "$PGDIR/pwfile"; fi
"${RUNAS[@]}" "$PGBIN/initdb" -D "$PGDIR/data" -U lumedra_admin --pwfile="$PGDIR/pwfile" \
  --auth=scram-sha-256 -E UTF8 --locale=C --no-sync >"$WORK/initdb.log" 2>&1 \
  || { cat "$WORK/initdb.log" >&2; exit 1; }
rm -f "$PGDIR/pwfile"
mkdir -p "$PGDIR/sock"
if ((${#RUNAS[@]})); then chown "$PGUSER_OS": "$PGDIR/sock"; fi

port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

PGPORT=""
for _ in 1 2 3 4 5 6 7 8; do
  candidate=$((20000 + RANDOM % 40000))
  port_free "$candidate" || continue
  if "${RUNAS[@]}" "$PGBIN/pg_ctl" -D "$PGDIR/data" -l "$PGDIR/server.log" -w -t 60 \
       -o "-c listen_addresses=127.0.0.1 -p $candidate -k $PGDIR/sock -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
       start >/dev/null 2>&1; then
    PGPORT="$candidate"
    PG_STARTED=1
    break
  fi
done
[[ -n "$PGPORT" ]] || { echo "start-local: PostgreSQL did not start" >&2; cat "$PGDIR/server.log" >&2 2>/dev/null; exit 1; }

export PGPASSFILE="$WORK/pgpass"
printf '127.0.0.1:%s:*:lumedra_admin:%s\n' "$PGPORT" "$PASSWORD" > "$PGPASSFILE"
export LUMEDRA_DEV_PG="host=127.0.0.1 port=$PGPORT user=lumedra_admin dbname=postgres"
umask 022

"$DEVSERVER" "$@" > "$WORK/devserver.out" &
DEV_PID=$!

for _ in $(seq 1 600); do
  grep -q '^LUMEDRA_SUPABASE_ANON_KEY=' "$WORK/devserver.out" 2>/dev/null && break
  kill -0 "$DEV_PID" 2>/dev/null || { echo "start-local: lumedra-devserver stopped" >&2; DEV_PID=""; exit 1; }
  sleep 0.1
done
URL_LINE="$(grep '^LUMEDRA_SUPABASE_URL=' "$WORK/devserver.out")"
KEY_LINE="$(grep '^LUMEDRA_SUPABASE_ANON_KEY=' "$WORK/devserver.out")"
[[ -n "$KEY_LINE" ]] || { echo "start-local: lumedra-devserver did not come up" >&2; exit 1; }

if [[ -n "$STATE_FILE" ]]; then
  umask 077
  { echo "$URL_LINE"; echo "$KEY_LINE"; echo "LUMEDRA_DEV_PG=$LUMEDRA_DEV_PG"; echo "PGPASSFILE=$PGPASSFILE"
    echo "LUMEDRA_DEV_PG_HOST=127.0.0.1"; echo "LUMEDRA_DEV_PG_PORT=$PGPORT"; echo "LUMEDRA_DEV_PG_USER=lumedra_admin"
  } > "$STATE_FILE.tmp"
  mv "$STATE_FILE.tmp" "$STATE_FILE"
  umask 022
fi

echo "# database (mailbox: table devserver.mailbox): PGPASSFILE=$PGPASSFILE psql '$LUMEDRA_DEV_PG'"
echo "# stop with Ctrl+C"
echo "$URL_LINE"
echo "$KEY_LINE"

wait "$DEV_PID" || true
DEV_PID=""
