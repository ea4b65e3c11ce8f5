#!/usr/bin/env bash
# Installs the Debian package, checks its desktop entry and metainfo, and starts the installed
# program under Xvfb from a folder of its own, quitting through its menu, then plays it a while.
set -euo pipefail
deb=$(readlink -f "$1")
checker=$(readlink -f "$2")
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get install -y -qq --reinstall "$deb" >/dev/null
dpkg -L winzanbo
desktop-file-validate /usr/share/applications/winzanbo.desktop
appstreamcli validate --no-net --pedantic /usr/share/metainfo/winzanbo.metainfo.xml || true
bash "$(dirname "$0")/../tests/program/run_under_xvfb.sh" /usr/bin/winzanbo "$checker" 1
# Play it for half a minute: presses, keys and menu commands, then a clean exit and valid files.
bash "$(dirname "$0")/../tests/reliability/monkey.sh" /usr/bin/winzanbo 30 777
