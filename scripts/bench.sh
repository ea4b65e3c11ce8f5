#!/usr/bin/env bash
# Runs the benchmarks of a build and prints their figures: scripts/bench.sh BUILD_DIR
# First the whole program against a bare Qt window of the same size and menus (start-up to first
# frame, the whole run with its exit, peak memory, idle CPU, the clock) under a private Xvfb, then
# the rules' Google Benchmarks.
# ZANBO_BENCH_RUNS (21), ZANBO_BENCH_IDLE_SECONDS (10), ZANBO_BENCH_CLOCK_SECONDS (30) change the lengths.
set -euo pipefail
build="${1:-build-bench}"
dir="$build/bench"
[ -d "$dir" ] || { echo "no benchmarks in $dir (configure with -DZANBO_BENCH=ON)" >&2; exit 1; }
runs="${ZANBO_BENCH_RUNS:-21}"
idle_seconds="${ZANBO_BENCH_IDLE_SECONDS:-10}"
clock_seconds="${ZANBO_BENCH_CLOCK_SECONDS:-30}"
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

  # probe NAME ARGS...: one whole-process run in NAME's own working directory; prints key=value lines.
  probe() {
    local name=$1; shift
    local out
    if ! out=$(cd "$work/$name" && env -u QT_SCALE_FACTOR DISPLAY="$disp" QT_QPA_PLATFORM=xcb \
               XDG_RUNTIME_DIR="$work/runtime" "$progs/run_measured" "$progs/probe_$name" "$@" \
               2>>"$work/$name.log"); then
      echo "probe_$name $* failed:" >&2; echo "$out" >&2; tail -n 20 "$work/$name.log" >&2; exit 1
    fi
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
  echo "== whole program against a bare window (Xvfb $disp, $runs alternating runs each, medians)"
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
  for name in zanbo bare; do
    echo "  runs, $name: first frame shown ms:${since_exec[$name]}"
    echo "  runs, $name: wall ms:${wall[$name]}"
    echo "  runs, $name: peak RSS kB:${rss[$name]}"
  done
  printf "  %-34s %10s %10s %8s   %-9s\n" "figure (median)" "ours" "bare" "ratio" "target"
  row "start to first frame shown (ms)" "$(median "${since_exec[zanbo]}")" "$(median "${since_exec[bare]}")" 1.1
  row "main() to first frame shown (ms)" "$(median "${since_main[zanbo]}")" "$(median "${since_main[bare]}")" 1.1
  row "start, first frame and exit (ms)" "$(median "${wall[zanbo]}")" "$(median "${wall[bare]}")" 1.2
  awk -v l="CPU time to first frame (ms)" -v o="$(median "${cpu[zanbo]}")" -v b="$(median "${cpu[bare]}")" 'BEGIN {
    printf "  %-34s %10.1f %10.1f %8.3f   (no target)\n", l, o, b, o / b }'
  row "peak resident memory (kB)" "$(median "${rss[zanbo]}")" "$(median "${rss[bare]}")" 1.2
  echo "  (shown: the runner's clock from just before fork up to the first frame handed to X, read"
  echo "   inside the probe, the start-up figure; wall: the same clock to the exit reaped, which for"
  echo "   ours includes writing the settings at exit, flushed to the disk, that the bare window has not;"
  echo "   CPU: every thread's user and system time from the start to the first frame, which for ours"
  echo "   includes the font list read on a second thread while the window is built)"

  echo
  echo "== idle, ${idle_seconds} s after start-up settled (ours with a ball selected and blinking)"
  ours_idle=$(probe zanbo idle "$idle_seconds")
  bare_idle=$(probe bare idle "$idle_seconds")
  o=$(value idle_percent_of_core "$ours_idle")
  b=$(value idle_percent_of_core "$bare_idle")
  echo "  ours: $(value idle_cpu_ms "$ours_idle") ms CPU over $(value idle_wall_ms "$ours_idle") ms," \
       "$(value idle_blink_steps "$ours_idle") blink steps; bare: $(value idle_cpu_ms "$bare_idle") ms CPU"
  awk -v o="$o" -v b="$b" 'BEGIN {
    printf "  %-34s %9.3f%% %9.3f%% %8s   <= 0.5%%   %s\n", "CPU, % of one core", o, b,
           (b > 0) ? sprintf("%.1f", o / b) : "n/a", (o <= 0.5) ? "PASS" : "MISS" }'

  echo
  echo "== the clock: Timer1 over ${clock_seconds} s with a ball blinking"
  clk=$(probe zanbo clock "$clock_seconds")
  grep -E '^(ticks|interval_|elapsed_ms|expected_ms|fitted_period_ms|drift_over_run_ms|blink_)' <<<"$clk" | sed 's/^/  /'
  awk -v m="$(value interval_median_ms "$clk")" -v d="$(value drift_over_run_ms "$clk")" \
      -v e="$(value elapsed_ms "$clk")" -v x="$(value expected_ms "$clk")" \
      -v off="$(value blink_steps_not_3_ticks_apart "$clk")" -v g="$(value blink_gap_median_ms "$clk")" 'BEGIN {
    printf "  %-50s %s\n", "median tick interval " m " ms, within 100 +- 2", (m >= 98 && m <= 102) ? "PASS" : "MISS"
    # No drift: the fitted period holds over the whole run, and the last tick is where N x 100 ms puts it.
    ok = (d >= -10 && d <= 10) && (e - x >= -10 && e - x <= 10)
    printf "  %-50s %s\n", "drift " d " ms fitted, " (e - x) " ms end to end, within 10", ok ? "PASS" : "MISS"
    printf "  %-50s %s\n", "blink every 3 ticks (" off " off), median gap " g " ms", (off == 0 && g >= 294 && g <= 306) ? "PASS" : "MISS"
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
