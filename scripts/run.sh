#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs what is missing, builds, and starts the launcher. Arguments go to Talonvane.
# The programs land in build/bin: Talonvane, rzport beside it, make_demo_game and make_menu_game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup-deps.sh"
RZ_BUILD_DIR="${RZ_BUILD_DIR:-$root/build}" "$root/scripts/build.sh" -DRZ_BUILD_TESTS=OFF -DRZ_BUILD_BENCH=OFF
bin="${RZ_BUILD_DIR:-$root/build}/bin"
# The launcher's default game folder is Game beside it: without one, it gets the demo game.
[ -e "$bin/Game" ] || "$bin/make_demo_game" "$bin/Game"
exec "$bin/Talonvane" "$@"
