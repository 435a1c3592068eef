#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Cross-builds the Windows programs with MinGW-w64 into build-win/ (or
# $RZ_WIN_BUILD_DIR) and puts together dist/windows/: Talonvane.exe, rzport.exe
# and make_demo_game.exe, statically linked (no DLL beside them), a README and
# the licence, and a zip of the folder. Installs what it needs the first time
# (build-windows-deps.sh). With --tests it builds the test programs as well.
# Extra arguments go to CMake's configure step.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
tests=OFF
if [ "${1:-}" = "--tests" ]; then
  tests=ON
  shift
fi
prefix="$("$root/scripts/build-windows-deps.sh")"
dir="${RZ_WIN_BUILD_DIR:-build-win}"
export RZ_WIN_PREFIX="$prefix"
cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DRZ_WIN_PREFIX="$prefix" -DwxWidgets_CONFIG_EXECUTABLE="$prefix/bin/wx-config" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRZ_BUILD_BENCH=OFF -DRZ_BUILD_TESTS="$tests" "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"

version="$(sed -n 's/^project(talonvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
dist="$root/dist/windows"
rm -rf "$dist"
mkdir -p "$dist"
for exe in Talonvane rzport make_demo_game; do
  x86_64-w64-mingw32-strip -o "$dist/$exe.exe" "$dir/bin/$exe.exe"
done
# Windows' own line ends, so Notepad shows the texts as they are meant.
sed 's/$/\r/' "$root/data/windows/README.txt" > "$dist/README.txt"
sed 's/$/\r/' "$root/LICENSE" > "$dist/LICENSE.txt"
# The zip unpacks into a folder named after the version.
name="talonvane-$version-windows-x64"
rm -f "$root/dist/$name.zip" "$root/dist/$name"
ln -s windows "$root/dist/$name"
(cd "$root/dist" && zip -q -r -X "$name.zip" "$name")
rm "$root/dist/$name"
echo "build-windows: $dist and dist/$name.zip"
