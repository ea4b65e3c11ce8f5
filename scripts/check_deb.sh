#!/usr/bin/env bash
# Usage: check_deb.sh PACKAGE.deb SCREEN_CHECK
# lintian on the package, the .dsc and the .changes of its build beside it (any finding fails, down
# to the pedantic and experimental ones); its autopkgtest, on a fresh root where this runs as root
# with mmdebstrap (check_deb_fresh.sh), else on this machine (virt-null); then, installed here, the
# program has no RUNPATH, valid desktop entry and metainfo, starts under Xvfb from a folder of its
# own, quits through its menu, and plays a while. The package is removed again at the end unless it
# was installed before.
set -euo pipefail
deb=$(readlink -f "$1")
checker=$(readlink -f "$2")
here=$(dirname "$0")
dir=$(dirname "$deb")
dsc=$(ls "$dir"/winzanbo_*.dsc 2>/dev/null | head -n 1)
changes=${deb%.deb}.changes
[ -f "$changes" ] || changes=""
[ -n "$dsc" ] || { echo "no .dsc beside $deb" >&2; exit 1; }

# lintian warns when it runs as root, on its stderr; the findings are on stdout.
findings=$(lintian --display-info --info --pedantic --display-experimental \
  --fail-on error,warning,info,pedantic,experimental "$deb" "$dsc" $changes 2>/dev/null) || {
  echo "lintian: ${findings:-failed}"
  exit 1
}
[ -z "$findings" ] || { echo "lintian: $findings"; exit 1; }
echo "lintian --pedantic: no findings on $(basename "$deb"), $(basename "$dsc")${changes:+ and $(basename "$changes")}"

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
was_installed=0
dpkg-query -W -f='${db:Status-Abbrev}' winzanbo 2>/dev/null | grep -q '^ii' && was_installed=1
remove() {
  if [ "$was_installed" -eq 0 ] && dpkg-query -W -f='${db:Status-Abbrev}' winzanbo 2>/dev/null | grep -q '^.i'; then
    $sudo apt-get purge -y -qq winzanbo >/dev/null && echo "winzanbo removed again"
  fi
}
trap remove EXIT

if [ "$(id -u)" -eq 0 ] && command -v mmdebstrap >/dev/null; then
  bash "$here/check_deb_fresh.sh" "$deb" "$dsc"
else
  echo "autopkgtest on this machine (virt-null): the fresh root needs root and mmdebstrap"
  $sudo autopkgtest "$deb" "$dsc" -- null
fi

$sudo apt-get install -y -qq --reinstall "$deb" >/dev/null
dpkg -L winzanbo
if readelf -d /usr/games/winzanbo | grep -E 'RUNPATH|RPATH'; then echo "the installed program has a RUNPATH"; exit 1; fi
desktop-file-validate /usr/share/applications/winzanbo.desktop
bash "$here/check_metainfo.sh" /usr/share/metainfo/winzanbo.metainfo.xml
bash "$here/../tests/program/run_under_xvfb.sh" /usr/games/winzanbo "$checker" 1
# Play it for half a minute: presses, keys and menu commands, then a clean exit and valid files.
bash "$here/../tests/reliability/monkey.sh" /usr/games/winzanbo 30 777
