#!/usr/bin/env bash
# Usage: check_deb_fresh.sh PACKAGE.deb SOURCE.dsc   (as root; needs mmdebstrap)
# The package on a fresh Debian 12 root (mmdebstrap, from this machine's apt sources), so that
# nothing of this machine helps it and nothing of it stays here:
#  - installed with --no-install-recommends, it brings neither libpulse nor Qt's translations;
#  - its autopkgtest (debian/tests, virt-null there; autopkgtest installs no recommends either) then
#    plays a move on it under Xvfb: the game, with no libpulse to open, says once on stderr that it
#    stays silent, and SIGTERM ends it with both files written.
# Unmounts and removes the root at its end, also on failure.
set -euo pipefail
deb=$(readlink -f "$1")
dsc=$(readlink -f "$2")
[ "$(id -u)" -eq 0 ] || { echo "needs root (mmdebstrap, chroot, mounts)" >&2; exit 2; }
fail() { echo "FAIL: $*"; exit 1; }

root=$(mktemp -d /var/tmp/zanbo-deb-root.XXXXXX)
mounts=()
cleanup() {
  local d i
  for d in /proc/[0-9]*; do
    [ "$(readlink "$d/root" 2>/dev/null)" = "$root" ] && kill -9 "${d#/proc/}" 2>/dev/null
  done
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount -R "${mounts[i]}" 2>/dev/null || umount -R -l "${mounts[i]}" || true; done
  if grep -q " ${root}[/ ]" /proc/self/mountinfo; then
    echo "still mounted under $root, left in place" >&2
    return
  fi
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

sources=()
[ -s /etc/apt/sources.list ] && grep -q '^[[:space:]]*deb' /etc/apt/sources.list && sources+=(/etc/apt/sources.list)
for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sources+=("$f")
done
echo "== a fresh Debian 12 root in $root"
mmdebstrap --quiet --variant=apt bookworm "$root" "${sources[@]}" || fail "mmdebstrap"
rm -f "$root/etc/resolv.conf"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
mnt() { mount "$@"; mounts+=("${*: -1}"); }
mnt -t proc proc "$root/proc"
mnt -t sysfs sysfs "$root/sys"
mnt --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"
mnt -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/tmp"
in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}

mkdir "$root/pkg"
cp "$deb" "$dsc" "$root/pkg/"
# The source package's other files, named in the .dsc, lie beside it.
for f in $(awk '/^Files:/ {on = 1; next} /^[^ ]/ {on = 0} on {print $3}' "$dsc"); do
  cp "$(dirname "$dsc")/$f" "$root/pkg/"
done
name=$(basename "$deb")

echo "== installed with --no-install-recommends"
in_root apt-get update -qq >"$root/install.log" 2>&1 || { tail -n 20 "$root/install.log"; fail "apt-get update"; }
in_root apt-get install -y -qq --no-install-recommends "/pkg/$name" >>"$root/install.log" 2>&1 ||
  { tail -n 20 "$root/install.log"; fail "the package did not install"; }
installed() { in_root dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2>/dev/null | grep -q '^ii'; }
for p in libpulse0 libpulse-mainloop-glib0 qt6-translations-l10n; do
  ! installed "$p" || fail "$p came along without recommends"
done
echo "libpulse0, libpulse-mainloop-glib0, qt6-translations-l10n: not installed"
echo "== autopkgtest on the installed package"
in_root apt-get install -y -qq --no-install-recommends autopkgtest >>"$root/install.log" 2>&1 ||
  { tail -n 20 "$root/install.log"; fail "autopkgtest did not install"; }
in_root autopkgtest "/pkg/$name" "/pkg/$(basename "$dsc")" -- null >"$root/tmp/autopkgtest.log" 2>&1 || {
  tail -n 40 "$root/tmp/autopkgtest.log"
  fail "autopkgtest"
}
grep -E '^(window|move|SIGTERM|stderr):|^[a-z-]+ +(PASS|FAIL|SKIP)' "$root/tmp/autopkgtest.log"
for p in libpulse0 libpulse-mainloop-glib0 qt6-translations-l10n; do
  ! installed "$p" || fail "$p came along with the autopkgtest's dependencies"
done
grep -q '^stderr: .*libpulse.*игра идёт без звука$' "$root/tmp/autopkgtest.log" ||
  fail "the silent game's note does not name the missing libpulse"
echo "fresh root: ok"
