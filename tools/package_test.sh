#!/bin/sh
# The Debian package from end to end: built as `make package` builds it, checked by lintian,
# installed with dpkg into a throwaway Debian root, run from /usr/games, its manual found by
# man, and purged again leaving nothing behind.
#   tools/package_test.sh WORK_DIR
# The throwaway root is a copy of one made once by debootstrap, kept with lintian's last
# verdict in $GORMELAX_PACKAGE_CACHE (/var/tmp/gormelax-package-test). Exit status 77 means
# skipped; the reason is on standard error.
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
for tool in debootstrap chroot lintian dpkg-deb flock; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
mkdir -p "$cache"
work=$(mkdir -p "$1" && cd "$1" && pwd)

# The package.
sh "$source/tools/build_package.sh" "$work/build" "$work" >"$work/build.log" 2>&1 ||
  { tail -30 "$work/build.log"; fail "the package did not build"; }
deb=$(ls "$work"/gormelax_*_amd64.deb)
version=$(dpkg-deb -f "$deb" Version)
say "built $(basename "$deb") in $(($(date +%s) - started)) s"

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

# The throwaway root: Debian's minimal system with the package's dependencies and man.
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/(.*)//; s/|.*//; s/ //g' | sort)
include=$(echo man-db $depends | tr ' ' ',')
base=$cache/$suite-$(echo "$include" | sha256sum | cut -c1-12)
exec 9>"$cache/lock"
flock 9
if [ ! -d "$base" ]; then
  for old in "$cache/$suite"-*; do [ -e "$old" ] && rm -rf "$old"; done
  say "making a $suite root with debootstrap (once): $include"
  if ! debootstrap --variant=minbase --include="$include" "$suite" "$base.new" "$mirror" \
    >"$cache/debootstrap.log" 2>&1; then
    rm -rf "$base.new"
    tail -5 "$cache/debootstrap.log" >&2
    skip "no throwaway root: debootstrap of $suite from $mirror failed"
  fi
  mv "$base.new" "$base"
fi
root=$(mktemp -d "$cache/root.XXXXXX")
trap 'rm -rf "$root"' EXIT
cp -a "$base/." "$root/"
flock -u 9

# Everything outside dpkg's and man's own records and the logs.
files() {
  (cd "$root" && find . -xdev \( -path ./var/lib/dpkg -o -path ./var/cache -o -path ./var/log \
    -o -path ./tmp \) -prune -o -print | sort)
}
files >"$work/files-before"

cp "$deb" "$root/tmp/gormelax.deb"
chroot "$root" dpkg -i /tmp/gormelax.deb >"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log" >&2; fail "dpkg -i failed"; }
said=$(chroot "$root" env PATH=/usr/bin:/bin:/usr/games sh -c 'command -v gormelax; gormelax --version')
[ "$said" = "/usr/games/gormelax
gormelax $version" ] || fail "gormelax --version from /usr/games said: $said"
page=$(chroot "$root" man -w gormelax)
[ "$page" = /usr/share/man/man6/gormelax.6.gz ] || fail "man -w gormelax said: $page"
grep -qx 'Exec=/usr/games/gormelax --window' "$root/usr/share/applications/gormelax.desktop" ||
  fail "the desktop entry does not start /usr/games/gormelax --window"
say "installed: $(echo "$said" | tr '\n' ' ')and the manual $page"

chroot "$root" dpkg --purge gormelax >>"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log" >&2; fail "dpkg --purge failed"; }
files >"$work/files-after"
diff "$work/files-before" "$work/files-after" >&2 || fail "files left behind or gone after purge"
say "purged, nothing left behind; $(($(date +%s) - started)) s in all"
