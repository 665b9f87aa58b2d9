#!/usr/bin/env bash
# Shared set-up for run.sh and test.sh: installs the Debian packages that are missing,
# then configures and builds into build/ (Ninja, ccache when present).
# Usage: scripts/setup.sh [extra cmake args...]
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${LUMEDRA_BUILD_DIR:-$ROOT/build}"

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-httpserver-dev qt6-qpa-plugins libgl-dev
  qcoro-qt6-dev qtkeychain-qt6-dev nlohmann-json3-dev libssl-dev libsqlite3-dev zlib1g-dev
  libpq-dev postgresql-15
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils xvfb xauth dbus dbus-x11 gnome-keyring libsecret-tools
  fonts-dejavu-core qpdf openssl python3 chromium
  dpkg-dev desktop-file-utils appstream
  clang llvm
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Paths below the work tree are hashed relative to it, so several checkouts share the cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}"

# Warnings are errors in CI only, so that run.sh after test.sh (or the other way round) reuses
# the same build instead of configuring and rebuilding it.
werror=OFF
[[ "${CI:-}" == "true" ]] && werror=ON
cmake_args=(-S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${LUMEDRA_BUILD_TYPE:-RelWithDebInfo}"
            -DLUMEDRA_WERROR="$werror")
if command -v ccache >/dev/null; then
  cmake_args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake "${cmake_args[@]}" "$@"
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
