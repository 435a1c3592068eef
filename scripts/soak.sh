#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Chaos games under AddressSanitizer, UBSan and the leak checker:
#   scripts/soak.sh [N] [SECONDS]
# N games (default 8) of SECONDS virtual seconds each (default 320) on the demo
# game folder, spread over every game mode of the menu (campaign, the two
# training sequences, the aero contest), each with its own seed and a random
# key script. RZ_SOAK_JOBS games run at once (default: half the processors).
# Any non-zero exit, sanitizer line, leak or hang is reported with its seed,
# mode and key script (kept in $RZ_SOAK_OUT, default build-asan/soak); the
# script then exits with 1. A long soak: scripts/soak.sh 1000 320, or 8
# games of an hour: scripts/soak.sh 8 3600.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
games="${1:-8}"
seconds="${2:-320}"
jobs="${RZ_SOAK_JOBS:-$(( $(nproc) > 1 ? $(nproc) / 2 : 1 ))}"
build="${RZ_SOAK_BUILD:-build-asan}"
out="${RZ_SOAK_OUT:-$root/$build/soak}"

if [ ! -x "$build/bin/rzport" ] || [ ! -x "$build/bin/make_demo_game" ]; then
  RZ_BUILD_DIR="$build" ./scripts/build.sh -DRZ_BUILD_TESTS=OFF -DRZ_BUILD_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=Debug -DRZ_SANITIZE=address,undefined
fi
rm -rf "$out"
mkdir -p "$out"
"$build/bin/make_demo_game" "$out/game" >/dev/null

export SOAK_RZPORT="$root/$build/bin/rzport" SOAK_GAME="$out/game" SOAK_OUT="$out" SOAK_SECONDS="$seconds"
export SOAK_SEED0="${RZ_SOAK_SEED:-$(date +%s)}"

# One game: number $1. Its mode comes from the number, its seed from the
# first seed, its script from the seed.
play() {
  local n="$1" seed=$((SOAK_SEED0 + $1)) mode start
  case $((n % 4)) in
    0) mode=campaign start="1.2:1C" ;;
    1) mode=training start="1.2:E050,1.6:E050,2.0:E050,3.0:1C" ;;
    2) mode=second-training start="1.2:E04D,1.8:1C" ;;
    3) mode=aero start="1.2:E050,1.8:1C,3.5:E050,4.0:1C,4.5:E050,5.0:1C" ;;
  esac
  # Enter through the story, the briefing and the hangar, full throttle; then
  # taps of game keys from 16 s on, 0.05 to 1.5 s apart, now and then two at once.
  local keys
  keys="$start,6.0:1C,9.0:1C,13.0:1C,15.0:0B,$(awk -v seed="$seed" -v end="$SOAK_SECONDS" 'BEGIN {
    srand(seed); split("1C 39 E048 E050 E04B E04D 3B 3C 01 1D 38 2C 2D 48 50 4B 4D 0B 02 06 16 0F 30 19 12 0E 37", k, " ");
    t = 16; s = "";
    while (t < end) {
      key = k[1 + int(rand() * 27)];
      if (rand() < 0.1) key = key "+" k[1 + int(rand() * 27)];
      s = s (s == "" ? "" : ",") sprintf("%.2f:%s", t, key);
      t += 0.05 + rand() * 1.45;
    }
    print s }')"
  local log="$SOAK_OUT/game$n.log" status=0
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy RZ_VCLOCK=1 RZ_FAST=1 RZ_SEED="$seed" RZ_KEYS="$keys" \
    RZ_QUIT_AFTER="$SOAK_SECONDS" ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    timeout $((SOAK_SECONDS + 300)) "$SOAK_RZPORT" --game-dir "$SOAK_GAME" --no-intro >"$log" 2>&1 || status=$?
  local why=""
  if [ "$status" = 124 ]; then why="hang (no end after $((SOAK_SECONDS + 300)) s)";
  elif [ "$status" != 0 ]; then why="exit status $status"; fi
  local line
  line="$(grep -a -m1 -E 'runtime error|ERROR: (Address|Leak)Sanitizer|SUMMARY: ' "$log" || true)"
  [ -n "$line" ] && why="${why:+$why; }$line"
  if [ -n "$why" ]; then
    printf '%s\n' "$keys" >"$SOAK_OUT/game$n.keys"
    echo "FAIL game $n ($mode) seed $seed: $why"
    echo "     keys: $SOAK_OUT/game$n.keys  log: $log"
    return 1
  fi
  rm -f "$log"
  echo "ok   game $n ($mode) seed $seed"
}
export -f play

echo "soak: $games games of $seconds virtual seconds, $jobs at a time, first seed $SOAK_SEED0"
failed=0
seq 0 $((games - 1)) | xargs -P "$jobs" -I{} bash -c 'play {}' || failed=1
if [ "$failed" = 1 ]; then
  echo "soak: FAILED (logs and key scripts in $out)"
  exit 1
fi
echo "soak: all $games games ended cleanly"
