#!/usr/bin/env bash
# Usage: save_faults.sh SAVE_FAULTS
# Runs the save-only program under libfiu's POSIX preload, in a folder of its own.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A sanitizer build wants its runtime first among the libraries; the preload comes before it, harmlessly.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
# -f "": no remote-control FIFO; the program switches its points on and off itself.
fiu-run -x -f "" "$1" "$work"
