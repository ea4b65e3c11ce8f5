#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each for SECONDS (default 60).
# New inputs go to build-fuzz/corpus-*, seeded from fuzz/corpus; a crash stops with its input saved.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${FUZZ_BUILD:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build" -DZANBO_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target zanbo_fuzz_table zanbo_fuzz_settings -j "$(nproc)"
for name in table settings; do
  corpus="$build/corpus-$name"
  mkdir -p "$corpus" "$build/crashes-$name"
  echo "fuzzing the $name reader for ${seconds}s"
  "$build/fuzz/zanbo_fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/crashes-$name/" "$corpus" "fuzz/corpus/$name"
done
