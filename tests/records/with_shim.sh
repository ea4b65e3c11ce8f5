#!/usr/bin/env bash
# Usage: with_shim.sh SHIM TEST [ARGS...]
# Runs a test with SHIM preloaded.
set -euo pipefail
shim=$1
shift
# A sanitizer build's runtime must come first among the preloaded libraries.
asan=$(ldd "$1" | awk '/libasan/ { print $3 }')
LD_PRELOAD="${asan:+$asan }$shim${LD_PRELOAD:+ $LD_PRELOAD}" exec "$@"
