#!/usr/bin/env bash
# Usage: as_nobody.sh COMMAND [ARGS...]
# Runs a test as a user without privileges (nobody, 65534), so that permissions mean what they say:
# root reads and writes every file. A run that is not root already is such a user.
set -eu
if [ "$(id -u)" -ne 0 ]; then exec "$@"; fi
# Root's runtime folder is not nobody's.
unset XDG_RUNTIME_DIR
export HOME=/nonexistent
exec setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
