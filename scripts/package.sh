#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian package into build-pkg/: talonvane_VERSION_ARCH.deb, in Release as
# packagers build (CI's Release build: every build type must build warning-free).
# Installs what is missing first, as the other scripts do.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-deps.sh
RZ_BUILD_DIR=build-pkg ./scripts/build.sh -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_INSTALL_BINDIR=games \
  -DRZ_BUILD_TESTS=OFF -DRZ_BUILD_BENCH=OFF
(cd build-pkg && cpack -G DEB >/dev/null 2>&1) || { echo "package: cpack failed" >&2; exit 1; }
ls build-pkg/*.deb
