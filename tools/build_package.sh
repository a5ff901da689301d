#!/bin/sh
# Builds the Debian package: tools/build_package.sh BUILD_DIR OUT_DIR puts
# OUT_DIR/gormelax_<version>_amd64.deb there, built in BUILD_DIR (hardened, prefix /usr).
set -eu
build=$1
out=$2
source=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$source" -B "$build" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGORMELAX_PACKAGE=ON -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" -j6
rm -f "$build"/gormelax_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
mkdir -p "$out"
cp "$build"/gormelax_*.deb "$out"/
