#!/usr/bin/env bash
# Usage: desktop_start.sh BUILD_DIR PREFIX BINDIR DATA_DIR VERSION FIXTURES SCREEN_CHECK
# Installs the build into a temporary DESTDIR and starts the installed program as the desktop menu
# does (the Exec line of the installed entry, found through PATH, run in the home folder) under a
# private Xvfb, with HOME and XDG_DATA_HOME in temporary folders. Checks that the files go to the
# data folder, that old files in the home folder are carried over once and never overwritten, that
# a start without the option keeps using the working directory, and the command line's answers; and
# that the entry's second action starts the game with the colours' marks, in the data folder too.
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/../support/program_test.sh"
build=$(readlink -f "$1")
prefix=$2
bindir=$3
data_dir=$4
version=$5
fixtures=$(readlink -f "$6")
checker=$(readlink -f "$7")

# --- the installed tree --------------------------------------------------------------------------
root="$work/root"
DESTDIR="$root" cmake --install "$build" >"$work/install.log" || fail "install: $(cat "$work/install.log")"
games="$root$prefix/$bindir"
program="$games/winzanbo"
desktop="$root$prefix/share/applications/winzanbo.desktop"
[ -x "$program" ] || fail "the program is not installed in $prefix/$bindir"
[ ! -e "$root$prefix/bin/winzanbo" ] || fail "the program is also installed in $prefix/bin"
desktop-file-validate "$desktop" || fail "desktop-file-validate: $desktop"
# The help document lies where the program looks for it, wherever the program itself went.
[ -f "$root$data_dir/winzanbo.hlp" ] || fail "no help document in $data_dir"
# (Qt keeps the folder's name as UTF-16 text in the program.)
python3 -c 'import sys; b = open(sys.argv[1], "rb").read(); d = sys.argv[2]
sys.exit(d.encode() not in b and d.encode("utf-16-le") not in b)' "$program" "$data_dir" ||
  fail "the program does not look for its help in $data_dir"

# The command of the menu entry: its Exec line, split into words (it has no quoting or field codes).
exec_line=$(sed -n '/^\[Desktop Entry\]/,/^\[/s/^Exec=//p' "$desktop")
read -r -a menu_command <<<"$exec_line"
[ "$(PATH="$games:/usr/bin:/bin" command -v "${menu_command[0]}")" = "$program" ] ||
  fail "Exec=$exec_line does not start the installed program"
echo "menu entry: Exec=$exec_line"

# --- the command line ----------------------------------------------------------------------------
out=$(QT_QPA_PLATFORM=offscreen "$program" --version 2>/dev/null) || fail "--version failed"
[ "$out" = "winzanbo $version" ] || fail "--version said '$out'"
out=$(QT_QPA_PLATFORM=offscreen "$program" --help 2>/dev/null) || fail "--help failed"
grep -q -- '--data-folder' <<<"$out" || fail "--help does not name --data-folder: $out"
rc=0
QT_QPA_PLATFORM=offscreen "$program" --no-such-option >/dev/null 2>"$work/err" || rc=$?
[ "$rc" -eq 2 ] && grep -q 'no-such-option' "$work/err" || fail "an unknown option gave $rc: $(cat "$work/err")"

# --- starts under X ------------------------------------------------------------------------------
use_display
prog=$program
use_layout

# run_game DIR ENV... -- COMMAND...: starts COMMAND in DIR with the environment changes (env's
# syntax: -u NAME first, then NAME=VALUE), waits for its window, quits through the menu, waits for the exit.
run_game() {
  local dir=$1 envs=()
  shift
  while [ "$1" != "--" ]; do envs+=("$1"); shift; done
  shift
  (cd "$dir" && exec env "${envs[@]}" PATH="$games:/usr/bin:/bin" QT_QPA_PLATFORM=xcb "$@") \
    >"$work/output.log" 2>&1 &
  pid=$!
  board_window "$pid" ||
    fail "the window did not appear$(kill -0 "$pid" 2>/dev/null || echo ': the program ended first')"
  ${on_window:-true}
  program_quit "the quit through the menu"
}
crlf() { printf '%s\r\n' "$@"; }
has_row() { grep -q "^$2"$'\r$' "$1" || fail "$1 has no row '$2': $(tr -d '\r' <"$1")"; }
no_game_files() { ! ls "$1"/winzanbo.* >/dev/null 2>&1 || fail "game files in $1: $(ls "$1"/winzanbo.*)"; }

# 1. A menu start with files of earlier menu starts in the home folder: they are carried over.
home="$work/home1"
xdg="$work/xdg1"
mkdir -p "$home"
cp "$fixtures/full_330.tbl" "$home/winzanbo.tbl"
crlf '[Main]' 'Sound = No' 'Next = No' 'StartX = 1500' 'StartY = 1500' >"$home/winzanbo.ini"
cp "$home/winzanbo.tbl" "$home/winzanbo.ini" "$work/"
data="$xdg/winzanbo"
(umask 027 && run_game "$home" HOME="$home" XDG_DATA_HOME="$xdg" -- "${menu_command[@]}")
[ -d "$data" ] || fail "the data folder $data was not made"
[ "$(stat -c %a "$data")" = 750 ] || fail "the data folder has mode $(stat -c %a "$data"), not 750 of umask 027"
cmp -s "$data/winzanbo.tbl" "$fixtures/full_330.tbl" || fail "the table was not carried over byte for byte"
has_row "$data/winzanbo.ini" 'Sound = No'
has_row "$data/winzanbo.ini" 'Next = No'
cmp -s "$home/winzanbo.tbl" "$work/winzanbo.tbl" && cmp -s "$home/winzanbo.ini" "$work/winzanbo.ini" ||
  fail "the files in the home folder changed"
[ "$(ls "$home" | wc -l)" -eq 2 ] || fail "new files in the home folder: $(ls "$home")"
echo "menu start: carried over into $data"

# 2. Again, with other files in the home folder and the settings gone from the data folder: only the
#    missing settings come over; the table in the data folder is not replaced.
cp "$fixtures/igrok_120.tbl" "$home/winzanbo.tbl"
crlf '[Main]' 'Sound = Yes' 'Next = Yes' 'StartX = 1500' 'StartY = 1500' >"$home/winzanbo.ini"
rm "$data/winzanbo.ini"
run_game "$home" HOME="$home" XDG_DATA_HOME="$xdg" -- "${menu_command[@]}"
cmp -s "$data/winzanbo.tbl" "$fixtures/full_330.tbl" || fail "the table in the data folder was overwritten"
has_row "$data/winzanbo.ini" 'Sound = Yes'
has_row "$data/winzanbo.ini" 'Next = Yes'
cmp -s "$home/winzanbo.tbl" "$fixtures/igrok_120.tbl" || fail "the table in the home folder changed"
echo "menu start: a table in the data folder stays, missing settings come over"

# 3. XDG_DATA_HOME unset, and set to a relative path (to be ignored): ~/.local/share/winzanbo.
for how in unset relative; do
  home="$work/home_$how"
  mkdir -p "$home"
  if [ $how = unset ]; then setting=(-u XDG_DATA_HOME); else setting=(XDG_DATA_HOME=relative/data); fi
  run_game "$home" "${setting[@]}" HOME="$home" -- "${menu_command[@]}"
  [ -f "$home/.local/share/winzanbo/winzanbo.tbl" ] && [ -f "$home/.local/share/winzanbo/winzanbo.ini" ] ||
    fail "XDG_DATA_HOME $how: no files in $home/.local/share/winzanbo"
  no_game_files "$home"
  [ ! -e "$home/relative" ] || fail "a relative XDG_DATA_HOME was used"
  echo "menu start, XDG_DATA_HOME $how: files in ~/.local/share/winzanbo"
done

# 4. A terminal start, without the option: the files stay in the working directory.
home="$work/home4"
cwd="$work/terminal"
mkdir -p "$home" "$cwd"
cp "$fixtures/full_330.tbl" "$home/winzanbo.tbl"
run_game "$cwd" HOME="$home" XDG_DATA_HOME="$work/xdg4" -- winzanbo
[ -f "$cwd/winzanbo.tbl" ] && [ -f "$cwd/winzanbo.ini" ] || fail "a terminal start left no files in $cwd"
! cmp -s "$cwd/winzanbo.tbl" "$fixtures/full_330.tbl" || fail "a terminal start took the table of the home folder"
[ ! -e "$work/xdg4" ] || fail "a terminal start made the data folder"
cmp -s "$home/winzanbo.tbl" "$fixtures/full_330.tbl" || fail "a terminal start changed the home folder"
echo "terminal start: files in the working directory"

# 5. A data folder that cannot be made (a file stands in its way): the game still starts, in the
#    folder it was started in, and says why on its error output.
home="$work/home5"
mkdir -p "$home"
touch "$work/xdg5"
run_game "$home" HOME="$home" XDG_DATA_HOME="$work/xdg5" -- "${menu_command[@]}"
[ -f "$home/winzanbo.tbl" ] && [ -f "$home/winzanbo.ini" ] || fail "no files in the starting folder"
grep -q "папка $work/xdg5/winzanbo недоступна" "$work/output.log" || fail "no word of the data folder's fault"
echo "menu start, data folder impossible: files in the starting folder"

# 6. The second action, for players who do not tell every colour apart: its Exec line is the main
#    entry's with --marks, and the game it starts shows the marked balls (read as the painter draws
#    them with marks), keeping its files in the data folder.
grep -qx 'Actions=marks;' "$desktop" || fail "the entry lists no action 'marks'"
action() { sed -n '/^\[Desktop Action marks\]/,/^\[/s/^'"$1"'=//p' "$desktop"; }
[ "$(action 'Name\[ru\]')" = "Игра Zanbo с метками цветов" ] || fail "the action is named '$(action 'Name\[ru\]')'"
read -r -a action_command <<<"$(action Exec)"
[ "${action_command[*]}" = "${menu_command[*]} --marks" ] || fail "the action runs '${action_command[*]}'"
printf '#!/bin/sh\nexec %q "$@" marks\n' "$checker" >"$work/check_marked"
chmod +x "$work/check_marked"
board_checker="$work/check_marked"
marked_balls() {
  board_read || fail "the action's game shows a cell that is no marked sprite: ${board_cells[*]}"
  [ "$(board_balls)" -eq 5 ] || fail "the action's game shows $(board_balls) marked balls: ${board_cells[*]}"
}
home="$work/home6"
mkdir -p "$home"
on_window=marked_balls run_game "$home" HOME="$home" XDG_DATA_HOME="$work/xdg6" -- "${action_command[@]}"
[ -f "$work/xdg6/winzanbo/winzanbo.tbl" ] && [ -f "$work/xdg6/winzanbo/winzanbo.ini" ] ||
  fail "the action's game left no files in its data folder"
no_game_files "$home"
echo "the action «$(action 'Name\[ru\]')»: five marked balls, files in the data folder"
echo "desktop start: ok"
