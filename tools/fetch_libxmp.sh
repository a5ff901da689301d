#!/bin/sh
# Fetches libxmp's source from Debian's source package into DIR/libxmp, for the web build.
# apt reads the machine's own Debian mirror from its sources, with a private list and
# index, so the machine's apt setup is left as it is. The signed index checks the download.
set -eu
mkdir -p "$1"
dir=$(cd "$1" && pwd)
version=${LIBXMP_VERSION:-4.5.0-2}
[ -f "$dir/libxmp/CMakeLists.txt" ] && exit 0

mkdir -p "$dir/lists/partial" "$dir/download"
. /etc/os-release
uri=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1)
[ -n "$uri" ] || uri=$(sed -n 's/^deb  *\(\[[^]]*\] *\)\{0,1\}\([^ ]*\).*/\2/p' /etc/apt/sources.list | head -n 1)
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $VERSION_CODENAME main" \
  >"$dir/sources.list"
apt_private="-o Dir::Etc::SourceList=$dir/sources.list -o Dir::Etc::SourceParts=/dev/null
  -o Dir::State::Lists=$dir/lists -o Debug::NoLocking=1 -o APT::Sandbox::User=root"
# shellcheck disable=SC2086
apt-get -qq $apt_private update
# shellcheck disable=SC2086
(cd "$dir/download" && apt-get -qq $apt_private source --download-only "libxmp=$version")
rm -rf "$dir/libxmp"
mkdir -p "$dir/libxmp"
tar -xzf "$dir"/download/libxmp_*.orig.tar.gz -C "$dir/libxmp" --strip-components=1
