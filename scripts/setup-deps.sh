#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs everything the two programs and their tests need on Debian 12.
# Idempotent: a second run checks and returns in seconds.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  build-essential cmake ninja-build pkg-config git ca-certificates dpkg-dev
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libwxgtk3.2-dev
  xvfb xauth x11-utils imagemagick xdotool
  # the install check: the package and its desktop files
  desktop-file-utils appstream lintian man-db
  # what SDL3 needs for a real desktop session
  libx11-dev libxext-dev libxrandr-dev libxcursor-dev libxfixes-dev libxi-dev
  libxss-dev libxtst-dev libxkbcommon-dev libwayland-dev wayland-protocols
  libdecor-0-dev libegl-dev libgl-dev libgles-dev libdrm-dev libgbm-dev
  libasound2-dev libpulse-dev libpipewire-0.3-dev libdbus-1-dev libudev-dev
  libibus-1.0-dev libusb-1.0-0-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  case "$p" in \#*) continue ;; esac
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup-deps: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# SDL3: take the system's when there is one; otherwise build Debian's own
# source package of the next release once and install it under /usr/local.
if pkg-config --exists sdl3 2>/dev/null || [ -f /usr/local/lib/cmake/SDL3/SDL3Config.cmake ] \
   || [ -f /usr/local/lib/x86_64-linux-gnu/cmake/SDL3/SDL3Config.cmake ]; then
  exit 0
fi

echo "setup-deps: building SDL3 from Debian's libsdl3 source package"
work=/var/cache/rzport-sdl3
. "$(dirname "$0")/lib/debian-source.sh"
debian_source libsdl3 trixie "$work" "$work/src/sdl3"
$SUDO cmake -S "$work/src/sdl3" -B "$work/src/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX=/usr/local -DCMAKE_INSTALL_LIBDIR=lib \
  -DSDL_TESTS=OFF -DSDL_EXAMPLES=OFF -DSDL_STATIC=OFF -DSDL_SHARED=ON >/dev/null
$SUDO cmake --build "$work/src/build" -j "$(nproc)"
$SUDO cmake --install "$work/src/build" >/dev/null
$SUDO ldconfig
$SUDO rm -rf "$work/src/build"
echo "setup-deps: SDL3 installed under /usr/local"
