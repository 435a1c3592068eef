#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Run under an X server (xvfb-run): starts the Windows launcher under Wine on
# GAME_FOLDER, photographs its main page, opens About from the menu bar
# (Alt+B) and photographs the task dialog. Writes OUTDIR/launcher.png and
# OUTDIR/about.png; fails when the window or the dialog does not come up.
# Usage: windows-launcher-shots.sh WINE TALONVANE_EXE GAME_FOLDER OUTDIR
# (WINEPREFIX set; the launcher's settings live in that prefix).
set -euo pipefail
wine=$1 exe=$2 game=$3 out=$4
settings="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Talonvane"
mkdir -p "$settings" "$out"
printf '[Game]\r\nGameFolder=Z:%s\r\n' "${game//\//\\}" >"$settings/settings.ini"
"$wine" "$exe" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
window() { for _ in $(seq 1 60); do
    w=$(xdotool search --name "$1" 2>/dev/null | head -n 1 || true)
    if [ -n "$w" ]; then echo "$w"; return 0; fi
    sleep 0.5
  done; return 1; }
main=$(window '^Talonvane$') || { echo "windows-launcher-shots: no launcher window" >&2; exit 1; }
sleep 2
import -window root -trim +repage "$out/launcher.png"
xdotool key --window "$main" alt+b
window '^About Talonvane$' >/dev/null || { echo "windows-launcher-shots: no About box" >&2; exit 1; }
sleep 2
import -window root -trim +repage "$out/about.png"
# Closing is not what is checked here: the session ends with the X server.
xdotool key Return || true
sleep 1
xdotool key --window "$main" alt+F4 || true
sleep 1
