#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Seed corpora for the fuzz targets that run the game, from the demo game folder:
#   fuzz/seed_corpora.sh MAKE_DEMO_GAME OUTDIR
# OUTDIR/<target>/ gets one seed per file the target can damage: the
# target's selector byte (where it has one) and then the demo's own file.
set -euo pipefail
make_demo="$1"
out="$2"
game="$(mktemp -d)"
trap 'rm -rf "$game"' EXIT
"$make_demo" "$game" >/dev/null
seed() {  # seed TARGET NAME SELECTOR FILE   (SELECTOR "" for none)
  mkdir -p "$out/$1"
  { if [ -n "$3" ]; then printf "\\x$(printf %02x "$3")"; fi; cat "$4"; } >"$out/$1/$2"
}
i=0
for f in START.TAB GAME.DAT PL.TXT WEAPONS.LST MSGS.TXT W.BN DAMAGE.TXT FLIGHT.TAB SC.DAT STORY1 COM.TXT; do
  seed text_files_fuzz "$f" "$i" "$game/DATA/$f"; i=$((i + 1))
done
for m in 0 1 2 3; do
  printf "\\x$(printf %02x $m)\\x01" >"$game/sel" && mkdir -p "$out/mission_file_fuzz"
  cat "$game/sel" "$game/DATA/M$m" >"$out/mission_file_fuzz/M$m"
done
seed plane_data_fuzz P1.D 0 "$game/DATA/P1.D"
seed plane_data_fuzz P2.D 1 "$game/DATA/P2.D"
seed fonts_fuzz SMALL.FNT 0 "$game/FNT/SMALL.FNT"
seed fonts_fuzz BIG.FNT 1 "$game/FNT/BIG.FNT"
# The effect bank as the tests' support writes it, whole and cut short.
mkdir -p "$out/effect_bank_fuzz"
python3 - "$out/effect_bank_fuzz" <<'PY'
import sys
bank = bytes((i * 37 + i // 251) & 0xFF for i in range(297594))
open(sys.argv[1] + "/JETSOUND.AAF", "wb").write(bank)
open(sys.argv[1] + "/short", "wb").write(bank[:1000])
PY
# A music track: the WAV header of 44,100 Hz 16-bit stereo and a second of a tone.
mkdir -p "$out/music_wav_fuzz"
python3 - "$out/music_wav_fuzz/TRACK02.WAV" <<'PY'
import math, struct, sys
frames = [int(8000 * math.sin(i / 20)) for i in range(44100)]
data = b"".join(struct.pack("<hh", v, v) for v in frames)
hdr = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " + struct.pack("<IHHIIHH", 16, 1, 2, 44100, 176400, 4, 16)
open(sys.argv[1], "wb").write(hdr + b"data" + struct.pack("<I", len(data)) + data)
PY
# A save of the second campaign mission with 5 lives, and one with every byte set.
mkdir -p "$out/save_game_fuzz"
python3 -c "import sys; sys.stdout.buffer.write(bytes([5, 1]) + bytes(309))" >"$out/save_game_fuzz/mission1"
python3 -c "import sys; sys.stdout.buffer.write(bytes([7, 2, 9]) + bytes(range(8)) + bytes(300))" >"$out/save_game_fuzz/mission2"
i=0
for f in SPR.RAW FONT1.BIN FONT2.BIN SMALL.FNT TILES.TIL CHAR1.BIN STARS.DT ZOOM0.PIC ZOOM3.PIC ZOOM7.PIC INTRO.SAM; do
  [ -f "$game/INTRO/$f" ] && seed intro_fuzz "$f" "$i" "$game/INTRO/$f"
  i=$((i + 1))
done
printf '\x0b\x10\x00\x07' >"$out/intro_fuzz/patch"
