#!/usr/bin/env bash
# Usage: fresh_build_check.sh [SOURCE_DIR]   (as root; needs mmdebstrap)
# What a player's `make build` installs: a fresh Debian 12 root made by mmdebstrap, this checkout's
# commit cloned into it, `make build` run there in a chroot. Fails when any tool of the test bench
# came along, or when `make run` there does not bring up the game's window (under an Xvfb installed
# only after the count). Everything it mounts and makes is gone at its end.
set -euo pipefail
src=$(readlink -f "${1:-$(dirname "$0")/..}")
[ "$(id -u)" -eq 0 ] || { echo "needs root (mmdebstrap, chroot, mounts)" >&2; exit 2; }
command -v mmdebstrap >/dev/null || { echo "needs mmdebstrap (apt-get install mmdebstrap)" >&2; exit 2; }
jobs=${JOBS:-6}
commit=$(git -C "$src" rev-parse HEAD)
# The bench's tools a player must not get.
unwanted=(orca weston lintian openbox fluxbox icewm xfwm4 pulseaudio gdb clang xvfb googletest)

root=$(mktemp -d /tmp/zanbo-fresh.XXXXXX)
mounts=()
cleanup() {
  # Whatever still runs inside the root holds its mounts: end it first.
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$root" ] && kill -9 "$pid" 2>/dev/null
  done
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount -l "${mounts[i]}" 2>/dev/null || true; done
  if findmnt -rn -o TARGET | grep -q "^$root"; then
    echo "still mounted under $root, left in place" >&2
    return
  fi
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

echo "== a fresh Debian 12 root in $root"
mmdebstrap --quiet --variant=apt --include=git,make,sudo,ca-certificates bookworm "$root" \
  "deb http://deb.debian.org/debian bookworm main" \
  "deb http://deb.debian.org/debian bookworm-updates main" \
  "deb http://deb.debian.org/debian-security bookworm-security main"
for m in proc dev sys; do
  case $m in
    proc) mount -t proc proc "$root/proc" ;;
    dev) mount --bind /dev "$root/dev" ;;
    sys) mount -t sysfs sys "$root/sys" ;;
  esac
  mounts+=("$root/$m")
done
cp /etc/resolv.conf "$root/etc/resolv.conf"
before=$(chroot "$root" dpkg-query -W -f='${binary:Package}\n' | wc -l)

echo "== make build of $commit"
git clone -q --no-hardlinks "$src" "$root/src"
git -C "$root/src" checkout -q "$commit"
chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
  sh -c "cd /src && make build JOBS=$jobs" >"$root/build.log" 2>&1 || {
  tail -n 40 "$root/build.log"
  echo "FAIL: make build"
  exit 1
}
installed=$(chroot "$root" dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package}\n' | awk '$1 == "ii" {print $2}')
after=$(wc -l <<<"$installed")
echo "packages: $before in the fresh root, $after after make build"
found=()
for p in "${unwanted[@]}"; do
  grep -qx "$p\(:amd64\)\?" <<<"$installed" && found+=("$p")
done
[ ${#found[@]} -eq 0 ] || { echo "FAIL: make build installed ${found[*]}"; exit 1; }
echo "none of ${unwanted[*]} installed"

echo "== make run (an Xvfb and xdotool installed now, to see the window)"
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  xvfb xdotool >/dev/null
cat >"$root/run_check.sh" <<'EOF'
set -u
cd /src
. scripts/xvfb.sh
xvfb_start 1024x768x24 /tmp/xvfb.log || exit 1
setsid make run JOBS=1 >/tmp/run.log 2>&1 &
run=$!
ok=1
if await sh -c 'xdotool search --onlyvisible --name "^Игра Zanbo" | grep -q .'; then
  echo "the game's window is up: $(xdotool search --onlyvisible --name '^Игра Zanbo' getwindowname)"
  ok=0
else
  echo "no window of the game"; cat /tmp/run.log
fi
kill -TERM -- -"$run" 2>/dev/null
wait "$run" 2>/dev/null
grep -v -e '^$' -e 'gmake' -e 'Built target' -e 'Automatic MOC' /tmp/run.log | sed 's/^/  make run: /'
xvfb_stop
exit $ok
EOF
chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root bash /run_check.sh ||
  { echo "FAIL: make run"; exit 1; }
echo "fresh build check: ok"
