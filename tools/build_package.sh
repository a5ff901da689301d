#!/bin/sh
# Builds the Debian package: tools/build_package.sh BUILD_DIR OUT_DIR puts
# OUT_DIR/gormelax_<version>_amd64.deb there, built in BUILD_DIR (hardened, prefix /usr).
# The same commit gives the same bytes in any folder: every file's time is the last commit's
# (SOURCE_DATE_EPOCH; the changelog's date without git), and dpkg-deb packs it in order, owned
# by root, xz-compressed.
set -eu
build=$1
out=$2
source=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct 2>/dev/null) || SOURCE_DATE_EPOCH=
  [ -n "$SOURCE_DATE_EPOCH" ] ||
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$source/dist/changelog" -STimestamp)
fi
export SOURCE_DATE_EPOCH
cmake -S "$source" -B "$build" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGORMELAX_PACKAGE=ON -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" -j6
rm -f "$build"/gormelax_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
made=$(ls "$build"/gormelax_*.deb)
tree=$build/deb-tree
rm -rf "$tree"
dpkg-deb -R "$made" "$tree"
find "$tree" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
mkdir -p "$out"
dpkg-deb --root-owner-group -Zxz -z9 --build "$tree" "$out/$(basename "$made")" >/dev/null
rm -rf "$tree"
