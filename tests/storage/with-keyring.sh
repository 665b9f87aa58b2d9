#!/usr/bin/env bash
# Runs a command under a private D-Bus session with a freshly made, unlocked keyring in a
# temporary home, so tests use the real secure store without touching the user's own.
set -euo pipefail
tmp="$(mktemp -d "${TMPDIR:-/tmp}/lumedra-keyring.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
mkdir -m 700 "$tmp/run"
export HOME="$tmp" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$tmp/run"
export LUMEDRA_TEST_KEYRING=1
dbus-run-session -- bash -c '
  # The daemon ends with the session bus.
  printf "%s" "lumedra-test-keyring" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  exec "$@"' keyring "$@"
