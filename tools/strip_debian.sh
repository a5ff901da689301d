#!/bin/sh
# strip as Debian's dh_strip does: the compiler's notes go too, which nothing reads at run time.
exec strip --remove-section=.comment --remove-section=.note --strip-unneeded "$@"
