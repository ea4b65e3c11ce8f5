#!/usr/bin/env bash
# Usage: fresh_test.sh [build-run]   (as root; `make fresh-test`, `make fresh-build-check`; JOBS=N)
# The README's commands as a new user meets them: a fresh Debian 12 root (mmdebstrap, from this
# machine's apt sources, with git, make and sudo only), a clone of this checkout's committed HEAD,
# each command run there as root with a clean environment, no display and no terminal:
#   make build   installs what building needs and no tool of the test bench;
#   make run     brings up the game's window (under an Xvfb installed only after that count);
#   make deb     the Debian package, source and binary, its unit tests run; its .dsc then goes to a
#                buildd root of its own (check_deb_buildd.sh), built there beside what follows;
#   make test    with the root a mount point of its own, as a machine's root is;
#   make test    twice at once, in two clones, with the root a plain folder: no namespace can be had
#                there (as in many containers), so each suite sees the other's processes, and an Orca
#                of the user's own runs outside both, which must still run after them.
# build-run stops after make run (`make fresh-build-check`). Fails when a step fails, or when a
# process a step started in the root outlives it ("N processes left"). Says each step's time.
# Unmounts and removes all it made, also on failure or ^C.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
. "$here/fresh_root.sh"
if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-test needs root: it makes new Debian roots and mounts proc, dev, sys and a tmpfs /tmp" \
    "in them. Run it as root, e.g. sudo make fresh-test." >&2
  exit 1
fi
only=${1:-all}
src=$(git -C "$here/.." rev-parse --show-toplevel)
sha=$(git -C "$src" rev-parse HEAD)
[ -z "$(git -C "$src" status --porcelain --untracked-files=no)" ] ||
  echo "fresh-test: uncommitted changes are not tested, only the commit $sha"
jobs=${JOBS:-$(nproc)}
started=$SECONDS
# What this script says goes to its own output, also from a trap run while a step's output is
# redirected to that step's log.
exec {said}>&1
say() { echo "fresh-test: $*" >&"$said"; }

root=""
work=$(mktemp -d /var/tmp/zanbo-fresh-test.XXXXXX)
buildd=""
interrupted=""
cleanup() {
  local status=$?
  [ -z "$interrupted" ] || status=130
  # A second ^C, or a step of the cleanup that fails, must not stop it halfway, with the machine's
  # /dev still bound in the root.
  set +e
  trap '' INT TERM
  trap - EXIT
  [ -z "$buildd" ] || { kill -TERM "$buildd" 2>/dev/null; wait "$buildd" 2>/dev/null; }
  [ -z "$root" ] || root_remove "$root" >&"$said" 2>&1 || status=1
  rm -rf "$work"
  say "$(took "$started") in all"
  exit "$status"
}
trap cleanup EXIT
trap 'say "interrupted"; [ -z "$busy" ] || kill -TERM "$busy" 2>/dev/null; interrupted=1; exit 130' INT TERM

command -v mmdebstrap >/dev/null || {
  say "installing mmdebstrap"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq mmdebstrap
}

# in_root LOG COMMAND: COMMAND (a shell line) in the root's checkout; its output in $work/LOG.
in_root() {
  waited root_run "$root" bash -c "cd /root/zanbo && $2" </dev/null >"$work/$1" 2>&1
}
# failed_outputs LOG: what ctest printed for each test of LOG that failed (its --output-on-failure,
# 400 lines at most a test), which the log's end, the suite's summary, leaves out; the root and its
# build go with the run.
failed_outputs() {
  awk '/Test +#[0-9]+: .*\*\*\*(Failed|Timeout|Exception|Not Run)/ { on = 1; n = 0 }
       on && /^ +Start +[0-9]+: |^[0-9]+\/[0-9]+ Test +#[0-9]+: / && !/\*\*\*(Failed|Timeout|Exception|Not Run)/ { on = 0 }
       on && n++ < 400' "$1"
}
# step NAME LOG COMMAND: in_root, timed; the failed tests' output and the end of its log are shown
# when it fails.
step() {
  local t=$SECONDS
  if ! in_root "$2" "$3"; then
    failed_outputs "$work/$2"
    tail -n 60 "$work/$2"
    say "FAILED: $1 (after $(took "$t"); log: $2)"
    return 1
  fi
  say "$1: $(took "$t")"
}
# no_processes_left WHAT: nothing that was started in the root still runs (a moment to finish ending).
no_processes_left() {
  local end=$((SECONDS + 5)) left count
  while [ -n "$(root_processes "$root")" ] && [ "$SECONDS" -lt "$end" ]; do sleep 0.2; done
  left=$(root_processes "$root")
  count=$(grep -c . <<<"$left" || true)
  say "$count processes left ($1)"
  [ -z "$left" ] || { sed 's/^/  /' <<<"$left"; return 1; }
}
# skips LOG: the tests a suite skipped, each with its reason.
skips() { grep -h '^SKIP: ' "$1" 2>/dev/null | sort -u | sed 's/^/  /' || true; }

root=$(root_folder)
say "a new Debian 12 root in $root (sources: $(root_sources | tr '\n' ' '))"
waited root_make "$root" apt git,make,sudo,ca-certificates || { say "FAILED: no root"; exit 1; }
say "root made: $(took "$started")"
git clone -q --no-checkout "$src" "$root/root/zanbo"
git -C "$root/root/zanbo" checkout -q --detach "$sha"
root_mount "$root" bound
before=$(root_run "$root" apt-mark showmanual | sort)

# --- make build: what a player installs ------------------------------------------------------------
step "make build" build.log "make build JOBS=$jobs"
# It asks apt for its build and run lists and nothing else; the bench's tools come neither asked
# for nor along with those.
asked=$(comm -13 <(echo "$before") <(root_run "$root" apt-mark showmanual | sort))
wanted=$(for l in build run; do bash "$root/root/zanbo/scripts/deps.sh" --print $l; done)
extra=$(comm -23 <(echo "$asked") <(sort -u <<<"$wanted"))
[ -z "$extra" ] || { say "FAILED: make build installed $extra, beyond its lists"; exit 1; }
installed=$(root_run "$root" dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" {print $2}')
found=()
for p in orca weston lintian openbox fluxbox icewm xfwm4 pulseaudio gdb clang xvfb googletest libgtest-dev \
  libfiu-dev qt6-base-private-dev debhelper; do
  grep -qx "$p" <<<"$installed" && found+=("$p")
done
[ ${#found[@]} -eq 0 ] || { say "FAILED: make build installed ${found[*]}"; exit 1; }
say "make build installed its two lists ($(grep -c . <<<"$asked") packages asked for, $(grep -c . <<<"$installed") in all), no tool of the bench"

# --- make run: the window, under an Xvfb of its own ------------------------------------------------
root_run "$root" apt-get install -y -qq --no-install-recommends xvfb xdotool >"$work/xvfb.log" 2>&1 ||
  { cat "$work/xvfb.log"; say "FAILED: Xvfb could not be installed"; exit 1; }
cat >"$root/tmp/run_check.sh" <<'EOF'
set -u
. scripts/xvfb.sh
xvfb_start 1024x768x24 /tmp/xvfb.log || exit 1
start=$SECONDS
setsid make run >/tmp/run.log 2>&1 &
run=$!
ok=1
if await sh -c 'xdotool search --onlyvisible --name "^Игра Zanbo" | grep -q .'; then
  echo "the game's window is up after $((SECONDS - start)) s: $(xdotool search --onlyvisible --name '^Игра Zanbo' getwindowname)"
  ok=0
else
  echo "no window of the game"
  cat /tmp/run.log
fi
kill -TERM -- -"$run" 2>/dev/null
wait "$run" 2>/dev/null
xvfb_stop
exit $ok
EOF
step "make run" run.log "bash /tmp/run_check.sh"
sed 's/^/  /' "$work/run.log"
no_processes_left "make run"
if [ "$only" = build-run ]; then
  say "passed (make build, make run)"
  exit 0
fi

# --- make deb, and its .dsc in a buildd root beside the rest ---------------------------------------
step "make deb" deb.log "make deb JOBS=$jobs"
mkdir "$work/source"
cp "$root"/root/zanbo/build-deb/winzanbo_*.dsc "$root"/root/zanbo/build-deb/winzanbo_*.tar.* "$work/source/"
# The buildd's builds share the machine with the suites: a third of the jobs.
JOBS=$(( jobs / 3 > 1 ? jobs / 3 : 2 )) bash "$here/check_deb_buildd.sh" "$work"/source/winzanbo_*.dsc \
  </dev/null >"$work/buildd.log" 2>&1 &
buildd=$!
say "the .dsc goes to a buildd root (check_deb_buildd.sh), beside the suites"

status=0
# --- make test, the root a mount point -------------------------------------------------------------
if step "make test (the root a mount point)" test-bound.log "make test JOBS=$jobs"; then
  grep -E '^[0-9]+% tests passed' "$work/test-bound.log" | sed 's/^/  /'
else
  status=1
fi
skips "$root/root/zanbo/build/Testing/Temporary/LastTest.log"
no_processes_left "make test, the root a mount point" || status=1

# --- two suites at once, the root a plain folder, beside the user's own Orca --------------------------
git clone -q "$root/root/zanbo" "$root/root/zanbo-beside"
step "the second clone built" build-beside.log \
  "cd /root/zanbo-beside && make build TEST_FLAGS=-DZANBO_TESTS=ON JOBS=$jobs" || status=1
root_unmount "$root"
root_mount "$root" plain
root_run "$root" setsid bash /root/zanbo/scripts/users_orca.sh /tmp/users-orca.pid </dev/null >"$work/orca.log" 2>&1 &
orca=$!
orca_up() { [ -s "$root/tmp/users-orca.pid" ] || ! kill -0 "$orca" 2>/dev/null; }
for _ in $(seq 600); do orca_up && break; sleep 0.1; done
{ read -r orca_script orca_pid orca_start <"$root/tmp/users-orca.pid"; } 2>/dev/null ||
  { cat "$work/orca.log"; say "FAILED: the user's Orca did not start"; exit 1; }
say "the user's own Orca runs (pid $orca_pid), outside the suites"
half=$(( jobs / 2 > 1 ? jobs / 2 : 1 ))
t=$SECONDS
root_run "$root" bash -c "cd /root/zanbo && make test JOBS=$half" </dev/null >"$work/test-plain.log" 2>&1 &
first=$!
root_run "$root" bash -c "cd /root/zanbo-beside && make test JOBS=$half" </dev/null >"$work/test-beside.log" 2>&1 &
second=$!
for run in "$first:test-plain.log:zanbo" "$second:test-beside.log:zanbo-beside"; do
  IFS=: read -r p log clone <<<"$run"
  busy=$p
  if wait "$p"; then
    say "make test in $clone (the root a plain folder, two at once): passed"
  else
    failed_outputs "$work/$log"
    tail -n 60 "$work/$log"
    say "FAILED: make test in $clone (the root a plain folder, two at once; log: $log)"
    status=1
  fi
  busy=""
  grep -E '^[0-9]+% tests passed' "$work/$log" | sed 's/^/  /'
  skips "$root/root/$clone/build/Testing/Temporary/LastTest.log"
done
say "two suites at once: $(took "$t")"
if [ "$(process_start "$orca_pid")" = "$orca_start" ]; then
  say "the user's own Orca still runs (pid $orca_pid)"
else
  say "FAILED: the user's own Orca (pid $orca_pid) was ended by the suites"
  status=1
fi
kill -TERM "$orca_script" 2>/dev/null
wait "$orca" 2>/dev/null || true
no_processes_left "two suites at once, the root a plain folder" || status=1
root_unmount "$root"

# --- the buildd root's builds ------------------------------------------------------------------------
busy=$buildd
wait "$buildd" || status=1
buildd=""
busy=""
cat "$work/buildd.log"
if [ "$status" -ne 0 ]; then
  say "FAILED"
  exit 1
fi
say "passed"
