#!/usr/bin/env bash
# Usage: full_tmpfs.sh COMMAND [ARGS...]
# Runs a test with ZANBO_FULL_TMPFS naming the root of a real 256 KiB tmpfs, mounted in a user and
# mount namespace of the test's own (so it needs no root, and the mount goes with the test).
set -eu
folder=$(mktemp -d)
trap 'rmdir "$folder"' EXIT
unshare --user --map-root-user --mount bash -c \
  'mount -t tmpfs -o size=256k zanbo-full "$1" && shift && exec "$@"' _ "$folder" \
  env ZANBO_FULL_TMPFS="$folder" "$@"
