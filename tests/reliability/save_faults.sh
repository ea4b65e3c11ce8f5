#!/usr/bin/env bash
# Usage: save_faults.sh SAVE_FAULTS AT_CALLS_SHIM
# Runs the save-only program under libfiu's POSIX preload, in a folder of its own, with the shim that
# fails the calls relative to a folder at libfiu's points.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A sanitizer build's runtime must come first among the libraries, before libfiu's wrappers of malloc.
asan=$(ldd "$1" | awk '/libasan/ { print $3 }')
# -f "": no remote-control FIFO; the program switches its points on and off itself.
fiu-run -x -f "" bash -c 'LD_PRELOAD="${0:+$0 }$LD_PRELOAD $1" exec "${@:2}"' "$asan" "$2" "$1" "$work"
