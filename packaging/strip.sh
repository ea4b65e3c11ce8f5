#!/bin/sh
# The package's strip: also drops the compiler's .comment and .note sections, as Debian's own
# packaging tools do; plain `strip` keeps them.
exec strip --remove-section=.comment --remove-section=.note "$@"
