#!/usr/bin/env bash
# Usage: window_place_wm.sh PROGRAM WM [STARTS]
# Under a real window manager (openbox, xfwm4, icewm or fluxbox, started here on a private Xvfb), starts
# the program STARTS times in one folder, each start reading the settings the one before wrote. Every
# time the frame's top-left corner must stand where StartX/StartY say, and the numbers written at exit
# must be the ones read. Then the window is moved as a user would (xdotool windowmove, wmctrl -e) and
# must be saved where it was moved to. Last, places partly off the screen: where the title bar stays
# within reach they open as read (openbox and icewm keep them; xfwm4 and fluxbox put a new window
# wholly on the screen themselves) and are written back as read, each coordinate that stayed.
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/../support/program_test.sh"
# A session bus of its own: xfwm4 reads its settings through xfconfd, which the bus starts.
own_session_bus
prog=$(readlink -f "$1")
wm=$2
starts=${3:-30}
fail_hook() { echo "(under $wm)"; }

# A number of twips to the nearest pixel, as the program rounds it.
px() {
  local t=$1 r=$(($1 % 15))
  echo $((t / 15 + (r > 7 ? 1 : (r < -7 ? -1 : 0))))
}

mkdir -p "$work/game"
# No accessibility bus here: the window manager and the game look for none.
export NO_AT_BRIDGE=1
use_display
use_wm "$wm"
echo "window manager: $(wmctrl -m | sed -n 's/^Name: //p')"

# The frame's top-left corner of window $1 as "X Y", with what it was read from, on stdout: the
# client's place on the root less the frame extents the window manager set on it. The window manager's
# own frame window (the client's ancestor that is a child of the root) must start at the same place
# inside its X border (fluxbox draws a 1 px border there that its extents leave out).
frame_of() {
  local info abs_x abs_y ext l t id=$1 tree
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  abs_x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  abs_y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  ext=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ' ')
  [ -n "$ext" ] || return 1
  IFS=, read -r l _ t _ <<<"$ext"
  while tree=$(xwininfo -tree -id "$id" 2>/dev/null); do
    grep -q 'Parent window id: .*(the root window)' <<<"$tree" && break
    id=$(sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$tree")
  done
  info=$(xwininfo -id "$id" 2>/dev/null) || return 1
  echo "$((abs_x - l)) $((abs_y - t)) client=$abs_x,$abs_y extents=$ext" \
    "size=$(sed -n 's/.*Width: *//p' <<<"$info")x$(sed -n 's/.*Height: *//p' <<<"$info")" \
    "frame_window=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info"),$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")" \
    "border=$(sed -n 's/.*Border width: *//p' <<<"$info")"
}

# Waits until window $1 has frame extents and its frame has stood still for half a second; prints
# frame_of. The first place seen goes to the file first_seen.
# frame_left WIN "X Y": the frame of WIN is somewhere other than X, Y.
frame_left() {
  local now fx fy
  now=$(frame_of "$1") || return 1
  read -r fx fy _ <<<"$now"
  [ "$fx $fy" != "$2" ]
}

settled_frame() {
  local last="" now same=0
  rm -f "$work/first_seen"
  for _ in $(seq $((wait_seconds * 10))); do
    if now=$(frame_of "$1"); then
      [ -f "$work/first_seen" ] || echo "${now%% client*}" >"$work/first_seen"
      if [ "$now" = "$last" ]; then
        same=$((same + 1))
        if [ $same -ge 5 ]; then
          echo "$now"
          return 0
        fi
      else
        same=0
      fi
      last=$now
    fi
    sleep 0.1
  done
  return 1
}

# The window managers that put a new window wholly on the screen, wherever it asks to be.
wm_keeps_whole() { [ "$wm" = xfwm4 ] || [ "$wm" = fluxbox ]; }
# wholly_on_screen FRAME: the frame as frame_of prints it stands wholly on the 1024x768 screen.
wholly_on_screen() {
  local fx fy w h l r t b
  read -r fx fy _ <<<"$1"
  IFS=x read -r w h <<<"$(sed 's/.* size=\([0-9x]*\).*/\1/' <<<"$1")"
  IFS=, read -r l r t b <<<"$(sed 's/.* extents=\([0-9,]*\).*/\1/' <<<"$1")"
  [ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ $((fx + l + w + r)) -le 1024 ] && [ $((fy + t + h + b)) -le 768 ]
}

ini_value() { sed -n "s/^$1 = *\\(-\\{0,1\\}[0-9]*\\)\\r\$/\\1/p" "$work/game/winzanbo.ini"; }

# One start: read the stored place, start, check the frame, maybe move the window ($1: none, xdotool
# or wmctrl, to $2,$3), close it by its close box, and check what was written. $1 partly: the place
# read is partly off the screen, and $2,$3 is where the program puts the frame.
bad=0
one_start() {
  local how=$1 read_x read_y win="" frame x y extra="" want_x want_y
  read_x=$(ini_value StartX)
  read_y=$(ini_value StartY)
  (cd "$work/game" && QT_QPA_PLATFORM=xcb exec "$prog") >>"$work/program.log" 2>&1 &
  pid=$!
  win=$(await_window "$pid" '^Игра Zanbo') || { stuck_report "$pid" "$wm_pid"; fail "start $n: the window did not appear"; }
  frame=$(settled_frame "$win") || fail "start $n: the frame never settled"
  local first
  first=$(cat "$work/first_seen")
  read -r x y _ <<<"$frame"
  local verdict=ok ask_x ask_y
  ask_x=$(px "$read_x") ask_y=$(px "$read_y")
  [ "$how" != partly ] || ask_x=$2 ask_y=$3
  if [ "$x $y" != "$ask_x $ask_y" ]; then
    if [ "$how" = partly ] && wm_keeps_whole && wholly_on_screen "$frame"; then
      extra=" (put wholly on the screen by $wm)"
    else
      verdict="MISPLACED (not at $ask_x,$ask_y)"
    fi
  fi
  [[ $frame == *" frame_window=$x,$y "* ]] || verdict="$verdict EXTENTS-DISAGREE"
  if [ "$how" = xdotool ] || [ "$how" = wmctrl ]; then
    case $how in
      xdotool) xdotool windowmove "$win" "$2" "$3" ;;
      wmctrl) wmctrl -i -r "$win" -e "0,$2,$3,-1,-1" ;;
    esac
    local moved
    # Once the frame has left its place, it settles where it goes; a refused move is caught below.
    await frame_left "$win" "$x $y" || true
    moved=$(settled_frame "$win") || fail "start $n: the frame never settled after the move"
    read -r x y _ <<<"$moved"
    [ "$x $y" != "$(px "$read_x") $(px "$read_y")" ] || fail "start $n: $how did not move the window"
    extra=" moved by $how to $2,$3: frame $moved"
  fi
  # A coordinate that stands where it was read is written as read; any other, where it stands.
  want_x=$((x * 15)) want_y=$((y * 15))
  [ "$x" != "$(px "$read_x")" ] || want_x=$read_x
  [ "$y" != "$(px "$read_y")" ] || want_y=$read_y
  wmctrl -i -c "$win"
  await_exit "$pid" || fail "start $n: the program did not end on its close box"
  wait "$pid" || fail "start $n: the program ended with an error"
  pid=""
  local written_x written_y
  written_x=$(ini_value StartX)
  written_y=$(ini_value StartY)
  if [ "$written_x $written_y" != "$want_x $want_y" ]; then verdict="$verdict WRONG-WRITE"; fi
  [ "$verdict" = ok ] || bad=$((bad + 1))
  echo "start $n: read $read_x,$read_y first seen $first settled $frame$extra written $written_x,$written_y: $verdict"
}

printf '[Main]\r\nSound = No\r\nNext = Yes\r\nStartX = 3007\r\nStartY = 1500\r\n' >"$work/game/winzanbo.ini"
for n in $(seq "$starts"); do one_start none; done
n=$((starts + 1)); one_start xdotool 437 201
n=$((starts + 2)); one_start wmctrl 91 143
n=$((starts + 3)); one_start none
# Partly off the screen: StartX StartY, and where the program puts the frame (px).
while read -r sx sy fx fy; do
  n=$((n + 1))
  printf '[Main]\r\nSound = No\r\nNext = Yes\r\nStartX = %s\r\nStartY = %s\r\n' "$sx" "$sy" >"$work/game/winzanbo.ini"
  one_start partly "$fx" "$fy"
done <<'ROWS'
-150 1500 -10 100
1500 -90 100 -6
-3000 1507 -200 100
1500 -450 100 0
ROWS
[ $bad -eq 0 ] || fail "$bad of $n starts went wrong"
echo "$wm: $n starts, all in place"
