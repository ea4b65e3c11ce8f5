#!/usr/bin/env bash
# Usage: no_proc.sh COMMAND [ARGS...]
# Runs a test with /proc hidden under an empty tmpfs, in a mount namespace of its own (a user
# namespace too when not root), with ZANBO_NO_PROC set. Where no namespace can be had (a plain
# chroot), or the build's sanitizer needs /proc to start, the test is reported skipped (77).
set -eu
if ldd "$1" | grep -q libasan; then
  echo "skipped: AddressSanitizer reads /proc/self/maps to start"
  exit 77
fi
ns=(--mount)
[ "$(id -u)" -eq 0 ] || ns=(--user --map-root-user --mount)
if ! unshare "${ns[@]}" --propagation private true 2>/dev/null; then
  echo "skipped: no mount namespace here"
  exit 77
fi
exec unshare "${ns[@]}" --propagation private bash -c \
  'mount -t tmpfs -o size=16k zanbo-no-proc /proc && exec env ZANBO_NO_PROC=1 "$@"' _ "$@"
