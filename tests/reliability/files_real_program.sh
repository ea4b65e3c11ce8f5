#!/usr/bin/env bash
# Usage: files_real_program.sh PROGRAM HELP_FIXTURES
# The real program under Xvfb against files that are no plain files: a table and settings that are
# FIFOs at start, a lock that is a FIFO at a game end, the crafted help folder (traced with strace:
# nothing outside the folder, no FIFO and no file over the cap is ever opened), a 100 MB help document
# and one just under the page cap while it loads. Each time the window appears, and a session's end
# (SIGTERM, SIGHUP or SIGINT, in turn) ends the game within the exit limit (ZANBO_EXIT_LIMIT_MS, 2 s)
# with status 0.
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/../support/program_test.sh"
prog=$(readlink -f "$1")
fixtures=$(readlink -f "$2")
limit_ms=${ZANBO_EXIT_LIMIT_MS:-2000}

runner="" game=""
use_display
use_layout
now_ms() { date +%s%3N; }

# start DIR [strace]: the program in DIR (under strace when asked); sets $game and $win.
start() {
  dir=$1
  if [ "${2:-}" = strace ]; then
    # LeakSanitizer cannot run under ptrace; the traced run looks only at what is opened.
    (cd "$dir" && QT_QPA_PLATFORM=xcb ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" exec strace -f -qq -e trace=open,openat,openat2 -o "$dir/trace" "$prog") \
      >>"$dir/output.log" 2>&1 &
    runner=$!
    own "$runner"
    # By name: strace forks short-lived children of its own first, to learn what ptrace can do.
    await pgrep -x -P "$runner" "$(basename "$prog")" >/dev/null || fail "$dir: the program did not start under strace"
    game=$(pgrep -x -P "$runner" "$(basename "$prog")") || fail "$dir: the program is gone under strace"
    own "$game"
  else
    (cd "$dir" && QT_QPA_PLATFORM=xcb exec "$prog") >>"$dir/output.log" 2>&1 &
    runner=$!
    own "$runner"
    game=$runner
  fi
  win=$(await_window "$game" '^Игра Zanbo') || fail "$dir: no window appeared"
}

# term SIGNAL WHAT: the signal, then the game must be gone within the limit (a traced one within the
# wait), status 0.
term() {
  local sig=$1 t0 t1 rc=0
  shift
  t0=$(now_ms)
  kill -s "$sig" "$game"
  await_exit "$game" || { stuck_report "$game"; fail "$1: SIG$sig did not end the game"; }
  t1=$(now_ms)
  wait "$runner" || rc=$?
  runner="" game=""
  [ "$rc" -eq 0 ] || fail "$1: exit status $rc"
  if [ "${2:-}" != traced ] && [ $((t1 - t0)) -gt "$limit_ms" ]; then fail "$1: ended $((t1 - t0)) ms after SIG$sig"; fi
  echo "$1: ended $((t1 - t0)) ms after SIG$sig, status 0"
}

# help_key: F1 on the main window, then the help window must show.
help_key() {
  x windowfocus --sync "$win" 2>/dev/null || true
  x key --window "$win" F1
}
await_help() { await_window "$game" '^Справка' >/dev/null || { stuck_report "$game"; fail "$1: no help window"; }; }

# 1. The table and the settings are FIFOs at start.
for f in winzanbo.tbl winzanbo.ini; do
  d="$work/fifo-$f"
  mkdir -p "$d"
  mkfifo "$d/$f"
  start "$d"
  term "$([ "$f" = winzanbo.tbl ] && echo TERM || echo HUP)" "$f a FIFO at start"
  [ -p "$d/$f" ] || fail "$f: the FIFO was replaced"
done

# 2. The lock is a FIFO at a game end with a name typed: the record is in the file.
d="$work/fifo-lock"
mkdir -p "$d"
mkfifo "$d/winzanbo.tbl.lock"
# Fifteen entries of -1 point: the score 0 of a game finished at once takes place 1.
for k in $(seq 0 14); do printf '%-20s\xff\xff' "old $k"; done >"$d/winzanbo.tbl"
start "$d"
named() { window_named "$game" "$1"; }
await_named() { await named "$1" >/dev/null || { stuck_report "$game"; fail "lock FIFO: no window '$1'"; }; }
board_window "$game" || fail "lock FIFO: no window"
menu_choose Игра Закончить || fail "lock FIFO: the game menu did not open"
t0=$(now_ms)
await_named "Введите имя игрока"
echo "lock FIFO: the name dialog showed $(($(now_ms) - t0)) ms after the game end"
dialog=$(named "Введите имя игрока")
x windowfocus --sync "$dialog" 2>/dev/null || true
await window_focused "$dialog" || fail "lock FIFO: the name dialog did not take the keyboard"
x type --delay 20 "Fifo"
x key Return
await_named "Таблица победителей"
head -c 4 "$d/winzanbo.tbl" | grep -q '^Fifo' || fail "lock FIFO: the record is not in the table: $(od -An -c -N 22 "$d/winzanbo.tbl")"
term INT "a FIFO lock, table dialog open"
[ -p "$d/winzanbo.tbl.lock" ] || fail "lock FIFO: the FIFO was replaced"

# 3. The crafted help folder, traced.
d="$work/outside/help"
mkdir -p "$d"
for f in "$fixtures"/*; do sed "s|@OUTSIDE@|$work/outside|g" "$f" >"$d/$(basename "$f")"; done
cp "$fixtures/ball.png" "$work/outside/outside.png"
echo 'p { color: #ff0000; }' >"$work/outside/outside.css"
ln -s ../outside.png "$d/link_out.png"
mkfifo "$d/fifo.png"
truncate -s 5M "$d/huge.png"
{ echo '<p>the big page</p>'; } >"$d/big.html"
truncate -s 100M "$d/big.html"
start "$d" strace
help_key
await_help "crafted help"
# The page is laid out once the help shows; the game still answers the signal.
term TERM "crafted help shown" traced
for never in "$work/outside/outside.png" "$work/outside/outside.css" /etc/shadow /dev/zero \
  "$d/fifo.png" "$d/huge.png" "$d/big.html" "$d/link_out.png"; do
  ! grep -qF "\"$never\"" "$d/trace" || fail "crafted help: $never was opened: $(grep -F "\"$never\"" "$d/trace" | head -n 3)"
  ! grep -qF "\"$(basename "$never")\"" "$d/trace" || fail "crafted help: $(basename "$never") was opened"
done
grep -q '"winzanbo.hlp"\|/winzanbo.hlp"' "$d/trace" || fail "crafted help: the trace shows no help document opened"
echo "crafted help: nothing outside the folder, no FIFO and no file over the cap opened"

# 4. A 100 MB help document: the help window says it cannot show it, at once.
d="$work/big-doc"
mkdir -p "$d"
echo '<p>big</p>' >"$d/winzanbo.hlp"
truncate -s 100M "$d/winzanbo.hlp"
start "$d"
t0=$(now_ms)
help_key
await_help "a 100 MB document"
shown_ms=$(($(now_ms) - t0))
[ "$shown_ms" -le "$limit_ms" ] || fail "a 100 MB document: the help window took $shown_ms ms"
echo "a 100 MB document: the help window showed after $shown_ms ms"
term HUP "a 100 MB help document"

# 5. A document just under the cap (ZANBO_HELP_PAGE_BYTES): the signal while it loads.
d="$work/capped-doc"
mkdir -p "$d"
page_bytes=${ZANBO_HELP_PAGE_BYTES:-$((1024 * 1024))}
{
  echo '<html><body>'
  yes '<p>Шары одного цвета в ряд: пять и больше исчезают.</p>' | head -c $((page_bytes - 64)) || true
  echo '</body></html>'
} >"$d/winzanbo.hlp"
start "$d"
help_key
# The key is on its way: the page is being read and laid out about now.
sleep 0.05
term INT "a help page of $((page_bytes / 1024)) KiB loading"
echo "files in the real program: ok"
