#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs what is missing, builds with tests and runs the whole suite.
# RZ_SANITIZE=1 adds a second build with AddressSanitizer and UBSan and runs the suite there too.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
./scripts/setup-deps.sh

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs="$(nproc)"

RZ_BUILD_DIR=build ./scripts/build.sh -DRZ_BUILD_TESTS=ON -DRZ_BUILD_BENCH=ON
(cd build && ctest --output-on-failure -j "$jobs" --timeout 300)

if [ "${RZ_SANITIZE:-0}" = "1" ]; then
  RZ_BUILD_DIR=build-asan ./scripts/build.sh -DRZ_BUILD_TESTS=ON -DRZ_BUILD_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=Debug -DRZ_SANITIZE=address,undefined
  (cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j "$jobs" --timeout 600)
fi
