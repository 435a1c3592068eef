#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Fails when a toolkit header is included outside the files that own it:
# SDL only in the game's host layer (game/host*, game/main.cpp) and that
# layer's tests; wxWidgets only in the launcher (its ui and, for wx base, its
# core), the launcher's tests and the launcher's fuzz targets. Everything else
# of the game is plain C++ over the emulated machine.
# Usage: check-headers.sh [SOURCE_ROOT]
set -eu
root=${1:-$(dirname "$0")/..}
cd "$root"

sources() {
    find game launcher tests bench fuzz -type f \
        \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' -o -name '*.def' \) 2>/dev/null |
        LC_ALL=C sort
}

# Prints "FILE: LINE" for each include of the toolkit ($1, a pattern for the
# header's path) in a file that no allowed pattern ($2, an ERE) matches.
misplaced() {
    sources | grep -Ev "$2" | while read -r f; do
        grep -HnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($1)" "$f" || true
    done
}

sdl=$(misplaced 'SDL[0-9]*/|SDL\.h' '^(game/host[^/]*|game/main\.cpp|tests/game/host_[^/]*_test\.cpp)$')
wx=$(misplaced 'wx/' '^(launcher/.*|tests/launcher[^/]*/.*|fuzz/launcher_[^/]*)$')

status=0
if [ -n "$sdl" ]; then
    echo "SDL headers outside game/host_*, game/main.cpp and the host's tests:"
    echo "$sdl"
    status=1
fi
if [ -n "$wx" ]; then
    echo "wxWidgets headers outside launcher/ and the launcher's tests:"
    echo "$wx"
    status=1
fi
[ "$status" = 0 ] && echo "toolkit headers: SDL only in the host layer, wxWidgets only in the launcher"
exit "$status"
