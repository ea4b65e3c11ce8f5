#!/usr/bin/env bash
# Usage: deps.sh [build | package | test]
# Installs the Debian packages of one list that are missing; quick when all are there.
#   build    what building and running the game need (make run, make build, make install)
#   package  build, and the tools that make the Debian package (make deb)
#   test     all of the above, and the test bench: display servers, window managers, a sound server,
#            a screen reader, lintian, debuggers and fuzzers (make test, bench, fuzz, soak, deb-check)
set -eu
list=${1:-build}
build=(
  g++ make cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libpulse-dev libxcb1-dev qt6-translations-l10n
  libgl-dev
  fonts-dejavu-core
)
# debian/control's Build-Depends beyond the build list: the unit tests run in the package's build.
package=(
  build-essential dpkg-dev debhelper pkgconf libgtest-dev libgmock-dev procps
)
test=(
  file
  googletest libbenchmark-dev qt6-base-private-dev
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
  pulseaudio pulseaudio-utils python3
  dbus at-spi2-core python3-pyatspi orca speech-dispatcher speech-dispatcher-espeak-ng
)
case $list in
  build) packages=("${build[@]}") ;;
  package) packages=("${build[@]}" "${package[@]}") ;;
  test) packages=("${build[@]}" "${package[@]}" "${test[@]}") ;;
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
