#!/usr/bin/env bash
# Usage: few_descriptors.sh PROGRAM SCREEN_CHECK
# The real program with few file descriptors, as from a shell with `ulimit -n` (the test's own are
# closed first): a game that enters the winners' table and a setting changed, then the quit.
# With 12 the entry lands at the game end and the settings at the exit, and nothing is said; with 11
# there is no room for the table's step (the lock file, the folder walked to and the table): the
# settings are saved, the table stays as it was, and stderr says what held the entry back.
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/../support/program_test.sh"
prog=$(readlink -f "$1")
board_checker=$(readlink -f "$2")
# The sanitizers' runtime needs descriptors of its own: there this would test the sanitizers. (grep
# reads all of ldd's output: with pipefail, grep -q would end early and ldd's SIGPIPE would read as
# "no sanitizer".)
if ldd "$prog" | grep libasan >/dev/null; then
  echo "few descriptors: not run on a sanitizer build"
  exit 0
fi
use_display
use_layout

# Fifteen entries of -1 point: a game finished at once (score 0) takes place 1.
old_table() { for k in $(seq 0 14); do printf 'old %-16s\xff\xff' "$k"; done; }
old_table >"$work/old.tbl"
entered() { head -c 22 "$dir/winzanbo.tbl" | cmp -s - <(printf '%-20s\x00\x00' Vera); }

for fds in 12 11; do
  what="ulimit -n $fds"
  dir=$work/fds-$fds
  mkdir -p "$dir"
  cp "$work/old.tbl" "$dir/winzanbo.tbl"
  (cd "$dir" && QT_QPA_PLATFORM=xcb exec bash -c '
    for fd in $(ls /proc/$$/fd); do [ "$fd" -le 2 ] || eval "exec $fd>&-"; done
    ulimit -n "$0" && exec "$@"' "$fds" "$prog") >"$dir/output.log" 2>&1 &
  G_PID[$fds]=$!
  own "${G_PID[$fds]}"
  game_use "$fds"
  board_window "$game_pid" || fail "$what: no window"
  G_WIN[$fds]=$board_win G_X[$fds]=$board_x G_Y[$fds]=$board_y
  game_use "$fds"
  board_read || fail "$what: the board was not painted"
  game_choose Параметры Звук
  game_finish
  wait_dialog "Введите имя игрока" || fail "$what: no name dialog"
  x type --delay 20 Vera
  x key Return
  wait_dialog "Таблица победителей" || fail "$what: no table dialog"
  x key Return
  wait_gone "Таблица победителей" || fail "$what: the table dialog did not close"
  if [ "$fds" -ge 12 ]; then entered || fail "$what: the entry was not saved at the game end"; fi
  game_choose Игра Выход
  game_wait_exit "$what"
  grep -q $'^Sound = No\r$' "$dir/winzanbo.ini" || fail "$what: the settings were not saved"
  if [ "$fds" -ge 12 ]; then
    entered || fail "$what: the entry is not in the table"
    ! grep -q "не сохран" "$dir/output.log" || fail "$what: $(cat "$dir/output.log")"
    echo "$what: the entry and the settings saved, nothing said"
  else
    cmp -s "$dir/winzanbo.tbl" "$work/old.tbl" || fail "$what: the table changed"
    grep -q "не сохранена .*не осталось свободных дескрипторов файлов" "$dir/output.log" ||
      fail "$what: stderr does not name the cause: $(cat "$dir/output.log")"
    ! grep -q -e "другая игра" -e "не прочитан целиком" "$dir/output.log" ||
      fail "$what: stderr blames the wrong cause: $(cat "$dir/output.log")"
    echo "$what: the settings saved; the entry not, for want of a descriptor, as stderr says"
  fi
done
echo "few descriptors: ok"
