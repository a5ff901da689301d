#!/bin/sh
# Installs what building, playing and testing GORMELAX needs, from Debian's packages.
# As root it installs what is missing with apt-get; otherwise it prints the one command to run.
set -eu

# What building and playing need ("play"); what `make package` adds ("package": dpkg-dev
# and file, which CPack and dpkg-shlibdeps use); and what the tests add ("test", the default):
# the fuzzers' clang, tmux, the package's checks, Xvfb for the window, emscripten, Chromium and
# Node for the web page, and ncurses-term for the terminal descriptions beyond the common
# ones. Only "test" reaches for the npm registry.
mode=${1:-test}
packages="make g++ cmake ninja-build pkg-config
libgtest-dev libgmock-dev libbenchmark-dev
libvterm-dev libsdl2-dev libx11-dev libxmp-dev libncurses-dev libpng-dev
xfonts-terminus locales"
case $mode in
  play) ;;
  package) packages="$packages dpkg-dev file" ;;
  *)
    mode=test
    packages="$packages dpkg-dev file
clang libclang-rt-14-dev tmux ncurses-term
groff-base man-db desktop-file-utils appstream
lintian debootstrap
xvfb xdotool
emscripten chromium nodejs"
    ;;
esac

missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
# Debian's npm, unless the machine's Node brings its own.
[ "$mode" != test ] || command -v npm >/dev/null 2>&1 || missing="$missing npm"

if [ -z "$missing" ]; then
  :
elif [ "$(id -u)" -eq 0 ]; then
  echo "bootstrap: installing$missing" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null
  # shellcheck disable=SC2086
  apt-get install -y -qq --no-install-recommends $missing >/dev/null
else
  echo "GORMELAX needs some Debian packages. Run this once, then try again:" >&2
  echo "  sudo apt-get install -y$missing" >&2
  exit 1
fi

[ "$mode" = test ] || exit 0
# The page tests' npm packages, as their lock file pins them.
tests=$(dirname "$0")/../src/host/web/tests
if [ ! -f "$tests/node_modules/.package-lock.json" ] ||
   [ "$tests/package-lock.json" -nt "$tests/node_modules/.package-lock.json" ]; then
  # Without the npm registry (or a certificate it is trusted by) only the page's browser
  # tests go: they say so when they are skipped.
  (cd "$tests" && npm ci --no-audit --no-fund --loglevel=error) ||
    echo "bootstrap: npm could not install the page tests' packages; they will be skipped" >&2
fi
