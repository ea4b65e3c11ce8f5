#!/usr/bin/env bash
# Usage: check_deb_buildd.sh SOURCE.dsc   (as root; needs mmdebstrap; JOBS=N the builds' jobs)
# The source package as Debian's builders build it: a buildd root (mmdebstrap --variant=buildd, from
# this machine's apt sources), its Build-Depends installed by apt-get build-dep, dpkg-buildpackage
# run by a plain user, each time on a fresh unpacking of the .dsc:
#   nocheck   with the nocheck profile and option, on the Build-Depends without the <!nocheck> ones;
#   optional  then with the tests, but without Qt's private headers and Qt's translations
#             (dpkg-buildpackage -d): their tests say they are skipped, and every other test passes;
#   full      on all of its Build-Depends, source and binary, its unit tests run.
# Fails when a build fails or leaves a process behind. Removes its root at its end, also on failure.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
. "$here/fresh_root.sh"
dsc=$(readlink -f "$1")
jobs=${JOBS:-$(nproc)}
[ "$(id -u)" -eq 0 ] || { echo "needs root (mmdebstrap, chroot, mounts)" >&2; exit 2; }
say() { echo "buildd: $*"; }
fail() { echo "buildd: FAIL: $*"; exit 1; }

root=$(root_folder)
trap 'root_remove "$root"' EXIT
trap '[ -z "$busy" ] || kill -TERM "$busy" 2>/dev/null; exit 130' INT TERM HUP
started=$SECONDS
waited root_make "$root" buildd || fail "no buildd root"
root_mount "$root" bound
say "a buildd root in $(took "$started")"
root_run "$root" useradd --create-home builder
mkdir "$root/build"
copy_source "$dsc" "$root/build"
chown -R --reference="$root/home/builder" "$root/build"
name=$(basename "$dsc")
log=$root/build/step.log

# step NAME COMMAND...: COMMAND in the root, its output in the step's log, shown when it fails.
step() {
  local what=$1 t=$SECONDS
  shift
  if ! waited root_run "$root" "$@" </dev/null >"$log" 2>&1; then
    tail -n 60 "$log"
    fail "$what"
  fi
  say "$what: $(took "$t")"
}
# build NAME [ENV...] -- [dpkg-buildpackage ARGS...]: a fresh unpacking of the .dsc built by the plain user.
build() {
  local what=$1 env=()
  shift
  while [ "$1" != -- ]; do env+=("$1"); shift; done
  shift
  rm -rf "$root/build/src"
  step "$what" runuser -u builder -- env "${env[@]}" DEB_BUILD_OPTIONS="${deb_options:-} parallel=$jobs" \
    sh -c 'cd /build && dpkg-source -x "$0" src >/dev/null && cd src && exec dpkg-buildpackage -us -uc "$@"' \
    "$name" "$@"
  cp "$log" "$root/build/$what.log"
}
tests_run() { grep -E '^[0-9]+% tests passed' "$root/build/$1.log"; }
# skipped: each test the last build skipped, with its reason (a script's "SKIP: " line, or the line
# GoogleTest prints after "Skipped").
skipped() {
  awk '/^SKIP: / { print substr($0, 7) } prev ~ /: Skipped$/ { reason = $0 }
    /^\[  SKIPPED \] [^ ]+$/ { print $4 ": " reason } { prev = $0 }' \
    "$root/build/src/debian/build/Testing/Temporary/LastTest.log"
}

step "build-dep with the nocheck profile" apt-get build-dep -y -qq -P nocheck "/build/$name"
deb_options=nocheck build nocheck DEB_BUILD_PROFILES=nocheck --
! tests_run nocheck >/dev/null || fail "the nocheck build ran the tests"
ls "$root"/build/winzanbo_*.deb >/dev/null || fail "the nocheck build made no package"
say "nocheck: built, no test run"

# The check list less the packages whose tests skip without them. (python3 is not among them: the
# GLib headers' tools that Qt's and libpulse's depend on bring it to every build.)
optional=(qt6-base-private-dev qt6-translations-l10n)
mapfile -t needed < <(bash "$here/deps.sh" --print check | grep -vxF "${optional[@]/#/-e}")
step "${needed[*]} added" apt-get install -y -qq --no-install-recommends "${needed[@]}"
build optional -- -b -d
tests_run optional >/dev/null || fail "the build with GoogleTest ran no tests"
say "optional: $(tests_run optional); skipped, with their reasons:"
skipped | sed 's/^/  /'
skipped | grep -q 'qt6-base-private-dev is missing' || fail "the accessibility events test was not skipped"
skipped | grep -q 'qtbase_ru.qm is not installed' || fail "the Russian context menu test was not skipped"

step "build-dep" apt-get build-dep -y -qq "/build/$name"
build full --
tests_run full >/dev/null || fail "the full build ran no tests"
say "full: $(tests_run full)"
skipped | sed 's/^/  skipped: /'

left=$(root_processes "$root")
[ -z "$left" ] || { echo "$left"; fail "processes left in the buildd root"; }
say "passed in $(took "$started")"
