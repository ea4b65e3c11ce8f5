#!/usr/bin/env bash
# Usage: as_nobody.sh [--readable VAR DIR]... COMMAND [ARGS...]
# Runs a test as a user without privileges (nobody, 65534), so that permissions mean what they say:
# root reads and writes every file. A run that is not root already is such a user.
# --readable VAR DIR: the test reads DIR, named by the environment variable VAR; nobody may not be
# able to reach it where it stands (a checkout under /root), so it gets a copy nobody can read.
set -eu
copies=()
trap '[ ${#copies[@]} -eq 0 ] || rm -rf "${copies[@]}"' EXIT
while [ "${1:-}" = --readable ]; do
  if [ "$(id -u)" -eq 0 ]; then
    copy=$(mktemp -d)
    copies+=("$copy")
    cp -R "$3/." "$copy/"
    chmod -R a+rX "$copy"
    export "$2=$copy"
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
