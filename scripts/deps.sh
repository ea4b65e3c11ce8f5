#!/usr/bin/env bash
# Installs the Debian packages the project needs that are missing; quick when all are there.
set -eu
packages=(
  g++ make cmake pkg-config dpkg-dev file
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libpulse-dev
  libgl-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth x11-utils x11-xserver-utils imagemagick xdotool
  fonts-dejavu-core
  sox desktop-file-utils appstream lintian
  gdb
  fiu-utils libfiu-dev strace
  openbox xfwm4 icewm fluxbox wmctrl
  weston qt6-wayland
  pulseaudio pulseaudio-utils python3
  dbus at-spi2-core python3-pyatspi orca
)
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
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}"
