#!/usr/bin/env bash
# Builds the Debian package (CPack DEB) from the CMake install rules and prints the path of the
# .deb on standard output; everything else goes to standard error.
# Usage: scripts/package.sh [BUILD_DIR]
#   BUILD_DIR            an existing build to package (default: build/, configured when missing)
#   LUMEDRA_PACKAGE_DIR  where the .deb is written (default: BUILD_DIR/package)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${1:-${LUMEDRA_BUILD_DIR:-$ROOT/build}}"
OUT_DIR="${LUMEDRA_PACKAGE_DIR:-$BUILD_DIR/package}"

for tool in cmake cpack dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "package: $tool is missing (scripts/setup.sh installs it)" >&2
    exit 1
  fi
done

if [[ ! -f "$BUILD_DIR/CMakeCache.txt" ]]; then
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}"
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
fi
# Only what the package holds; tests and benchmarks are not built for it.
cmake --build "$BUILD_DIR" --target lumedra lumedra-cli lumedra_icons >&2

mkdir -p "$OUT_DIR"
rm -f "$OUT_DIR"/*.deb
(cd "$BUILD_DIR" && cpack -G DEB -B "$OUT_DIR" --config "$BUILD_DIR/CPackConfig.cmake") >&2
deb=("$OUT_DIR"/*.deb)
if [[ ! -f "${deb[0]}" ]]; then
  echo "package: cpack wrote no .deb into $OUT_DIR" >&2
  exit 1
fi
echo "${deb[0]}"
