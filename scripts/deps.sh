#!/usr/bin/env bash
# Usage: deps.sh [build | package | test]    installs the Debian packages of one list that are missing
#        deps.sh --print LIST                 prints LIST one package a line (build, run, check, package, test)
# Quick when all are there.
#   build    what building and running the game need (make run, make build, make install)
#   package  build, the tools that make the Debian package and what its unit tests need (make deb)
#   test     all of the above, and the test bench: display servers, window managers, a sound server,
#            a screen reader, lintian, debuggers and fuzzers (make test, bench, fuzz, soak, deb-check)
set -eu
list=${1:-build}
# Building the game. debian/control's Build-Depends without a profile name the same packages, g++
# and make aside (build-essential brings them to every Debian build); tests/package/debian_files.sh
# fails when the two differ.
build=(
  g++ make cmake pkgconf
  qt6-base-dev qt6-base-dev-tools libpulse-dev libxcb1-dev libgl-dev
)
# Running it from the build folder: its platform plugin, a font with Cyrillic letters, Qt's own
# Russian texts (the package's Depends and Recommends).
run=(
  qt6-qpa-plugins fonts-dejavu-core qt6-translations-l10n
)
# What the unit tests in the package's build need: Build-Depends' <!nocheck> packages, the same
# way compared. Each test's stage mounts its own /tmp (mount) and looks for its processes (procps);
# qt6-base-private-dev brings the XKB headers that Qt's private target names; python3 runs the check
# of the include arrows; the start-up's tests ask real session and accessibility buses.
check=(
  libgtest-dev libgmock-dev mount procps python3 qt6-base-private-dev qt6-translations-l10n
  dbus-daemon dbus-bin at-spi2-core
)
# The tools that make the Debian package (debhelper-compat in Build-Depends is debhelper's).
package=(
  build-essential dpkg-dev debhelper
)
test=(
  file
  googletest libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth x11-utils x11-xserver-utils x11-xkb-utils libx11-6 imagemagick xdotool
  sox desktop-file-utils appstream lintian autopkgtest mmdebstrap
  gdb
  # Qt's SVG image plugin (Debian 12 ships it in libqt6svg6), as on most desktops: the help viewer
  # must never hand a picture to it.
  libqt6svg6
  fiu-utils libfiu-dev strace
  # The loaded machine of the start-up benchmark (ZANBO_BENCH_LOAD).
  stress-ng
  openbox xfwm4 icewm fluxbox wmctrl
  weston qt6-wayland
  pulseaudio pulseaudio-utils
  dbus python3-pyatspi orca speech-dispatcher speech-dispatcher-espeak-ng
)
if [ "$list" = --print ]; then
  case ${2:-} in
    build | run | check | package | test) declare -n chosen=$2; printf '%s\n' "${chosen[@]}" ;;
    *) echo "usage: $0 --print build | run | check | package | test" >&2; exit 2 ;;
  esac
  exit 0
fi
case $list in
  build) packages=("${build[@]}" "${run[@]}") ;;
  package) packages=("${build[@]}" "${run[@]}" "${package[@]}" "${check[@]}") ;;
  test) packages=("${build[@]}" "${run[@]}" "${package[@]}" "${check[@]}" "${test[@]}") ;;
  *) echo "usage: $0 [build | package | test]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
# Another apt may hold its locks a while (a new machine's first unattended upgrade): wait for it
# rather than fail. The install waits on dpkg's lock by itself; the lists' lock needs asking again.
apt_get() {
  local end=$((SECONDS + 900)) out status
  while :; do
    status=0
    out=$($sudo apt-get -o DPkg::Lock::Timeout=900 "$@" 2>&1) || status=$?
    if [ "$status" -ne 0 ] && grep -q -e 'Could not get lock' -e 'Unable to lock' <<<"$out" &&
      [ "$SECONDS" -lt "$end" ]; then
      echo "deps: another apt holds its lock; waiting" >&2
      sleep 5
      continue
    fi
    [ -z "$out" ] || printf '%s\n' "$out"
    return "$status"
  done
}
apt_get update -qq
# A player's machine gets what the game needs and no more; the test bench takes what its tools
# recommend, as their own packages are meant to run.
recommends=--no-install-recommends
[ "$list" = test ] && recommends=""
apt_get install -y -qq $recommends "${missing[@]}"
