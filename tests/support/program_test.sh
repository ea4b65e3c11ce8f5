# The one library of the tests that run the real program. Source it first, with no arguments:
#   . "$(dirname "$(readlink -f "$0")")/../support/program_test.sh"
# A script run by hand (not by ctest) is put on a stage of its own first (stage.sh): its own
# processes, /tmp, home and runtime folder, and nothing of the player's session.
#
#   work                    a fresh folder, removed when the script ends
#   fail TEXT...            prints "FAIL: TEXT" and the end of every *.log under $work, then exits 1;
#                           a script may define fail_hook, called first (a seed, a summary)
#   fail_soft TEXT...       prints "FAIL: TEXT"; the script goes on, and ends with status 1
#   end_if_failed           ends the script with status 1 now when a fail_soft has been said
#   own PID                 a process the script started, ended when the script ends
#   end_processes PID...    ends processes now: SIGTERM, up to 5 s, SIGKILL; each one reaped
#   program_start DIR [ENV...]  starts $prog in DIR (its output in DIR/output.log, ENV as env's
#                           NAME=VALUE) and waits for its main window; sets pid (owned) and the
#                           board driver's window (board.sh)
#   program_wait_exit WHAT  the program ($pid) must end by itself with status 0
#   program_quit WHAT       "Игра" → "Выход", then program_wait_exit
#   check_settings DIR WHAT winzanbo.ini in DIR was written at exit: [Main] and five CR LF rows
#   x ARGS...               xdotool with a time limit
#   game_start DIR N ...    several games at once: see below
#   use_display [GEOMETRY]  a private Xvfb (its log $work/xvfb.log); DISPLAY is exported
#   use_layout [ENV...]     where $prog shows its cells and menu titles (layout.sh), for board.sh
#   use_wm WM               a window manager on the display: openbox, xfwm4, icewm or fluxbox
#   use_sound               a private PulseAudio with one null sink, zanbo_null (scripts/pulse.sh)
#   own_session_bus         at the top of a script: runs it again inside a D-Bus session of its own
#   use_a11y_bus            the accessibility bus on that session, as a desktop starts it
#   use_speech              speech-dispatcher into the private PulseAudio (speech.sh)
#   use_own_user            a user id of the test's own, with no other process on the machine (so
#                           `ulimit -u` counts for it): sets own_uid, and own_uid_prog, $prog where
#                           that user can run it (a copy in $work where it cannot)
# Everything started through these ends when the script ends, in the reverse order of its start:
# the programs, speech, the window manager, the buses, the sound server, the display.
# Waiting is on conditions (scripts/await.sh): await COMMAND..., await_window, await_exit, up to
# ZANBO_WAIT_SECONDS (30) each. Menus are chosen by their items' letters: menu_choose TITLE ITEM.
if [ -z "${ZANBO_ON_STAGE:-}" ]; then
  exec bash "$(dirname "${BASH_SOURCE[0]}")/stage.sh" bash "$0" "$@"
fi
harness_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$harness_here/../../scripts/xvfb.sh"
. "$harness_here/../../scripts/pulse.sh"
. "$harness_here/board.sh"
. "$harness_here/speech.sh"

work=$(mktemp -d)
pid=""
harness_failed=""
harness_owned=()
harness_wm_pid=""
harness_bus_pid=""

# shellcheck disable=SC2317  # called through the traps
harness_end() {
  local rc=$? i
  trap - EXIT
  for ((i = ${#harness_owned[@]} - 1; i >= 0; i--)); do end_processes "${harness_owned[$i]}"; done
  [ -n "$pid" ] && end_processes "$pid"
  speech_stop
  end_processes "$harness_wm_pid" "$harness_bus_pid"
  pulse_stop
  xvfb_stop
  rm -rf "$work"
  [ -z "$harness_failed" ] || [ "$rc" -ne 0 ] || rc=1
  exit "$rc"
}
trap harness_end EXIT

fail() {
  echo "FAIL: $*"
  if declare -F fail_hook >/dev/null; then fail_hook || true; fi
  local log
  while IFS= read -r log; do
    [ -s "$log" ] && { echo "---- ${log#"$work"/}"; grep -v 'audio device' "$log" | tail -n 20; }
  done < <(find "$work" -maxdepth 3 -name '*.log' -type f 2>/dev/null | sort)
  exit 1
}

fail_soft() {
  echo "FAIL: $*"
  harness_failed=1
}

end_if_failed() { [ -z "$harness_failed" ] || exit 1; }

own() { harness_owned+=("$@"); }

use_display() {
  xvfb_start "${1:-1024x768x24}" "$work/xvfb.log" || fail "Xvfb did not start"
}

use_layout() { layout_measure "$prog" "$@" || fail "the layout could not be read from the program"; }

# The window managers come up without the session, panels or compositing they would start for a
# desktop; the stage's fresh home holds no one's configuration of theirs.
use_wm() {
  unset SESSION_MANAGER
  case $1 in
    openbox) openbox --sm-disable >"$work/wm.log" 2>&1 & ;;
    xfwm4) xfwm4 --compositor=off --sm-client-disable >"$work/wm.log" 2>&1 & ;;
    icewm) icewm >"$work/wm.log" 2>&1 & ;;
    fluxbox) fluxbox -no-slit -no-toolbar >"$work/wm.log" 2>&1 & ;;
    *) fail "unknown window manager $1" ;;
  esac
  harness_wm_pid=$!
  wm_pid=$harness_wm_pid
  await_wm || fail "$1 did not come up"
}

use_sound() { pulse_start "$work/pulse.log" || fail "PulseAudio did not start"; }

use_speech() { speech_start "$work/speech" || fail "speech-dispatcher did not start"; }

use_own_user() {
  own_uid=$((3000000 + RANDOM))
  own_uid_prog=$prog
  chmod 755 "$work"
  setpriv --reuid="$own_uid" --regid="$own_uid" --clear-groups test -x "$prog" && return 0
  mkdir -p "$work/bin"
  cp "$prog" "$work/bin/"
  own_uid_prog=$work/bin/$(basename "$prog")
}

# Must run before anything else the script does: the script starts again inside the session.
# (Sourced with no arguments, this library sees the script's own.)
own_session_bus() {
  [ -n "${ZANBO_SESSION_BUS:-}" ] && return 0
  ZANBO_SESSION_BUS=1 exec dbus-run-session -- bash "$0" "${harness_args[@]}"
}
harness_args=("$@")

use_a11y_bus() {
  [ -n "${ZANBO_SESSION_BUS:-}" ] || fail "use_a11y_bus needs own_session_bus first"
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
  harness_bus_pid=$!
  # Asked without activation, so no second launcher starts.
  a11y_bus_up() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
  }
  await a11y_bus_up || fail "the accessibility bus did not come up"
}

program_start() {
  local dir=$1
  shift
  (cd "$dir" && exec env "$@" QT_QPA_PLATFORM=xcb "$prog") >>"$dir/output.log" 2>&1 &
  pid=$!
  board_window "$pid" || { stuck_report "$pid"; fail "$dir: the window did not appear"; }
}

# program_wait_exit WHAT: the program ($pid) must end by itself with status 0.
program_wait_exit() {
  local rc=0
  await_exit "$pid" || { stuck_report "$pid"; fail "$1: the program did not end"; }
  wait "$pid" || rc=$?
  pid=""
  [ "$rc" -eq 0 ] || fail "$1: exit status $rc"
}

program_quit() {
  board_quit || fail "$1: the menu «Игра» did not open"
  program_wait_exit "$1"
}

x() { timeout 5 xdotool "$@"; }

# check_settings DIR WHAT: the settings were written at exit, five rows ending in CR LF.
check_settings() {
  [ -f "$1/winzanbo.ini" ] || fail "$2: winzanbo.ini was not written"
  head -c 8 "$1/winzanbo.ini" | grep -q '^\[Main\]' || fail "$2: winzanbo.ini does not start with [Main]"
  [ "$(grep -c $'\r$' "$1/winzanbo.ini")" -eq 5 ] || fail "$2: winzanbo.ini is not five CR LF rows"
}

# Several games at once (no window manager: each window stays where it opens). game_start DIR [N]
# starts game N (0) in DIR through program_start; game_use N makes it the current one, whose pid is
# $game_pid and whose window the board driver and the functions below speak of.
#   game_window TITLE         the current game's visible window named exactly TITLE, if any
#   shown TITLE / hidden TITLE  it has / has no such window
#   wait_dialog TITLE         waits for that window, then gives it the keyboard
#   wait_gone TITLE           waits until it is gone
#   game_menu_open M, game_menu M KEY..., game_choose M ITEM   the board driver's, failing the script
#   game_finish               "Игра" → "Закончить"
#   game_wait_exit WHAT       the current game must end by itself with status 0
declare -a G_PID=() G_WIN=() G_X=() G_Y=()
game_pid=""
game_n=0

game_use() {
  game_n=$1
  game_pid=${G_PID[$1]:-}
  pid=$game_pid
  board_pid=$game_pid
  board_win=${G_WIN[$1]:-}
  board_x=${G_X[$1]:-0}
  board_y=${G_Y[$1]:-0}
}

game_start() {
  local dir=$1 n=${2:-0}
  # Where the cells and menu titles are, asked of the program once, before the first game.
  [ -n "${layout_menu_h:-}" ] || use_layout
  program_start "$dir"
  own "$pid"
  G_PID[$n]=$pid G_WIN[$n]=$board_win G_X[$n]=$board_x G_Y[$n]=$board_y
  game_use "$n"
  # Ready once its board is painted: its event loop runs. (Without a checker the menu presses repeat.)
  if [ -n "${board_checker:-}" ]; then
    board_read || fail "game $n: the board was not painted"
  fi
}

game_window() { window_named "$game_pid" "$1" || true; }
shown() { [ -n "$(game_window "$1")" ]; }
hidden() { [ -z "$(game_window "$1")" ]; }

wait_dialog() {
  await shown "$1" || return 1
  local w
  w=$(game_window "$1")
  x windowfocus "$w" 2>/dev/null || true
  await window_focused "$w"
}

wait_gone() { await hidden "$1"; }

game_menu_open() { board_menu_open "$1" || fail "game $game_n: menu $1 did not open"; }
game_menu() { board_menu "$@" || fail "game $game_n: menu $1 did not open or close"; }
game_choose() { menu_choose "$@" || fail "game $game_n: «$2» of menu $1 could not be chosen"; }
game_finish() { game_choose Игра Закончить; }

game_wait_exit() {
  program_wait_exit "$1"
  G_PID[$game_n]=""
}
