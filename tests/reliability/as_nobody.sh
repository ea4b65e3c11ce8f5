#!/usr/bin/env bash
# Usage: as_nobody.sh [--readable VAR DIR]... COMMAND [ARGS...]
# Runs a test as a user without privileges (nobody, 65534), so that permissions mean what they say:
# root reads and writes every file. A run that is not root already is such a user.
# --readable VAR PATH: the test reads or runs PATH (a folder or a file), named by the environment
# variable VAR; nobody may not be able to reach it where it stands (a checkout under /root), so it
# gets a copy nobody can read and run.
set -eu
copies=()
trap '[ ${#copies[@]} -eq 0 ] || rm -rf "${copies[@]}"' EXIT
while [ "${1:-}" = --readable ]; do
  if [ "$(id -u)" -eq 0 ]; then
    copy=$(mktemp -d)
    copies+=("$copy")
    chmod a+rx "$copy"
    if [ -d "$3" ]; then
      cp -R "$3/." "$copy/"
      chmod -R a+rX "$copy"
      export "$2=$copy"
    else
      cp -p "$3" "$copy/"
      chmod a+rX "$copy/$(basename "$3")"
      export "$2=$copy/$(basename "$3")"
    fi
  else
    export "$2=$3"
  fi
  shift 3
done
if [ "$(id -u)" -ne 0 ]; then exec "$@"; fi
# Root's runtime folder is not nobody's.
unset XDG_RUNTIME_DIR
export HOME=/nonexistent
setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
