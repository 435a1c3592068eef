#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Cross-builds what the Windows programs link statically: SDL 3 (the next
# Debian release's source package, as on Linux), wxWidgets 3.2 (msw port) and
# GoogleTest (Debian 12's source packages), into a prefix under
# /var/cache/talonvane-windows keyed on the package versions and the flags, so
# a second run reuses it. Prints the prefix.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
. "$root/scripts/lib/debian-source.sh"

packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 zip
          cmake ninja-build make dpkg-dev xvfb xauth)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "build-windows: installing ${missing[*]}" >&2
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

cache=/var/cache/talonvane-windows
$SUDO mkdir -p "$cache"
$SUDO chown "$(id -u):$(id -g)" "$cache"
triplet=x86_64-w64-mingw32
jobs="$(nproc)"

# What the prefix is built from: each source package's version and the flags below.
sdl_flags="-DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_TESTS=OFF -DSDL_EXAMPLES=OFF -DSDL_RENDER_D3D=OFF -DSDL_RENDER_D3D11=OFF -DSDL_RENDER_D3D12=OFF -DSDL_GPU=OFF"
wx_flags="--disable-shared --with-msw --disable-debug_flag --with-zlib=sys --without-libpng --without-libjpeg --without-libtiff --without-expat --without-regex --without-liblzma --disable-webview --disable-mediactrl --disable-stc --disable-richtext --disable-xrc --disable-aui --disable-ribbon --disable-propgrid --disable-html --disable-svg --disable-sound"
gtest_flags="-DBUILD_GMOCK=ON -DINSTALL_GTEST=ON"
versions=""
declare -A suite=([libsdl3]=trixie [wxwidgets3.2]=bookworm [googletest]=bookworm)
for pkg in libsdl3 wxwidgets3.2 googletest; do
  if [ ! -d "$cache/src-$pkg/tree" ]; then
    echo "build-windows: fetching the $pkg source package" >&2
    debian_source "$pkg" "${suite[$pkg]}" "$cache/src-$pkg" "$cache/src-$pkg/tree" >&2
  fi
  versions="$versions $(debian_source_version "$pkg" "${suite[$pkg]}" "$cache/src-$pkg")"
done
key=$(echo "$versions $sdl_flags $wx_flags $gtest_flags $(${triplet}-g++-posix -dumpfullversion)" | sha256sum | cut -c1-16)
prefix="$cache/prefix-$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
rm -rf "$prefix" "$cache/build"
mkdir -p "$prefix" "$cache/build"
toolchain="$root/cmake/mingw-w64.cmake"

echo "build-windows: SDL 3 for Windows" >&2
# shellcheck disable=SC2086
cmake -S "$cache/src-libsdl3/tree" -B "$cache/build/sdl3" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" $sdl_flags >/dev/null
cmake --build "$cache/build/sdl3" -j "$jobs" >/dev/null
cmake --install "$cache/build/sdl3" >/dev/null

echo "build-windows: GoogleTest for Windows" >&2
# shellcheck disable=SC2086
cmake -S "$cache/src-googletest/tree" -B "$cache/build/gtest" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" $gtest_flags >/dev/null
cmake --build "$cache/build/gtest" -j "$jobs" >/dev/null
cmake --install "$cache/build/gtest" >/dev/null

echo "build-windows: wxWidgets for Windows (a few minutes)" >&2
mkdir -p "$cache/build/wx"
# shellcheck disable=SC2086
(cd "$cache/build/wx" && "$cache/src-wxwidgets3.2/tree/configure" --host=$triplet --build="$(gcc -dumpmachine)" \
   --prefix="$prefix" $wx_flags CC=${triplet}-gcc-posix CXX=${triplet}-g++-posix \
   CPPFLAGS="-I/usr/$triplet/include" LDFLAGS="-L/usr/$triplet/lib" >/dev/null)
make -C "$cache/build/wx" -j "$jobs" >/dev/null
make -C "$cache/build/wx" install >/dev/null

rm -rf "$cache/build"
touch "$prefix/.complete"
echo "$prefix"
