#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian package (scripts/package.sh) and checks what it installs:
# the files where the desktop entry and the metainfo say, both files valid, the
# manual pages without warnings, the installed launcher starting the installed
# game, lintian without errors, no build path in the package, and a clean
# install and removal (into a private dpkg root, not this system).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
./scripts/package.sh >/dev/null
deb=$(ls build-pkg/talonvane_*.deb | head -n 1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check-install: $*" >&2; exit 1; }

# Staged install of the same build.
stage="$work/stage"
DESTDIR="$stage" cmake --install build-pkg >/dev/null
bindir="$stage/usr/games"
share="$stage/usr/share"
for f in "$bindir/Talonvane" "$bindir/rzport" "$bindir/talonvane-demo"; do
  [ -x "$f" ] || fail "$f is not installed"
done
[ "$("$bindir/rzport" --version)" = "rzport $(sed -n 's/^project(talonvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)" ] \
  || fail "rzport --version"
"$bindir/Talonvane" --version | grep -q '^Talonvane ' || fail "Talonvane --version"

# The desktop entry names the program and the icon that are installed.
desktop="$share/applications/org.talonvane.Talonvane.desktop"
metainfo="$share/metainfo/org.talonvane.Talonvane.metainfo.xml"
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo" >/dev/null
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
[ -x "$bindir/$exec_name" ] || fail "Exec=$exec_name is not installed"
[ -f "$share/icons/hicolor/scalable/apps/$icon_name.svg" ] || fail "no scalable icon $icon_name"
for size in 16 22 24 32 48 64 128 256; do
  [ -f "$share/icons/hicolor/${size}x${size}/apps/$icon_name.png" ] || fail "no ${size}px icon"
done
grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" \
  || fail "the metainfo does not launch the installed desktop entry"
for b in $(sed -n 's/.*<binary>\(.*\)<\/binary>.*/\1/p' "$metainfo"); do
  [ -x "$bindir/$b" ] || fail "metainfo binary $b is not installed"
done

# Manual pages render without a warning.
for page in "$share"/man/man6/*.6.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
done

# The installed launcher finds the installed game beside itself: Play (Enter)
# starts it on the demo folder written by the installed talonvane-demo.
"$bindir/talonvane-demo" "$bindir/Game"
mkdir -p "$work/home" "$work/snap"
cat > "$work/play.sh" <<PLAY
"$bindir/Talonvane" &
pid=\$!
wid=\$(timeout 30 xdotool search --sync --onlyvisible --name '^Talonvane\$' | head -n 1)
sleep 1
xdotool mousemove --window "\$wid" 20 20
xdotool key --clearmodifiers Return
for i in \$(seq 1 100); do [ -f "$work/snap/snap0000.png" ] && break; sleep 0.2; done
kill \$pid 2>/dev/null || true
PLAY
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  RZ_QUIT_AFTER=1 RZ_SNAPSHOT_DIR="$work/snap" \
  timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/play.sh" >/dev/null 2>&1 || true
[ -f "$work/snap/snap0000.png" ] || fail "the installed launcher did not start the installed game"

# The game's window carries the project's icon.
cat > "$work/icon.sh" <<ICON
RZ_QUIT_AFTER=4 "$bindir/rzport" --game-dir "$bindir/Game" --no-intro &
for i in \$(seq 1 50); do
  w=\$(xdotool search --name '^Talonvane\$' 2>/dev/null | head -n 1)
  [ -n "\$w" ] && xprop -id "\$w" _NET_WM_ICON 2>/dev/null | grep -q 'Icon (32 x 32)' && echo icon && break
  sleep 0.1
done
wait
ICON
icon=$(HOME="$work/home" SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a bash "$work/icon.sh" 2>/dev/null || true)
[ "$icon" = "icon" ] || fail "the game window has no icon"

# The package itself.
lintian_out=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges' || true)
[ -n "$lintian_out" ] && echo "$lintian_out"
echo "$lintian_out" | grep -q '^E:' && fail "lintian reports errors"
if dpkg-deb --contents "$deb" | grep -q "$root"; then fail "the package holds a build path"; fi
dpkg-deb --contents "$deb" | awk '{print $6}' | grep -qx './usr/games/rzport' || fail "rzport is not in the package"

dpkgroot="$work/dpkgroot"
mkdir -p "$dpkgroot/var/lib/dpkg/info" "$dpkgroot/var/lib/dpkg/updates"
touch "$dpkgroot/var/lib/dpkg/status"
dpkg --root="$dpkgroot" --force-depends --force-script-chrootless --log=/dev/null -i "$deb" >/dev/null 2>&1
"$dpkgroot/usr/games/rzport" --version >/dev/null || fail "the installed package's rzport does not start"
dpkg --root="$dpkgroot" --force-script-chrootless --log=/dev/null --purge talonvane >/dev/null
left=$(find "$dpkgroot" -mindepth 1 -not -path "$dpkgroot/var/lib/dpkg*" -not -type d)
[ -z "$left" ] || fail "removal left: $left"
echo "check-install: $(basename "$deb") installs, validates and removes cleanly"
