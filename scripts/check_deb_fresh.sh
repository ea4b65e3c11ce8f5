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

. "$(dirname "$(readlink -f "$0")")/fresh_root.sh"
root=$(root_folder)
trap 'root_remove "$root"' EXIT
trap '[ -z "$busy" ] || kill -TERM "$busy" 2>/dev/null; exit 1' INT TERM HUP
echo "== a fresh Debian 12 root in $root"
waited root_make "$root" apt || fail "mmdebstrap"
root_mount "$root" bound
in_root() { waited root_run "$root" "$@"; }

mkdir "$root/pkg"
cp "$deb" "$root/pkg/"
copy_source "$dsc" "$root/pkg"
name=$(basename "$deb")

echo "== installed with --no-install-recommends"
in_root apt-get install -y -qq --no-install-recommends "/pkg/$name" >"$root/install.log" 2>&1 ||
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
