#!/usr/bin/env bash
# Usage: check_deb.sh PACKAGE.deb SCREEN_CHECK
# lintian on the package (any finding fails, down to the pedantic ones), then installs it, checks
# its desktop entry and metainfo, starts the installed program under Xvfb from a folder of its own,
# quitting through its menu, and plays it a while.
set -euo pipefail
deb=$(readlink -f "$1")
checker=$(readlink -f "$2")
here=$(dirname "$0")

# lintian warns when it runs as root, on its stderr; the findings are on stdout.
findings=$(lintian --info --pedantic --display-experimental \
  --fail-on error,warning,info,pedantic,experimental "$deb" 2>/dev/null) || {
  echo "lintian: ${findings:-failed}"
  exit 1
}
[ -z "$findings" ] || { echo "lintian: $findings"; exit 1; }
echo "lintian: no findings"

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get install -y -qq --reinstall "$deb" >/dev/null
dpkg -L winzanbo
desktop-file-validate /usr/share/applications/winzanbo.desktop
bash "$here/check_metainfo.sh" /usr/share/metainfo/winzanbo.metainfo.xml
bash "$here/../tests/program/run_under_xvfb.sh" /usr/games/winzanbo "$checker" 1
# Play it for half a minute: presses, keys and menu commands, then a clean exit and valid files.
bash "$here/../tests/reliability/monkey.sh" /usr/games/winzanbo 30 777
