#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The Windows programs under Wine: builds them with their tests
# (build-windows.sh --tests), runs both suites through ctest, one process per
# test, in a Wine prefix of the build's own; then the portability test: the
# same scripted runs on the demo folder, one in each game mode, through the
# Linux and the Windows rzport, whose traces (CR LF taken as LF) and
# snapshots must be the same. The Linux rzport comes from build/ (or
# $RZ_BUILD_DIR), built when missing. --portability runs that test alone.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
"$root/scripts/build-windows.sh" --tests
dir="$root/${RZ_WIN_BUILD_DIR:-build-win}"
wine_bin="$(command -v /usr/lib/wine/wine64 || command -v wine)"
export WINEPREFIX="$dir/wine" WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "test-windows: making the Wine prefix" >&2
  "$wine_bin" wineboot -i >/dev/null 2>&1
fi
# One Wine server for all the test processes, ending itself a while after the
# last; a server left from an earlier run may still hold a window session on
# an X display that is gone.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
wineserver -p 20 2>/dev/null || true
# Wine's services start with the first program and keep its standard output
# open: started here, so they hold no pipe that ctest reads.
"$wine_bin" wineboot >/dev/null 2>&1 </dev/null

if [ "${1:-}" != "--portability" ]; then
  echo "test-windows: both suites under Wine" >&2
  (cd "$dir" && ctest -j "$(nproc)" --timeout 300 --output-on-failure)
fi

echo "test-windows: the same game on Linux and Windows" >&2
linux_dir="$root/${RZ_BUILD_DIR:-build}"
if [ ! -x "$linux_dir/bin/rzport" ]; then
  RZ_BUILD_DIR="${RZ_BUILD_DIR:-build}" "$root/scripts/build.sh" -DRZ_BUILD_TESTS=OFF -DRZ_BUILD_BENCH=OFF
fi
work="$dir/portability"
rm -rf "$work"
mkdir -p "$work"
"$linux_dir/bin/make_demo_game" "$work/demo"

# A key press that a menu reading its keys every fourth retrace sees once.
tap() { awk -v at="$1" -v key="$2" 'BEGIN { r = 16.8 / 1007.0; n = int(at / r + 0.5) + 0.5;
  printf "%.4f:%sp,%.4f:%sr", n * r, key, (n + 4) * r, key }'; }
fly=",5.0:1C,9.0:1C,13.0:1C,15.0:0B,24.0:1D,25.0:2C,26.0:2D,30.0:1D"
down="1.2:E050,1.6:E050,2.0:E050"
# name | RZ_MISSION | keys from the main menu
cases=(
  "campaign-tanker|0|1.2:1C$fly"
  "campaign-convoy|3|1.2:1C$fly"
  "training-storm||$down,3.0:1C$fly"
  "training-carrier||$down,2.4:E050,2.8:E04D,3.2:1C$fly"
  "aero-contest||1.2:E050,1.8:1C,$(tap 3.5 E050),4.0:1C,$(tap 4.5 E050),5.0:1C$fly"
)
failed=0
for c in "${cases[@]}"; do
  IFS='|' read -r name mission keys <<<"$c"
  for sys in linux windows; do
    out="$work/$name-$sys"
    mkdir -p "$out/snap"
    if [ "$sys" = linux ]; then run=("$linux_dir/bin/rzport"); else run=("$wine_bin" "$dir/bin/rzport.exe"); fi
    env RZ_VCLOCK=1 RZ_FAST=1 RZ_SEED=5 RZ_QUIT_AFTER=45 RZ_TRACE=1 RZ_KEYS="$keys" \
      RZ_SNAPSHOT_DIR="$out/snap" RZ_SNAPSHOT_MS=4000 ${mission:+RZ_MISSION=$mission} \
      "${run[@]}" --game-dir "$work/demo" --no-intro >"$out/trace" 2>"$out/err" || echo "exit $?" >>"$out/trace"
    tr -d '\r' <"$out/trace" >"$out/trace.lf"
  done
  a="$work/$name-linux" b="$work/$name-windows"
  lines=$(wc -l <"$a/trace.lf") snaps=$(find "$a/snap" -name '*.png' | wc -l)
  if ! cmp -s "$a/trace.lf" "$b/trace.lf"; then
    echo "test-windows: $name: the traces differ" >&2
    diff "$a/trace.lf" "$b/trace.lf" | head -5 >&2 || true
    failed=1
  elif ! diff -r -q "$a/snap" "$b/snap" >&2; then
    echo "test-windows: $name: the snapshots differ" >&2
    failed=1
  elif [ "$lines" -lt 10 ] || [ "$snaps" -lt 5 ]; then
    echo "test-windows: $name: too short a run to compare ($lines trace lines, $snaps snapshots)" >&2
    failed=1
  else
    echo "test-windows: $name: the same ($lines trace lines, $snaps snapshots)"
  fi
done

echo "test-windows: the launcher's console self-test, its window and About box" >&2
"$wine_bin" "$dir/bin/Talonvane.exe" --selftest-cfg "$work/demo/RZ.CFG" | tr -d '\r' >"$work/selftest"
if grep -q "^OK: 60 bytes written back byte-identical$" "$work/selftest"; then
  echo "test-windows: Talonvane.exe --selftest-cfg passes"
else
  cat "$work/selftest" >&2
  failed=1
fi
if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null; then
  wineserver -k 2>/dev/null || true  # the suites' server was started without a display
  if timeout 180 xvfb-run -a -s "-screen 0 1024x768x24" "$root/scripts/lib/windows-launcher-shots.sh" \
      "$wine_bin" "$dir/bin/Talonvane.exe" "$work/demo" "$dir/screens"; then
    echo "test-windows: the launcher's main page and About task dialog are in $dir/screens"
  else
    failed=1
  fi
  wineserver -k 2>/dev/null || true  # its window session ends with the X server
fi
exit "$failed"
