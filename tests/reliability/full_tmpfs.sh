#!/usr/bin/env bash
# Usage: full_tmpfs.sh COMMAND [ARGS...]
# Runs a test with ZANBO_FULL_TMPFS naming the root of a real 256 KiB tmpfs. Where a mount namespace
# can be had, the tmpfs is mounted in the test's own and goes with it; root needs no more, anyone
# else gets a user namespace too, so it runs without root as well. (A chroot refuses user namespaces
# even to root, so root must not ask for one.) A plain chroot whose root is no mount point refuses
# a mount namespace too: there root mounts the tmpfs for the test and unmounts it after; anyone
# else (or a root that may not mount) has no way to a full disk, and the test is skipped (77) with
# the reason.
set -eu
folder=$(mktemp -d)
trap 'rmdir "$folder"' EXIT
ns=(--mount)
[ "$(id -u)" -eq 0 ] || ns=(--user --map-root-user --mount)
if why=$(unshare "${ns[@]}" true 2>&1); then
  exec unshare "${ns[@]}" bash -c \
    'mount -t tmpfs -o size=256k zanbo-full "$1" && shift && exec "$@"' _ "$folder" \
    env ZANBO_FULL_TMPFS="$folder" "$@"
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: no mount namespace to be had ($why), and only root may mount a tmpfs here"
  exit 77
fi
if ! out=$(mount -t tmpfs -o size=256k zanbo-full "$folder" 2>&1); then
  echo "SKIP: no mount namespace to be had ($why), and no tmpfs to be mounted here (${out:-no mount})"
  exit 77
fi
echo "no mount namespace to be had ($why): the tmpfs is mounted here for the test"
trap 'umount "$folder" && rmdir "$folder"' EXIT
trap 'exit 143' TERM HUP INT
status=0
env ZANBO_FULL_TMPFS="$folder" "$@" || status=$?
exit "$status"
