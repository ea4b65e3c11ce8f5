#!/usr/bin/env bash
# Usage: check_deb.sh PACKAGE.deb SCREEN_CHECK
# lintian on the package and on the .changes of its build beside it (any finding fails, down to the
# pedantic and experimental ones), then installs it, checks that the installed program has no
# RUNPATH, its desktop entry and metainfo, starts it under Xvfb from a folder of its own, quitting
# through its menu, and plays it a while.
set -euo pipefail
deb=$(readlink -f "$1")
checker=$(readlink -f "$2")
here=$(dirname "$0")

# lintian warns when it runs as root, on its stderr; the findings are on stdout.
changes=${deb%.deb}.changes
[ -f "$changes" ] || changes=""
findings=$(lintian --info --pedantic --display-experimental \
  --fail-on error,warning,info,pedantic,experimental "$deb" $changes 2>/dev/null) || {
  echo "lintian: ${findings:-failed}"
  exit 1
}
[ -z "$findings" ] || { echo "lintian: $findings"; exit 1; }
echo "lintian --pedantic: no findings on $(basename "$deb")${changes:+ and $(basename "$changes")}"

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get install -y -qq --reinstall "$deb" >/dev/null
dpkg -L winzanbo
if readelf -d /usr/games/winzanbo | grep -E 'RUNPATH|RPATH'; then echo "the installed program has a RUNPATH"; exit 1; fi
desktop-file-validate /usr/share/applications/winzanbo.desktop
bash "$here/check_metainfo.sh" /usr/share/metainfo/winzanbo.metainfo.xml
bash "$here/../tests/program/run_under_xvfb.sh" /usr/games/winzanbo "$checker" 1
# Play it for half a minute: presses, keys and menu commands, then a clean exit and valid files.
bash "$here/../tests/reliability/monkey.sh" /usr/games/winzanbo 30 777
