#!/bin/sh
# The Debian package from end to end: built as `make package` builds it, built again from a
# copy of the tree in other folders to the same bytes, checked by lintian, installed with apt
# into two throwaway Debian roots (without Recommends: the terminal game plays a round in a
# pseudo-terminal with no SDL anywhere and --window says what is missing; with them: the
# window opens under Xvfb where there is one), its manual found by man, and purged again
# leaving nothing behind.
#   tools/package_test.sh WORK_DIR
# The throwaway roots are copies of one made once by debootstrap, with the packages the .deb
# asks for downloaded into its apt cache; it is kept with lintian's last verdict in
# $GORMELAX_PACKAGE_CACHE (/var/tmp/gormelax-package-test). Exit status 77 means skipped; the
# reason is on standard error.
set -eu
source=$(cd "$(dirname "$0")/.." && pwd)
cache=${GORMELAX_PACKAGE_CACHE:-/var/tmp/gormelax-package-test}
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
mirror=http://deb.debian.org/debian
started=$(date +%s)

skip() {
  echo "package test skipped: $*" >&2
  exit 77
}
fail() {
  echo "package test failed: $*" >&2
  exit 1
}
say() { echo "package test: $*"; }

[ "$(id -u)" -eq 0 ] || skip "installing into a throwaway root (chroot) needs root"
for tool in debootstrap chroot lintian dpkg-deb flock script mount; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
mkdir -p "$cache"
work=$(mkdir -p "$1" && cd "$1" && pwd)

# The package, with file times from the last commit (as build_package.sh finds it, so that the
# copy below, which has no git, gets the same).
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct 2>/dev/null) || SOURCE_DATE_EPOCH=
  [ -n "$SOURCE_DATE_EPOCH" ] ||
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$source/dist/changelog" -STimestamp)
fi
export SOURCE_DATE_EPOCH
sh "$source/tools/build_package.sh" "$work/build" "$work" >"$work/build.log" 2>&1 ||
  { tail -30 "$work/build.log"; fail "the package did not build"; }
deb=$(ls "$work"/gormelax_*_amd64.deb)
version=$(dpkg-deb -f "$deb" Version)
say "built $(basename "$deb"), $(stat -c %s "$deb") bytes, in $(($(date +%s) - started)) s"

# What it asks for: the terminal game's libraries; SDL only recommended.
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/(.*)//; s/|.*//; s/ //g' | sort)
recommends=$(dpkg-deb -f "$deb" Recommends | tr ',' '\n' | sed 's/(.*)//; s/|.*//; s/ //g' | sort)
echo "$depends" | grep -q sdl && fail "SDL is among the Depends: $depends"
[ "$recommends" = libsdl2-2.0-0 ] || fail "Recommends is not SDL 2 alone: $recommends"

# How it is packed: xz, a ./ entry, root's, every time the commit's; no build path inside.
members=$(ar t "$deb" | tr '\n' ' ')
[ "$members" = "debian-binary control.tar.xz data.tar.xz " ] || fail "the .deb holds $members"
dpkg-deb --fsys-tarfile "$deb" >"$work/data.tar"
[ "$(tar -tf "$work/data.tar" | head -1)" = ./ ] || fail "the data archive has no ./ entry"
when=$(TZ=UTC0 date -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S')
others=$(TZ=UTC0 tar -tv --full-time -f "$work/data.tar" | grep -v " root/root .* $when " || true)
[ -z "$others" ] || fail "entries not root's or not of the commit's time ($when): $others"
rm -rf "$work/contents" && mkdir "$work/contents" && tar -xf "$work/data.tar" -C "$work/contents"
found=$(grep -rlF -e "$source" -e "$work" "$work/contents" || true)
[ -z "$found" ] || fail "build paths in $found"
rm -rf "$work/contents" "$work/data.tar"

# The same bytes from a copy of the tree in other folders. The copy keeps the files' times and
# its build folder is kept, so that a second run rebuilds only what changed.
copy=$work/copy-source
rm -rf "$copy" && mkdir -p "$copy"
(cd "$source" && tar --exclude=./.git --exclude='./build*' --exclude=node_modules -cf - .) |
  tar -xf - -C "$copy"
sh "$copy/tools/build_package.sh" "$work/copy-build" "$work/copy-out" >"$work/copy.log" 2>&1 ||
  { tail -30 "$work/copy.log"; fail "the package did not build from the copy"; }
first=$(sha256sum <"$deb" | cut -d' ' -f1)
second=$(sha256sum <"$work/copy-out/$(basename "$deb")" | cut -d' ' -f1)
[ "$first" = "$second" ] || fail "two builds of one tree differ: $first and $second"
rm -rf "$copy"
say "the same bytes built in $work/build and $work/copy-build: sha256 $first"

# lintian: no errors and no warnings. Its verdict is kept for the package's contents (control
# files, checksums, modes), since it takes a minute to reach.
control=$(mktemp -d)
dpkg-deb -e "$deb" "$control"
checks="--fail-on error,warning --display-info"
key=$({
  echo "$checks"
  cat "$control/control" "$control/md5sums"
  dpkg-deb -c "$deb" | awk '{print $1, $2, $3, $6}'
  lintian --version
} | sha256sum | cut -c1-16)
rm -rf "$control"
verdict=$cache/lintian-$key
if [ ! -f "$verdict" ]; then
  # shellcheck disable=SC2086
  if ! lintian $checks "$deb" >"$verdict.new" 2>&1; then
    grep -v 'running with root privileges' "$verdict.new" >&2
    rm -f "$verdict.new"
    fail "lintian found errors or warnings"
  fi
  find "$cache" -maxdepth 1 -name 'lintian-*' ! -name '*.new' -delete
  mv "$verdict.new" "$verdict"
fi
grep -v 'running with root privileges' "$verdict" | sed 's/^/lintian: /'
say "lintian: no errors, no warnings"

# The throwaway roots' origin: Debian's minimal system and man, with every package the .deb
# asks for, Recommends too, waiting in apt's cache, so that installing needs no network.
key=$(echo man-db $depends / $recommends | sha256sum | cut -c1-12)
base=$cache/$suite-$key
exec 9>"$cache/lock"
flock 9
if [ ! -d "$base" ]; then
  for old in "$cache/$suite"-*; do [ -e "$old" ] && rm -rf "$old"; done
  say "making a $suite root with debootstrap (once), apt's cache holding: $depends $recommends"
  if ! debootstrap --variant=minbase --include=man-db "$suite" "$base.new" "$mirror" \
    >"$cache/debootstrap.log" 2>&1; then
    rm -rf "$base.new"
    tail -5 "$cache/debootstrap.log" >&2
    skip "no throwaway root: debootstrap of $suite from $mirror failed"
  fi
  cp /etc/resolv.conf "$base.new/etc/resolv.conf"
  cp "$deb" "$base.new/tmp/gormelax.deb"
  if ! chroot "$base.new" apt-get install -y -qq --download-only /tmp/gormelax.deb \
    >>"$cache/debootstrap.log" 2>&1; then
    rm -rf "$base.new"
    tail -5 "$cache/debootstrap.log" >&2
    skip "no throwaway root: apt could not download what the package asks for"
  fi
  rm -f "$base.new/tmp/gormelax.deb"
  mv "$base.new" "$base"
fi
roots=""
display=""
player=""
window_game=""
cleanup() {
  for p in $player $window_game; do kill "$p" 2>/dev/null || true; done
  [ -z "$display" ] || kill "$xvfb" 2>/dev/null || true
  for r in $roots; do
    umount -l "$r/dev/pts" 2>/dev/null || true
    umount -l "$r/proc" 2>/dev/null || true
    rm -rf --one-file-system "$r"
  done
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM
# A root of its own, with /proc and pseudo-terminals of its own.
new_root() {
  root=$(mktemp -d "$cache/root.XXXXXX")
  roots="$roots $root"
  cp -a "$base/." "$root/"
  mount -t proc proc "$root/proc"
  mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
  rm -f "$root/dev/ptmx" && ln -s pts/ptmx "$root/dev/ptmx"
}
new_root
plain=$root
new_root
full=$root
flock -u 9

# Everything outside dpkg's, apt's and man's own records, the logs and root's home (where the
# game keeps its log, which is the player's).
files() {
  (cd "$1" && find . -xdev \( -path ./var/lib/dpkg -o -path ./var/lib/apt -o -path ./var/cache \
    -o -path ./var/log -o -path ./tmp -o -path ./root -o -path ./proc -o -path ./dev \
    -o -path ./etc/ld.so.cache \) -prune -o -print | sort)
}
installed() {
  chroot "$1" dpkg-query -W -f='${db:Status-Abbrev} ${Package} ${Installed-Size}\n' |
    awk '$1 == "ii" {print $2, $3}' | sort
}
# apt-get install of the .deb into ROOT (ARGS before it); says how many packages came and their size.
install_deb() {
  installed "$1" >"$work/packages-before"
  cp "$deb" "$1/tmp/gormelax.deb"
  shift_root=$1
  shift
  chroot "$shift_root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
    "$@" /tmp/gormelax.deb >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get install $* failed"; }
  installed "$shift_root" | comm -13 "$work/packages-before" - >"$work/packages-added"
  count=$(wc -l <"$work/packages-added")
  size=$(awk '{s += $2} END {print s}' "$work/packages-added")
}
# `gormelax ARGS` in ROOT as a user would start it; its output and status.
game() {
  in=$1
  shift
  chroot "$in" env -i PATH=/usr/bin:/bin:/usr/games HOME=/root TERM=xterm "$@"
}

# Without Recommends: the terminal game and no SDL.
files "$plain" >"$work/files-before"
install_deb "$plain" --no-install-recommends
say "without Recommends: $count packages, $size KiB installed: $(cut -d' ' -f1 "$work/packages-added" | tr '\n' ' ')"
[ "$count" -le 10 ] || fail "a terminal game should need about 10 packages, not $count"
sdl=$(cd "$plain" && find . -xdev -name 'libSDL2*' | head -1)
[ -z "$sdl" ] || fail "SDL is installed without Recommends: $sdl"
said=$(game "$plain" sh -c 'command -v gormelax; gormelax --version | head -1')
[ "$said" = "/usr/games/gormelax
gormelax $version" ] || fail "gormelax --version from /usr/games said: $said"
page=$(chroot "$plain" man -w gormelax)
[ "$page" = /usr/share/man/man6/gormelax.6.gz ] || fail "man -w gormelax said: $page"
grep -qx 'Exec=/usr/games/gormelax --window' "$plain/usr/share/applications/gormelax.desktop" ||
  fail "the desktop entry does not start /usr/games/gormelax --window"
status=0
said=$(game "$plain" DISPLAY=:0 gormelax --window 2>&1) || status=$?
[ "$status" = 1 ] && [ "$said" = "gormelax: cannot open a window: SDL 2 is not installed (libSDL2-2.0.so.0)" ] ||
  fail "--window without SDL said (status $status): $said"
say "installed: /usr/games/gormelax, its manual $page; --window without SDL: $said"

# A round in a pseudo-terminal of 80 x 25: the colour scheme, the title's music ended by a key
# (MP, found beside the game, is what reads it), a wrong key (a buzz), Play Game, a move and a
# shot, the quit box, DOS.
# Each key waits for the screen it is for.
await() {
  tries=0
  until grep -aqs "$1" "$plain/tmp/screen"; do
    tries=$((tries + 1))
    [ "$tries" -le 600 ] || return 1
    sleep 0.1
  done
}
rm -f "$work/keys" "$plain/tmp/screen"
mkfifo "$work/keys"
chroot "$plain" env -i PATH=/usr/bin:/bin:/usr/games HOME=/root TERM=xterm \
  script -qfc 'stty rows 25 cols 80; gormelax; echo "gormelax ended with $?"' /tmp/screen \
  <"$work/keys" >/dev/null 2>&1 &
player=$!
exec 8>"$work/keys"
printf cx >&8
ok=no
await 'Configure' && printf x1 >&8 && await 'Lives:' && printf '6 q' >&8 && await admit &&
  printf 1 >&8 && await 'gormelax ended with [0-9]' && ok=yes
exec 8>&-
[ $ok = yes ] || kill "$player" 2>/dev/null || true
wait "$player" || true
player=""
ended=$(grep -ao 'gormelax ended with [0-9][0-9]*' "$plain/tmp/screen" | tail -1)
[ "$ended" = "gormelax ended with 0" ] ||
  { tail -c 600 "$plain/tmp/screen" | cat -v >&2; fail "the round in a pseudo-terminal did not end with 0: $ended"; }
log=$plain/root/.local/state/gormelax/stderr.log
if grep -aq 'not found' "$plain/tmp/screen"; then fail "the title's command was not found"; fi
grep -q 'gormelax: sound off: .*SDL 2, libSDL2-2.0.so.0, is not installed' "$log" ||
  { cat "$log" >&2; fail "the log does not say that the sound is off for want of SDL"; }
say "a round played in a pseudo-terminal, status 0; the log: $(head -1 "$log")"

chroot "$plain" dpkg --purge gormelax >"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log" >&2; fail "dpkg --purge failed"; }
chroot "$plain" apt-get autoremove --purge -y -q >>"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log" >&2; fail "apt-get autoremove failed"; }
files "$plain" >"$work/files-after"
diff "$work/files-before" "$work/files-after" >&2 || fail "files left behind or gone after purge"
say "purged with what it brought, nothing left behind"

# With Recommends: SDL, its desktop libraries, and the window.
install_deb "$full"
say "with Recommends: $count packages, $size KiB installed"
chroot "$full" dpkg-query -L gormelax | sort >"$work/gormelax-files"
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  # An X server of our own on a free display; the root reaches it by its abstract socket.
  rm -f "$work/display"
  Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset 5>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  tries=0
  until grep -q . "$work/display" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -le 300 ] || fail "Xvfb did not start"
    sleep 0.1
  done
  display=:$(head -1 "$work/display")
  chroot "$full" env -i PATH=/usr/bin:/bin:/usr/games HOME=/root DISPLAY="$display" \
    SDL_AUDIODRIVER=dummy gormelax --window >"$work/window.log" 2>&1 &
  window_game=$!
  window=$(DISPLAY=$display timeout 60 xdotool search --sync --name '^GORMELAX$' 2>/dev/null | head -1)
  [ -n "$window" ] || { cat "$work/window.log" >&2; fail "no window called GORMELAX"; }
  # Ctrl+C breaks; then any key ends the game with status 1.
  DISPLAY=$display xdotool key --window "$window" ctrl+c
  tries=0
  while kill -0 "$window_game" 2>/dev/null && [ "$tries" -lt 150 ]; do
    DISPLAY=$display xdotool key --window "$window" x 2>/dev/null || true
    tries=$((tries + 1))
    sleep 0.2
  done
  status=0
  wait "$window_game" || status=$?
  window_game=""
  [ "$status" = 1 ] || { cat "$work/window.log" >&2; fail "the window's break ended with $status"; }
  say "with Recommends the window opened on Xvfb $display; the break ended it with status 1"
else
  say "with Recommends, the window not tried: Xvfb or xdotool is not installed"
fi
chroot "$full" dpkg --purge gormelax >"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log" >&2; fail "dpkg --purge failed"; }
left=$(while read -r f; do [ -d "$full$f" ] || [ ! -e "$full$f" ] || echo "$f"; done <"$work/gormelax-files")
[ -z "$left" ] || fail "files left behind after purge: $left"
left=$(cd "$full" && find . -xdev -path ./root -prune -o -path ./tmp -prune -o -iname '*gormelax*' -print)
[ -z "$left" ] || fail "left behind after purge: $left"
say "purged, nothing of it left behind; $(($(date +%s) - started)) s in all"
