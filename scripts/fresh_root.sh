# Sourced by the scripts that prove the project on fresh Debian 12 roots (as root, with mmdebstrap):
#   root_folder                  prints a new empty folder for a root (under /var/tmp, which holds
#                                gigabytes where /tmp may be a small tmpfs)
#   root_make ROOT VARIANT [PACKAGES]  mmdebstrap VARIANT into ROOT from this machine's apt sources,
#                                PACKAGES its --include; its name server the machine's, its package
#                                lists fetched
#   root_mount ROOT bound|plain  proc, sys, the machine's /dev (as a slave), a /dev/shm and /tmp of
#                                its own; bound, ROOT is first made a mount point of its own, as a
#                                machine's root is; plain, it stays a folder, as in many containers
#   root_unmount ROOT            every mount under ROOT, the deepest first
#   root_run ROOT COMMAND...     COMMAND in ROOT by chroot, as root, with a clean environment
#   copy_source DSC FOLDER       a source package, the .dsc and the files it names, into FOLDER
#   root_processes ROOT          "pid command line" of each process whose root is ROOT
#   root_remove ROOT             kills what runs in ROOT, unmounts it and removes it (left in place,
#                                with a message, when a mount stays)
#   process_start PID            when process PID started (clock ticks after boot), which tells it
#                                from a later process given the same number; fails when there is none
#   waited COMMAND...            COMMAND as a child waited for: bash holds a trap back while a child
#                                runs in the foreground, so a signal would wait for a whole build;
#                                meanwhile its pid is in $busy, for the trap to end it
#   took SECONDS                 "N min M s" since SECONDS (bash's clock)
# Nothing here remembers what it mounted: the mounts under a root are read from the kernel, so a
# root is undone whole from any process, also after its maker was killed.

# The machine's own apt sources: each enabled list, in either format.
root_sources() {
  local f
  [ -s /etc/apt/sources.list ] && grep -q '^[[:space:]]*deb' /etc/apt/sources.list && echo /etc/apt/sources.list
  for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && echo "$f"
  done
  return 0
}

root_folder() { mktemp -d /var/tmp/zanbo-root.XXXXXX; }

root_make() {
  local root=$1 variant=$2 include=${3:-} log=$1.log sources
  mapfile -t sources < <(root_sources)
  [ ${#sources[@]} -gt 0 ] || { echo "apt has no sources on this machine" >&2; return 1; }
  if ! mmdebstrap --variant="$variant" ${include:+--include="$include"} bookworm "$root" "${sources[@]}" \
    </dev/null >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    rm -f "$log"
    echo "mmdebstrap --variant=$variant failed" >&2
    return 1
  fi
  rm -f "$root/etc/resolv.conf"
  cp -L /etc/resolv.conf "$root/etc/resolv.conf"
  # mmdebstrap leaves no package lists behind.
  if ! root_run "$root" apt-get update -qq >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
}

root_mount() {
  local root=$1
  [ "$2" = plain ] || mount --bind "$root" "$root"
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount --rbind /dev "$root/dev"
  mount --make-rslave "$root/dev"
  # Shared memory and /tmp of its own, so nothing of the root's lands in the machine's.
  mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
  mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/tmp"
}

# root_mounts ROOT: the mount points at and under ROOT, the deepest first.
root_mounts() {
  awk -v root="$1" '$5 == root || index($5, root "/") == 1 { print length($5), $5 }' /proc/self/mountinfo |
    sort -rn | cut -d' ' -f2-
}

root_unmount() {
  local m
  while read -r m; do
    umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null || true
  done < <(root_mounts "$1")
}

root_run() {
  local root=$1
  shift
  chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}

copy_source() {
  local f
  cp "$1" "$2/"
  for f in $(awk '/^Files:/ {on = 1; next} /^[^ ]/ {on = 0} on {print $3}' "$1"); do
    cp "$(dirname "$1")/$f" "$2/"
  done
}

root_processes() {
  local d
  for d in /proc/[0-9]*; do
    [ "$(readlink "$d/root" 2>/dev/null)" = "$1" ] || continue
    echo "${d#/proc/} $(tr '\0' ' ' <"$d/cmdline" 2>/dev/null)"
  done
}

root_remove() {
  # Called from traps: no failing step may stop it halfway.
  local - root=$1 left
  set +e
  [ -d "$root" ] || return 0
  # Whatever still runs in the root holds its mounts.
  left=$(root_processes "$root" | cut -d' ' -f1)
  # shellcheck disable=SC2086
  [ -z "$left" ] || kill -9 $left 2>/dev/null || true
  root_unmount "$root"
  # Never remove through a mount that is still there (a bound /dev above all).
  if [ -n "$(root_mounts "$root")" ]; then
    echo "mounts remain under $root; it is left in place" >&2
    return 1
  fi
  rm -rf --one-file-system "$root" "$root.log"
}

process_start() {
  local line
  { read -r line <"/proc/$1/stat"; } 2>/dev/null || return 1
  read -r -a line <<<"${line##*) }"
  echo "${line[19]}"
}

busy=""
waited() {
  local status=0
  "$@" &
  busy=$!
  wait "$busy" || status=$?
  busy=""
  return "$status"
}

took() {
  local s=$((SECONDS - $1))
  echo "$((s / 60)) min $((s % 60)) s"
}
