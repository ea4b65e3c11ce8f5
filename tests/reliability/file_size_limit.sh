#!/usr/bin/env bash
# Usage: file_size_limit.sh TEST [ARGS...]
# Runs a test under a file-size limit of 0 (ulimit -f 0 in this shell's own child) with SIGXFSZ ignored,
# as the game ignores it: every write that would make a file longer fails with EFBIG. The old files
# are laid out before the limit, in ZANBO_SIZE_LIMITED_FOLDER: in replaced/ a table of 330 bytes (a
# save replaces it), in in_place/ one with 70 bytes past the table (a save writes over its start),
# and a settings file in each.
set -euo pipefail
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
table() { for k in $(seq 0 14); do printf '%-20s\x10\x00' "old $k"; done; }
for kind in replaced in_place; do
  mkdir "$folder/$kind"
  table >"$folder/$kind/winzanbo.tbl"
  printf '[Main]\r\nSound = No\r\nNext = No\r\nStartX = 1500\r\nStartY = 1200\r\n' >"$folder/$kind/winzanbo.ini"
done
head -c 70 /dev/zero | tr '\0' 'z' >>"$folder/in_place/winzanbo.tbl"
(
  trap '' XFSZ
  ulimit -f 0
  ZANBO_SIZE_LIMITED_FOLDER=$folder exec "$@"
)
