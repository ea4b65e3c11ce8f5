#!/usr/bin/env bash
# Usage: first_sound_exit.sh PROGRAM SCREEN_CHECK RUNS [PARALLEL]
# Starts the real program RUNS times, PARALLEL at a time (12 by default), each under a private Xvfb
# and against a private PulseAudio with a null sink. Every run selects a ball and moves it next door,
# which plays its first sound, and quits through the menu at once, while that sound plays. Each exit
# must come within 2 s of the quit; a program still running then has its backtrace printed and fails
# the run. The sink's monitor is recorded throughout: every run must have been heard, and some sounds
# must have been cut short by their program's exit.
set -uo pipefail
here=$(dirname "$(readlink -f "$0")")
. "$here/../support/program_test.sh"
prog=$(readlink -f "$1")
board_checker=$(readlink -f "$2")
runs=$3
parallel=${4:-12}
exit_limit_ms=${ZANBO_EXIT_LIMIT_MS:-2000}  # set by the build: longer where sanitizers scan at exit

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# What a run that failed left: the end of its output and the backtrace of its core, if any.
crash_report() {
  local core
  sed 's/^/    /' "$1/output.log" | tail -n 20
  core=$(ls "$1"/core* 2>/dev/null | head -n 1)
  [ -n "$core" ] || return 0
  timeout 60 gdb -batch -nx "$prog" "$core" -ex "set pagination off" -ex "thread apply all bt" 2>&1 |
    grep -E '^(Thread|#)' | sed 's/^/    /'
}

# One run on this worker's display; prints "ok MS" (the time from the quit to the exit) or "FAIL why".
one_run() {
  local dir=$1 pid
  mkdir -p "$dir"
  # A crash leaves a core in the run's folder, for its backtrace.
  (cd "$dir" && ulimit -c unlimited && QT_QPA_PLATFORM=xcb exec "$prog") >"$dir/output.log" 2>&1 &
  pid=$!
  if ! board_window "$pid"; then
    if kill -0 "$pid" 2>/dev/null; then
      echo "FAIL the window did not appear"
      end_processes "$pid"
    else
      wait "$pid"
      echo "FAIL ended with status $? before its window appeared"
      crash_report "$dir"
    fi
    return
  fi
  if ! board_read || ! board_pick_move; then
    end_processes "$pid"
    echo "FAIL no ball with an empty cell beside it: ${board_cells[*]}"
    return
  fi
  # Select, move (the sound starts here), and quit through the menu while it plays: the menu is
  # asked for at once, and "Выход" chosen as soon as the sound reaches the monitor. (Quit sooner, a
  # program still connecting to the server would never be heard.) The popup is looked for before
  # the sound, so that nothing but the key stands between the sound heard and the quit.
  local mark moved_at why="" quit_key
  quit_key=$(menu_key Выход)
  mark=$(stat -c %s "$rec")
  board_click "$board_from"
  moved_at=$(now_ms)
  board_click "$board_to"
  board_title_press 0
  await popup_shown "$pid" || why="the menu \"Игра\" did not open"
  [ -n "$why" ] || await pulse_heard_since "$rec" "$mark" || why="the move's sound was not heard"
  [ -n "$why" ] || timeout 5 xdotool key "$quit_key" || why="the key of \"Выход\" could not be sent"
  if [ -n "$why" ]; then
    echo "FAIL $why"
    end_processes "$pid"
    return
  fi
  local quit_at
  quit_at=$(now_ms)
  while kill -0 "$pid" 2>/dev/null && [ $(( $(now_ms) - quit_at )) -le "$exit_limit_ms" ]; do sleep 0.01; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL still running $(( $(now_ms) - quit_at )) ms after the quit; its threads:"
    timeout 60 gdb -batch -nx -p "$pid" -ex "set pagination off" -ex "thread apply all bt" 2>&1 |
      grep -E '^(Thread|#)' | sed 's/^/    /'
    end_processes "$pid"
    return
  fi
  local took=$(( $(now_ms) - quit_at ))
  wait "$pid"
  local status=$?
  if [ "$status" -ne 0 ]; then
    echo "FAIL exit status $status"
    crash_report "$dir"
    return
  fi
  echo "ok $took $(( quit_at - moved_at ))"
}

# worker N COUNT: its own display, sound server and recorder; COUNT runs one after the other.
worker() {
  local n=$1 count=$2 log="$work/worker$1.log" i
  xvfb_start 1024x768x24 "$work/xvfb$n.log" || { echo "FAIL Xvfb did not start" >"$log"; return; }
  layout_measure "$prog" 2>"$log" || { echo "FAIL the layout could not be read" >>"$log"; xvfb_stop; return; }
  pulse_start "$work/pulse$n.log" || { echo "FAIL PulseAudio did not start" >"$log"; xvfb_stop; return; }
  local rec="$work/monitor$n.raw"
  parec --device=zanbo_null.monitor --raw --format=s16le --rate=48000 --channels=1 --latency-msec=10 >"$rec" &
  local rec_pid=$!
  # The null sink's monitor delivers its first data a while after a recorder connects.
  await test -s "$rec" || true  # a silent monitor fails every run's check of its sound
  for i in $(seq "$count"); do
    one_run "$work/w$n-$i"
    rm -rf "$work/w$n-$i"
    sleep 0.3  # silence between runs, so each run's sound stands apart in the recording
  done >"$log"
  kill -INT "$rec_pid" 2>/dev/null
  wait "$rec_pid" 2>/dev/null
  pulse_stop
  xvfb_stop
  # Sounds heard: stretches above the noise floor, apart by more than 200 ms of silence.
  python3 "$here/../support/sound_check.py" lengths "$rec" 200 | sed 's/^/heard /' >>"$log"
}

per=$(( (runs + parallel - 1) / parallel ))
started=0
for n in $(seq "$parallel"); do
  count=$(( runs - started < per ? runs - started : per ))
  [ "$count" -gt 0 ] || break
  worker "$n" "$count" &
  own $!
  started=$(( started + count ))
done
wait

fails=0
times=() quits=() lengths=()
for f in "$work"/worker*.log; do
  while IFS= read -r line; do
    case $line in
      "ok "*) read -r _ t q <<<"$line"; times+=("$t"); quits+=("$q") ;;
      "heard "*) lengths+=("${line#heard }") ;;
      "FAIL "*) fails=$(( fails + 1 )); echo "FAIL ($(basename "$f" .log)): ${line#FAIL }" ;;
      *) echo "$line" ;;
    esac
  done <"$f"
done
median() { printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }
largest() { printf '%s\n' "$@" | sort -n | tail -n 1; }
ok=${#times[@]}
heard=${#lengths[@]}
echo "runs: $runs, $parallel at a time; clean exits: $ok (median $(median "${times[@]:-0}") ms, slowest" \
  "$(largest "${times[@]:-0}") ms after the quit); failures: $fails"
# The move's sound lasts 172 ms: a quit sooner than that cuts it, and a cut sound is heard shorter.
cut=$(printf '%s\n' "${lengths[@]:-172}" | awk '$1 < 150' | wc -l)
echo "the quit came a median $(median "${quits[@]:-0}") ms after the move (at most $(largest "${quits[@]:-0}") ms);" \
  "sounds heard: $heard, a median $(median "${lengths[@]:-0}") ms long; cut short by the exit: $cut"
[ "$fails" -eq 0 ] && [ "$ok" -eq "$runs" ] || exit 1
[ "$heard" -eq "$runs" ] || { echo "FAIL: $runs runs but $heard sounds heard"; exit 1; }
# Exits while the sound plays are the point; on a loaded machine some quits may come after it.
[ "$cut" -gt 0 ] || { echo "FAIL: no run quit while its sound played"; exit 1; }
echo "first sound and exit: ok"
