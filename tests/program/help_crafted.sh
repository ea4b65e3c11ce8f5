#!/usr/bin/env bash
# Usage: help_crafted.sh PROGRAM X_PING [EXIT_LIMIT_MS] [SHOW_LIMIT_MS]
# The real program under a private Xvfb, its help given crafted documents in the working directory,
# each made here and each within the page's size cap (a larger one is never laid out): deep nested
# tables, lists and elements, huge pictures, one long word, one big PNG asked for under many queries,
# huge row spans, an SVG that points at files outside the folder; huge font sizes, line heights and
# margins, 300 different pictures of the largest size, huge letters and many in a narrow cell, a wide table
# grid, style sheets matched against many elements, tables that Qt nests though their tags do not,
# floating tables, and many pictures.
# For each: F1 opens the help, whose window is drawn within 1 s (SHOW_LIMIT_MS; from the F1 sent to a
# screenshot of the window that shows more than one colour), the game answers X pings within 100 ms
# meanwhile, and the viewer lives on within its limits; a second F1 leaves one viewer; SIGTERM ends
# the game within 1 s (EXIT_LIMIT_MS) and the viewer with it; and, traced by strace, nothing outside the
# help folder is opened. Then, with the help open, the game-end dialog blocks the game only: the help
# still takes keys.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
. "$here/../support/program_test.sh"
prog=$(readlink -f "$1")
use_display
x_ping=$(readlink -f "$2")
exit_limit_ms=${3:-1000}
show_limit_ms=${4:-1000}
limits=('Max cpu time')
# grep reads all of ldd's output: with pipefail, grep -q would end early and ldd's SIGPIPE would read as
# "no sanitizer".
ldd "$prog" | grep libasan >/dev/null || limits+=('Max address space')
limit_ms=100
strace_pid=""

outside=$work/outside
mkdir -p "$outside"
convert -size 6x4 xc:red "$outside/pic.png"
echo '<p>outside page</p>' >"$outside/page.html"

# repeat N TEXT: TEXT N times.
repeat() { local i; for ((i = 0; i < $1; i++)); do printf '%s' "$2"; done; }

# make_case NAME DIR: the help folder DIR for case NAME (its winzanbo.hlp and any files it shows).
make_case() {
  local doc=$2/winzanbo.hlp
  case $1 in
    nested_tables) { repeat 22 '<table border=1><tr><td>x'; repeat 22 '</td></tr></table>'; } >"$doc" ;;
    huge_pictures) repeat 400 '<img width=30000 height=30000>' >"$doc" ;;
    nested_lists) { repeat 25000 '<ul><li>x'; } >"$doc" ;;
    nested_spans) { repeat 40000 '<span>'; printf x; } >"$doc" ;;
    long_word) head -c 250000 /dev/zero | tr '\0' 'w' >"$doc" ;;
    png_queries)
      convert -size 5500x5500 xc:white -depth 1 "$2/b.png"
      for i in $(seq 40); do printf '<img src="b.png?%d">' "$i"; done >"$doc" ;;
    row_spans) { printf '<table>'; repeat 2000 '<tr><td rowspan=30000>x</td></tr>'; printf '</table>'; } >"$doc" ;;
    font_size) { printf '<p style="font-size:30000px">'; repeat 8000 'word '; } >"$doc" ;;
    line_heights) repeat 3000 '<p style="line-height:100000%; margin-top:100000px">x</p>' >"$doc" ;;
    many_pictures)
      convert -size 2048x2048 xc:white -depth 1 "$2/p0.png"
      for i in $(seq 299); do cp "$2/p0.png" "$2/p$i.png"; done
      { printf '<h1>pictures</h1>'; for i in $(seq 0 299); do printf '<img src="p%d.png">' "$i"; done; } >"$doc" ;;
    narrow_cell)
      { printf '<table><tr><td width=1 style="font-size:72px">'; head -c 200000 /dev/zero | tr '\0' 'w'; } >"$doc" ;;
    narrow_cell_letters) { printf '<table><tr><td width=1>'; head -c 250000 /dev/zero | tr '\0' 'w'; } >"$doc" ;;
    wide_grid) { printf '<table><tr>'; repeat 1999 '<td>x'; printf '</tr>'; repeat 1999 '<tr><td>y'; } >"$doc" ;;
    style_sheets)
      { printf '<style>'; repeat 570 '* * * * * * * * p{color:red}'; printf '</style>'; repeat 31 '<div>'
        repeat 30000 '<p>y'; } >"$doc" ;;
    implicit_tables) repeat 4000 '<table><td>y</table>' >"$doc" ;;
    floating_tables) repeat 2000 '<table align=left><td>y</table>' >"$doc" ;;
    many_images) repeat 10000 '<img width=2 height=2>' >"$doc" ;;
    svg)
      cat >"$2/picture.svg" <<SVG
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="64" height="64">
<image xlink:href="/etc/shadow" width="32" height="32"/>
<image xlink:href="$outside/pic.png" width="32" height="32"/>
<image xlink:href="../outside/pic.png" x="32" width="32" height="32"/>
</svg>
SVG
      cp "$2/picture.svg" "$2/looks_like.png"
      printf '<h1>svg</h1><img src="picture.svg"><img src="looks_like.png"><a href="%s">o</a>' \
        "$outside/page.html" >"$doc" ;;
  esac
}

# ended PID: the process is gone (or a zombie, its end not yet collected).
ended() { ! kill -0 "$1" 2>/dev/null || [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" = Z ]; }
# viewers: the help viewers the current game runs.
viewers() {
  local v
  for v in $(pgrep -P "$game_pid" -x winzanbo-help); do ended "$v" || echo "$v"; done
}
one_viewer() { [ "$(viewers | wc -l)" = 1 ]; }

# start_traced DIR: the game in DIR under strace -f, which follows it into the viewer. Files are opened
# relative to the folder their name was walked to: -y shows the path of every descriptor, that
# folder's and the one an open returns.
start_traced() {
  [ -n "${layout_menu_h:-}" ] || use_layout
  (cd "$1" && QT_QPA_PLATFORM=xcb exec strace -f -y --seccomp-bpf -qq -e trace=open,openat,openat2 \
    -o "$1/opened.log" "$prog") >>"$1/output.log" 2>&1 &
  strace_pid=$!
  own "$strace_pid"
  await pgrep -P "$strace_pid" -x winzanbo >/dev/null || fail "the game did not start under strace"
  G_PID[0]=$(pgrep -P "$strace_pid" -x winzanbo)
  game_use 0
  board_window "$game_pid" || fail "the window did not appear"
  G_WIN[0]=$board_win
  game_use 0
}

press_f1() {
  x windowfocus "$board_win" 2>/dev/null || true
  await window_focused "$board_win" || fail "$1: the game did not take the keyboard"
  x key F1
}

# help_drawn: the help window is up and drawn (a screenshot of it shows more than one colour).
help_drawn() {
  local w
  w=$(windows_of "$game_pid" --name '^Справка: ' | head -n 1)
  [ -n "$w" ] && [ "$(import -window "$w" -format '%k' info: 2>/dev/null || echo 0)" -gt 1 ]
}

# ping WHAT SECONDS: the game answers every ping in time.
ping() {
  local out
  out=$("$x_ping" "$board_win" "$2" "$limit_ms") || fail "$1: the game was held up: $out"
  echo "$1: $out"
}

for c in nested_tables huge_pictures nested_lists nested_spans long_word png_queries row_spans svg font_size \
  line_heights many_pictures narrow_cell narrow_cell_letters wide_grid style_sheets implicit_tables floating_tables many_images; do
  dir=$work/$c
  mkdir -p "$dir"
  make_case "$c" "$dir"
  start_traced "$dir"
  press_f1 "$c"
  f1_at=$(date +%s%N)
  # The game answers pings while the viewer starts and lays the page out.
  "$x_ping" "$board_win" 1.5 "$limit_ms" >"$dir/ping.log" 2>&1 &
  ping_pid=$!
  own "$ping_pid"
  await help_drawn || fail "$c: the help window was never drawn"
  shown_ms=$((($(date +%s%N) - f1_at) / 1000000))
  wait "$ping_pid" || fail "$c: the game was held up: $(cat "$dir/ping.log")"
  echo "$c: the help window drawn $shown_ms ms after F1; pings: $(cat "$dir/ping.log")"
  [ "$shown_ms" -le "$show_limit_ms" ] || fail "$c: the help window was drawn only $shown_ms ms after F1"
  await one_viewer || fail "$c: no help viewer runs after F1"
  first=$(viewers)
  # The viewer runs under its limits of memory and CPU time (no address space limit under
  # AddressSanitizer, which reserves terabytes up front).
  for limit in "${limits[@]}"; do
    grep "^$limit " "/proc/$first/limits" | grep -q unlimited && fail "$c: the viewer has no «$limit» limit"
  done
  echo "$c: viewer $first, $(grep -E '^Vm(Peak|HWM)' "/proc/$first/status" | tr -s ' \t\n' ' ')"
  grep -q bad_alloc "$dir/output.log" && fail "$c: the viewer ran out of memory"
  read_document() { grep -qF "$dir/winzanbo.hlp>" <(grep "^$first " "$dir/opened.log"); }
  await read_document || fail "$c: the viewer did not read the document (or the trace did not follow it)"
  # A second F1 replaces the viewer, stuck or not: never two.
  press_f1 "$c"
  new_viewer() { one_viewer && [ "$(viewers)" != "$first" ]; }
  await new_viewer || fail "$c: a second F1 left $(viewers | wc -l) viewers (first $first)"
  await ended "$first" || fail "$c: the first viewer still runs"
  second=$(viewers)
  ping "$c, after a second F1" 0.5
  # SIGTERM ends the game within a second, and its viewer with it.
  kill -TERM "$game_pid"
  start=$(date +%s%N)
  while ! ended "$game_pid"; do
    [ $(($(date +%s%N) - start)) -lt $((exit_limit_ms * 1000000)) ] ||
      fail "$c: SIGTERM did not end the game within $exit_limit_ms ms"
    sleep 0.02
  done
  await ended "$second" || fail "$c: the viewer outlived the game"
  wait "$strace_pid" 2>/dev/null || true
  G_PID[0]=""
  if grep -E '/etc/shadow|/outside/' "$dir/opened.log"; then fail "$c: a file outside the help folder was opened"; fi
  echo "$c: one viewer, ended with the game; nothing outside the folder opened: ok"
done

# The game end's dialog blocks the game's own window, not the help: End still scrolls it.
dir=$work/game_end
mkdir -p "$dir"
cp "$here/../../assets/winzanbo.hlp" "$dir/winzanbo.hlp"
# Fifteen places below any score, so that the game's 0 points take a place and the name is asked.
for _ in $(seq 15); do printf '%20s\x00\x80' ''; done >"$dir/winzanbo.tbl"
game_start "$dir"
press_f1 "game end"
help=$(await_window "$game_pid" '^Справка: ') || fail "F1 opened no help window"
x windowmove --sync "$help" 500 0
# The viewer gives itself the keyboard once it shows. Under load that can come after the game's menu
# has opened, which then closes and loses the key meant for it: the menu is opened once it has.
await window_focused "$help" || fail "the help window never took the keyboard"
game_finish
if ! wait_dialog "Введите имя игрока"; then
  stuck_report "$game_pid"
  fail "«Закончить» brought no name dialog"
fi
shot() { import -window "$help" "$1" || fail "no screenshot of the help window"; }
# A viewer takes a press for a request of the keyboard only once it has seen the keyboard go to the
# dialog; a press that comes sooner (within some 100 ms under load) is lost: press until it is taken.
press_into_help() { x mousemove 700 300 click 1 && window_focused "$help"; }
await press_into_help || fail "a press into the help window did not give it the keyboard"
shot "$work/before.png"
x key End
view_moved() {
  shot "$work/after.png"
  moved=$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1 || true)
  [ "${moved%% *}" -gt 1000 ] 2>/dev/null
}
await view_moved || fail "the help took no keys while the name dialog was open"
shown "Введите имя игрока" || fail "the name dialog closed meanwhile"
echo "the help takes keys while the game-end dialog is open ($moved pixels changed): ok"
kill -TERM "$game_pid"
await ended "$game_pid" || fail "the game did not end on SIGTERM"
echo "crafted help documents: ok"
