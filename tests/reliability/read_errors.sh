#!/usr/bin/env bash
# Usage: read_errors.sh SHIM TEST [ARGS...]
# Runs a test with SHIM preloaded (read() of the game's files fails with EIO where the test says).
set -euo pipefail
shim=$1
shift
# A sanitizer build's runtime must come first among the preloaded libraries.
asan=$(ldd "$1" | awk '/libasan/ { print $3 }')
ZANBO_READ_ERRORS=1 LD_PRELOAD="${asan:+$asan }$shim${LD_PRELOAD:+ $LD_PRELOAD}" exec "$@"
