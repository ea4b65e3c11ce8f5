#!/usr/bin/env bash
# Runs the benchmarks of a build and prints their figures: scripts/bench.sh BUILD_DIR
# First the whole program against a bare Qt window of the same size and menus under a private Xvfb:
# start-up to the first frame (from outside, the runner's clock from just before the fork, and the
# program's own, from main()), peak memory; then, measured from outside over a settled span, every
# thread's wake-ups (context switches) and CPU time (schedstat) at rest, with a ball blinking and
# with a dialog open; then the clock's timeline (blink steps, removal frames, the 100 ms grid); then
# the rules' Google Benchmarks.
# ZANBO_BENCH_RUNS (21) start-up runs; ZANBO_BENCH_SETTLED_SECONDS (30) each settled state;
# ZANBO_BENCH_CLOCK_SECONDS (30) the clock; ZANBO_BENCH_LOAD=N runs the start-up on a machine loaded
# by N CPU hogs of stress-ng besides whatever else runs (0: none).
set -euo pipefail
build="${1:-build-bench}"
dir="$build/bench"
[ -d "$dir" ] || { echo "no benchmarks in $dir (configure with -DZANBO_BENCH=ON)" >&2; exit 1; }
runs="${ZANBO_BENCH_RUNS:-21}"
settled_seconds="${ZANBO_BENCH_SETTLED_SECONDS:-30}"
clock_seconds="${ZANBO_BENCH_CLOCK_SECONDS:-30}"
load="${ZANBO_BENCH_LOAD:-0}"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "load at start: $(cut -d' ' -f1-3 /proc/loadavg)"

progs="$dir/programs"
if [ -x "$progs/probe_zanbo" ] && [ -x "$progs/probe_bare" ] && [ -x "$progs/run_measured" ]; then
  progs=$(cd "$progs" && pwd)
  work=$(mktemp -d)
  . "$(dirname "$0")/xvfb.sh"
  cleanup() { xvfb_stop; rm -rf "$work"; }
  trap cleanup EXIT
  # A reader that stops early (| head) or ^C must not leave the server running either.
  trap 'exit 1' INT TERM HUP PIPE
  xvfb_start 1024x768x24 "$work/xvfb.log" || exit 1
  disp=$DISPLAY
  mkdir -p "$work/zanbo" "$work/bare" "$work/runtime"
  chmod 700 "$work/runtime"

  # probe [--settled SECONDS] NAME ARGS...: one whole-process run in NAME's own working directory;
  # prints key=value lines.
  # PROBE_ENV: more NAME=VALUE for the probe's environment.
  probe() {
    local settled=()
    if [ "$1" = --settled ]; then settled=(--settled "$2"); shift 2; fi
    local name=$1; shift
    local out
    # shellcheck disable=SC2086  # PROBE_ENV is a list of words
    if ! out=$(cd "$work/$name" && env -u QT_SCALE_FACTOR DISPLAY="$disp" QT_QPA_PLATFORM=xcb ${PROBE_ENV:-} \
               XDG_RUNTIME_DIR="$work/runtime" "$progs/run_measured" "${settled[@]}" "$progs/probe_$name" "$@" \
               2>>"$work/$name.log" </dev/null); then
      echo "probe_$name $* failed:" >&2; echo "$out" >&2; tail -n 20 "$work/$name.log" >&2; exit 1
    fi
    grep -q '^never_ready=' <<<"$out" && { echo "probe_$name $* never became ready" >&2; exit 1; }
    echo "$out"
  }
  value() { sed -n "s/^$1=//p" <<<"$2"; }
  median() { tr ' ' '\n' <<<"$*" | grep . | sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
  # row LABEL OURS BARE LIMIT: ours, bare, ours/bare, and PASS when the ratio is at most LIMIT.
  row() {
    awk -v l="$1" -v o="$2" -v b="$3" -v t="$4" 'BEGIN {
      r = o / b; printf "  %-34s %10.1f %10.1f %8.3f   <= %-6s %s\n", l, o, b, r, t, (r <= t) ? "PASS" : "MISS" }'
  }

  echo
  hogs=""
  if [ "$load" -gt 0 ]; then
    stress-ng --cpu "$load" --quiet >/dev/null 2>&1 &
    hogs=$!
    trap 'end_processes "$hogs"; cleanup' EXIT
    # The runs start once every hog spins: stress-ng forks its workers after it starts.
    hogs_spinning() { [ "$(wc -w <"/proc/$hogs/task/$hogs/children" 2>/dev/null || echo 0)" -ge "$load" ]; }
    await hogs_spinning || { echo "stress-ng did not start its $load workers" >&2; exit 1; }
  fi
  echo "== start-up: whole program against a bare window (Xvfb $disp, $runs alternating runs each, medians)"
  echo "  load: $([ "$load" -gt 0 ] && echo "stress-ng --cpu $load besides the rest" || echo "none of the bench's own"), load average $(cut -d' ' -f1-3 /proc/loadavg)"
  # One run of each first, unmeasured: it writes the program's two files and warms the caches.
  probe zanbo first-frame >/dev/null
  probe bare first-frame >/dev/null
  declare -A wall=() since_exec=() since_main=() rss=() cpu=()
  for i in $(seq "$runs"); do
    # Alternate which goes first, so neither always runs on the other's warm-up.
    if [ $((i % 2)) -eq 1 ]; then order="zanbo bare"; else order="bare zanbo"; fi
    for name in $order; do
      out=$(probe "$name" first-frame)
      wall[$name]+=" $(value wall_ms "$out")"
      since_exec[$name]+=" $(value first_frame_since_exec_ms "$out")"
      since_main[$name]+=" $(value first_frame_since_main_ms "$out")"
      rss[$name]+=" $(value maxrss_kb "$out")"
      cpu[$name]+=" $(value first_frame_cpu_ms "$out")"
    done
  done
  if [ -n "$hogs" ]; then
    end_processes "$hogs"
    hogs=""
  fi
  for name in zanbo bare; do
    echo "  runs, $name: first frame shown ms:${since_exec[$name]}"
    echo "  runs, $name: wall ms:${wall[$name]}"
    echo "  runs, $name: peak RSS kB:${rss[$name]}"
  done
  printf "  %-34s %10s %10s %8s   %-9s\n" "figure (median)" "ours" "bare" "ratio" "target"
  row "start to first frame, outside (ms)" "$(median "${since_exec[zanbo]}")" "$(median "${since_exec[bare]}")" 1.05
  row "main() to first frame, own (ms)" "$(median "${since_main[zanbo]}")" "$(median "${since_main[bare]}")" 1.05
  row "start, first frame and exit (ms)" "$(median "${wall[zanbo]}")" "$(median "${wall[bare]}")" 1.2
  awk -v l="CPU time to first frame (ms)" -v o="$(median "${cpu[zanbo]}")" -v b="$(median "${cpu[bare]}")" 'BEGIN {
    printf "  %-34s %10.1f %10.1f %8.3f   (no target)\n", l, o, b, o / b }'
  row "peak resident memory (kB)" "$(median "${rss[zanbo]}")" "$(median "${rss[bare]}")" 1.05
  echo "  (outside: the runner's clock from just before fork up to the first frame handed to X, read"
  echo "   inside the probe; own: the same moment from the probe's main(); wall: the same clock to the"
  echo "   exit reaped, which for ours includes writing the settings at exit, flushed to the disk, that"
  echo "   the bare window has not; CPU: every thread's user and system time from the start to the first"
  echo "   frame, which for ours includes the font list read on a second thread while the window is built)"

  echo
  echo "== settled, ${settled_seconds} s each, from outside: every thread's context switches and CPU time"
  echo "   (load average $(cut -d' ' -f1-3 /proc/loadavg))"
  printf "  %-30s %12s %12s %12s %12s   %s\n" "state" "ours wake/s" "bare wake/s" "ours CPU %" "bare CPU %" "target"
  declare -A seen=()
  for state in rest blink dialog; do
    seen[zanbo_$state]=$(probe --settled "$settled_seconds" zanbo "$state")
    # The bare window has no ball: beside the blinking ball stands the bare window at rest.
    bare_state=$state
    [ "$state" = blink ] && bare_state=rest
    [ -n "${seen[bare_$bare_state]:-}" ] || seen[bare_$bare_state]=$(probe --settled "$settled_seconds" bare "$bare_state")
  done
  # settled_row LABEL OURS BARE LIMIT [NOTE]: wake-ups held to LIMIT, or only shown (with NOTE).
  settled_row() {
    local label=$1 ours=$2 bare=$3 limit=$4 note=${5:-}
    awk -v l="$label" -v ow="$(value wakeups_per_second "$ours")" -v bw="$(value wakeups_per_second "$bare")" \
        -v oi="$(value involuntary_per_second "$ours")" \
        -v oc="$(value cpu_percent_of_core "$ours")" -v bc="$(value cpu_percent_of_core "$bare")" -v t="$limit" \
        -v n="$note" 'BEGIN {
      printf "  %-30s %12.3f %12.3f %12.4f %12.4f   %s\n", l, ow, bw, oc, bc,
             (t == "") ? n : sprintf("own wake/s %.3f <= %s %s", ow - oi, t, (ow - oi <= t) ? "PASS" : "MISS") }'
  }
  # At rest and under a dialog nothing changes: at most the bare window's wake-ups and one more in the
  # span, counting the program's own (voluntary) switches; the involuntary ones are the scheduler's,
  # the load's share, and shown apart below. A blinking ball changes every 300 ms: one wake-up a
  # step, 10/3 a second, besides the bare window's own and two more in the span (its edges).
  for state in rest blink dialog; do
    bare_state=$state
    [ "$state" = blink ] && bare_state=rest
    bare_rate=$(value wakeups_per_second "${seen[bare_$bare_state]}")
    case $state in
      rest) label="at rest"; limit=$(awk -v b="$bare_rate" -v s="$settled_seconds" 'BEGIN { printf "%.3f", b + 1 / s }') ;;
      blink) label="a ball blinking (bare at rest)"
             limit=$(awk -v b="$bare_rate" -v s="$settled_seconds" 'BEGIN { printf "%.3f", b + 10 / 3 + 2 / s }') ;;
      dialog) label="a dialog open"; limit=$(awk -v b="$bare_rate" -v s="$settled_seconds" 'BEGIN { printf "%.3f", b + 1 / s }') ;;
    esac
    settled_row "$label" "${seen[zanbo_$state]}" "${seen[bare_$bare_state]}" "$limit" "(the clock's rate: below)"
  done
  for state in rest blink dialog; do
    echo "  ours, $state: threads $(value threads "${seen[zanbo_$state]}")," \
      "involuntary $(value involuntary_per_second "${seen[zanbo_$state]}")/s, wake-ups by thread:" \
      "$(sed -n 's/^wakeups_of_\(.*\)=\(.*\)/\1 \2,/p' <<<"${seen[zanbo_$state]}" | tr '\n' ' ' | sed 's/, $//')"
  done
  echo "  peak RSS kB: ours at rest $(value maxrss_kb "${seen[zanbo_rest]}"), bare at rest $(value maxrss_kb "${seen[bare_rest]}")"

  echo
  echo "== the clock over ${clock_seconds} s: a ball blinking, and every 2.5 s a row removed"
  clk=$(probe zanbo clock "$clock_seconds")
  grep -E '^(ticks|worst_off_grid|blink_|removal_frames|frame_)' <<<"$clk" | sed 's/^/  /'
  awk -v tps="$(value ticks_per_second "$clk")" -v off="$(value worst_off_grid_ms "$clk")" \
      -v blinking="$(value ticks_per_second_while_blinking "$clk")" \
      -v bm="$(value blink_gap_median_ms "$clk")" -v bmin="$(value blink_gap_min_ms "$clk")" -v bmax="$(value blink_gap_max_ms "$clk")" \
      -v fm="$(value frame_gap_median_ms "$clk")" -v frames="$(value removal_frames "$clk")" 'BEGIN {
    printf "  %-58s %s\n", "ticks " blinking " a second while a ball blinks, at most 3.4", (blinking > 0 && blinking <= 3.4) ? "PASS" : "MISS"
    printf "  %-58s %s\n", "ticks " tps " a second in all, between 3.3 and 4.5 (with the removals)", (tps >= 3.3 && tps <= 4.5) ? "PASS" : "MISS"
    printf "  %-58s %s\n", "blink steps " bm " ms apart (" bmin ".." bmax "), 300 +- 5", (bmin >= 295 && bmax <= 305) ? "PASS" : "MISS"
    printf "  %-58s %s\n", "removal frames " fm " ms apart (" frames " frames), 100 +- 5", (fm >= 95 && fm <= 105 && frames >= 3) ? "PASS" : "MISS"
    printf "  %-58s %s\n", "every tick on the 100 ms grid, worst " off " ms off, within 5", (off <= 5) ? "PASS" : "MISS"
  }'
  echo "load at end of the whole-program runs: $(cut -d' ' -f1-3 /proc/loadavg)"
fi

echo
found=0
for prog in "$dir"/*; do
  [ -f "$prog" ] && [ -x "$prog" ] || continue
  found=1
  echo "== $(basename "$prog")"
  "$prog" --benchmark_counters_tabular=true
done
[ "$found" -eq 1 ] || { echo "no benchmark programs in $dir" >&2; exit 1; }
