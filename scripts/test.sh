#!/usr/bin/env bash
# Sets up (packages, configure, build; warnings are errors when CI=true) and runs every test.
# Extra arguments go to ctest (e.g. -L core, -R Iso8601).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${LUMEDRA_BUILD_DIR:-$ROOT/build}"
"$ROOT/scripts/setup.sh"
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300 "$@"
