#!/usr/bin/env bash
# Fails when the start-up list no longer matches the code (rewrite it with
# bench/startup/make_startup_order.sh), or when the link did not place the listed functions
# together in a binary.
#   check_startup_order.sh ORDER_FILE BINARY...
set -euo pipefail
order="$1"
shift
for bin in "$@"; do
  nm -S --defined-only "$bin" | sed "s|^|$bin |"
done | awk -v order="$order" '
  function hex(h,   i, v) {
    v = 0
    for (i = 1; i <= length(h); i++) v = v * 16 + index("0123456789abcdef", tolower(substr(h, i, 1))) - 1
    return v
  }
  BEGIN {
    while ((getline line < order) > 0)
      if (line !~ /^#/ && line != "") { listed[line] = 1; count++ }
  }
  NF == 5 && ($4 == "t" || $4 == "T" || $4 == "W") && ($5 in listed) {
    bin = $1; start = hex($2); size = hex($3)
    if (!(bin in lo) || start < lo[bin]) lo[bin] = start
    if (!(bin in hi) || start + size > hi[bin]) hi[bin] = start + size
    total[bin] += size
    found[$5] = 1
  }
  END {
    n = 0; for (f in found) n++
    printf "%d of %d listed functions found\n", n, count
    bad = 0
    if (n < 0.9 * count) {
      print "the start-up list is stale: run bench/startup/make_startup_order.sh"; bad = 1
    }
    for (b in total) {
      span = hi[b] - lo[b]
      printf "%s: %d bytes of listed functions within %d bytes\n", b, total[b], span
      # Together means within the functions themselves and some alignment, not spread out.
      if (span > 1.5 * total[b] + 65536) { print b ": the listed functions are not together"; bad = 1 }
    }
    exit bad
  }'
