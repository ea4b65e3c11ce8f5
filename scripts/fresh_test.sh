#!/usr/bin/env bash
# Usage: fresh_test.sh (as root; `make fresh-test`; JOBS=N shares a busy machine)
# The suite as a new user meets it: a fresh Debian 12 root (mmdebstrap, from Debian's archive as apt
# is set up on this machine), a clone of this checkout's committed HEAD, and `make test` inside as
# root with a clean environment, twice: with the root a mount point of its own, then as a plain
# folder, where no namespace can be had. Fails when the suite fails either time or when anything
# the suite started in that root is still alive once it is done. Unmounts and removes all it made, also on failure or ^C.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-test needs root: it makes a new Debian root and mounts proc, dev, sys and a tmpfs /tmp" \
    "in it. Run it as root, e.g. sudo make fresh-test." >&2
  exit 1
fi
src=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
sha=$(git -C "$src" rev-parse HEAD)
[ -z "$(git -C "$src" status --porcelain --untracked-files=no)" ] ||
  echo "fresh-test: uncommitted changes are not tested, only the commit $sha"

started=$SECONDS
root=""
log=""
mounted=()

# processes_in_root: the processes whose root folder is the new root, one "pid command line" a line.
processes_in_root() {
  local d p
  for d in /proc/[0-9]*; do
    p=${d#/proc/}
    [ "$(readlink "$d/root" 2>/dev/null)" = "$root" ] || continue
    echo "$p $(tr '\0' ' ' <"$d/cmdline" 2>/dev/null)"
  done
}

cleanup() {
  local status=$? left m
  # A second ^C must not stop the cleanup halfway, with the machine's /dev still bound in the root.
  trap '' INT TERM
  trap - EXIT
  # The bootstrap's log, when the run was stopped while it was being written.
  [ -z "$log" ] || rm -f "$log"
  if [ -n "$root" ]; then
    # Whatever still runs in the root holds its mounts.
    left=$(processes_in_root | cut -d' ' -f1)
    # shellcheck disable=SC2086
    [ -z "$left" ] || kill -9 $left 2>/dev/null || true
    for ((m = ${#mounted[@]} - 1; m >= 0; m--)); do
      umount -R "${mounted[m]}" 2>/dev/null || umount -R -l "${mounted[m]}" || true
    done
    # Never remove through a mount that is still there (a bound /dev above all).
    if grep -q " ${root}[/ ]" /proc/self/mountinfo; then
      echo "fresh-test: mounts remain under $root; it is left in place" >&2
      status=1
    else
      rm -rf --one-file-system "$root"
    fi
  fi
  echo "fresh-test: $(( (SECONDS - started) / 60 )) min $(( (SECONDS - started) % 60 )) s in all"
  exit "$status"
}
# The long steps run as children waited for: bash holds a trap back while a child runs in the
# foreground, so a signal to this script alone would wait for the whole suite.
busy=""
waited() {
  local status=0
  "$@" &
  busy=$!
  wait "$busy" || status=$?
  busy=""
  return "$status"
}
trap cleanup EXIT
trap 'echo "fresh-test: interrupted"; [ -z "$busy" ] || kill -TERM "$busy" 2>/dev/null; wait; exit 130' INT TERM

command -v mmdebstrap >/dev/null || {
  echo "fresh-test: installing mmdebstrap"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq mmdebstrap
}

# The machine's own apt sources: each enabled list, in either format.
sources=()
[ -s /etc/apt/sources.list ] && grep -q '^[[:space:]]*deb' /etc/apt/sources.list && sources+=(/etc/apt/sources.list)
for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sources+=("$f")
done
[ ${#sources[@]} -gt 0 ] || { echo "fresh-test: apt has no sources on this machine" >&2; exit 1; }

root=$(mktemp -d /var/tmp/zanbo-fresh.XXXXXX)
log=$(mktemp /var/tmp/zanbo-fresh-bootstrap.XXXXXX.log)
echo "fresh-test: a new Debian 12 root in $root (sources: ${sources[*]})"
if ! waited mmdebstrap --variant=apt --include=git,make,sudo,ca-certificates bookworm "$root" "${sources[@]}" \
  </dev/null >"$log" 2>&1; then
  tail -n 30 "$log"
  rm -f "$log"
  echo "fresh-test: mmdebstrap failed" >&2
  exit 1
fi
rm -f "$log"
echo "fresh-test: root made in $((SECONDS - started)) s"
# Its name server, as apt in it needs to reach the archive.
rm -f "$root/etc/resolv.conf"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"

git clone -q --no-checkout "$src" "$root/root/zanbo"
git -C "$root/root/zanbo" checkout -q --detach "$sha"

# mnt ARGS... TARGET: a mount, remembered for the cleanup.
mnt() { mount "$@"; mounted+=("${*: -1}"); }
unmount_all() {
  local m
  for ((m = ${#mounted[@]} - 1; m >= 0; m--)); do
    umount -R "${mounted[m]}" 2>/dev/null || umount -R -l "${mounted[m]}" || true
  done
  mounted=()
}
# mount_root bound|plain: bound, the root is a mount of its own, as a machine's root is (a test's
# namespaces make its mounts private, which needs a mount point there); plain, it is a folder, as in
# many containers, where no namespace can be had and each test's stage is a session.
mount_root() {
  [ "$1" = plain ] || mnt --bind "$root" "$root"
  mnt -t proc proc "$root/proc"
  mnt -t sysfs sysfs "$root/sys"
  mnt --rbind /dev "$root/dev"
  mount --make-rslave "$root/dev"
  # Shared memory of its own, so nothing of the suite's lands in the machine's.
  mnt -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
  mnt -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/tmp"
}

# run_suite KIND: make test in the root as KIND mounts it; fails when a test fails or when a process
# the suite started outlives it.
run_suite() {
  local kind=$1 tested=$SECONDS suite=0 end left count
  mount_root "$kind"
  echo "fresh-test: make test in the new root ($kind), commit $sha, on $(nproc) cores"
  waited chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 ${JOBS:+JOBS=$JOBS} /bin/bash -c 'cd /root/zanbo && make test' </dev/null || suite=$?
  echo "fresh-test: make test ($kind) took $(( (SECONDS - tested) / 60 )) min $(( (SECONDS - tested) % 60 )) s," \
    "exit status $suite"
  # A skipped test says why in its log.
  grep -h '^SKIP: ' "$root/root/zanbo/build/Testing/Temporary/LastTest.log" 2>/dev/null | sed "s/^/  ($kind) /" || true
  # What the suite started should be gone with it; a moment for the last to finish ending.
  end=$((SECONDS + 5))
  while [ -n "$(processes_in_root)" ] && [ "$SECONDS" -lt "$end" ]; do sleep 0.2; done
  left=$(processes_in_root)
  count=$(grep -c . <<<"$left" || true)
  echo "$count processes left ($kind)"
  [ -z "$left" ] || sed 's/^/  /' <<<"$left"
  unmount_all
  [ "$suite" -eq 0 ] && [ "$count" -eq 0 ]
}

status=0
run_suite bound || status=1
# The same root again as a plain folder: the build is done, the suite runs once more.
run_suite plain || status=1
if [ "$status" -ne 0 ]; then
  echo "fresh-test: FAILED"
  exit 1
fi
echo "fresh-test: passed"
