#!/usr/bin/env bash
# Sets up (packages, configure, build) and starts Lumedra. Arguments go to the program.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/setup.sh"
exec "${LUMEDRA_BUILD_DIR:-$ROOT/build}/src/app/lumedra" "$@"
