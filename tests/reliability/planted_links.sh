#!/usr/bin/env bash
# Usage: planted_links.sh TEST [ARGS...]
# A shared sticky folder (mode 1777) where another user (uid 65533) has planted winzanbo.tbl and
# winzanbo.ini as links to two files of the player's (nobody, 65534); the test then runs as the player
# with ZANBO_SHARED_FOLDER naming the folder. A second such folder, ZANBO_SHARED_TABLE_FOLDER, holds a
# table of the other user's that anyone may write. In ZANBO_CHAIN_FOLDER, a folder of the player's,
# the player's own link winzanbo.ini → shared/hop, where the other user has planted hop →
# ~/precious.txt. Two users need root; anyone else is skipped.
set -eu
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: acting as two users needs root"
  exit 77
fi
player=65534 other=65533
base=$(mktemp -d)
trap 'rm -rf "$base"' EXIT
chmod 755 "$base"
mkdir -m 1777 "$base/shared"
mkdir -m 700 "$base/home"
as() { local uid=$1; shift; setpriv --reuid="$uid" --regid="$uid" --clear-groups "$@"; }
chown "$player:$player" "$base/home"
as "$player" sh -c 'seq 1 1200 | sed "s/^/заметка /" > "$1/notes.txt"; printf "мои очки\n" > "$1/scores.txt"' _ "$base/home"
as "$other" ln -s "$base/home/scores.txt" "$base/shared/winzanbo.tbl"
as "$other" ln -s "$base/home/notes.txt" "$base/shared/winzanbo.ini"
mkdir -m 700 "$base/player"
chown "$player:$player" "$base/player"
as "$player" sh -c 'printf "мои заметки\n" > "$1/home/precious.txt"; ln -s "$1/shared/hop" "$1/player/winzanbo.ini"' _ "$base"
as "$other" ln -s "$base/home/precious.txt" "$base/shared/hop"
mkdir -m 1777 "$base/shared_table"
as "$other" sh -c 'umask 0; : > "$1/winzanbo.tbl"' _ "$base/shared_table"
ZANBO_SHARED_FOLDER="$base/shared" ZANBO_SHARED_TABLE_FOLDER="$base/shared_table" ZANBO_CHAIN_FOLDER="$base/player" bash "$(dirname "$0")/as_nobody.sh" "$@"
