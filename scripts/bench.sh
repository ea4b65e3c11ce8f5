#!/usr/bin/env bash
# Runs every benchmark program of a build and prints its figures: scripts/bench.sh BUILD_DIR
set -euo pipefail
build="${1:-build-bench}"
dir="$build/bench"
[ -d "$dir" ] || { echo "no benchmarks in $dir (configure with -DZANBO_BENCH=ON)" >&2; exit 1; }
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
found=0
for prog in "$dir"/*; do
  [ -f "$prog" ] && [ -x "$prog" ] || continue
  found=1
  echo "== $(basename "$prog")"
  "$prog" --benchmark_counters_tabular=true
done
[ "$found" -eq 1 ] || { echo "no benchmark programs in $dir" >&2; exit 1; }
