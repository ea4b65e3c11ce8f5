#!/usr/bin/env bash
# Usage: full_tmpfs.sh COMMAND [ARGS...]
# Runs a test with ZANBO_FULL_TMPFS naming the root of a real 256 KiB tmpfs, mounted in a mount
# namespace of the test's own, so the mount goes with the test. Root needs no more; anyone else
# gets a user namespace too, so it runs without root as well. (A chroot refuses user namespaces
# even to root, so root must not ask for one.)
set -eu
folder=$(mktemp -d)
trap 'rmdir "$folder"' EXIT
ns=(--mount)
[ "$(id -u)" -eq 0 ] || ns=(--user --map-root-user --mount)
unshare "${ns[@]}" bash -c \
  'mount -t tmpfs -o size=256k zanbo-full "$1" && shift && exec "$@"' _ "$folder" \
  env ZANBO_FULL_TMPFS="$folder" "$@"
