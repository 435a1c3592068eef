#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Every source file says its licence in its first lines (after a #! line).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! git rev-parse --git-dir >/dev/null 2>&1; then
  echo "not a git checkout: nothing to check"
  exit 0
fi
missing=0
while IFS= read -r f; do
  case "$f" in
    data/debian/*) continue ;;
    *.cpp|*.h|*.def|*.in|*.cmake|*.sh|*CMakeLists.txt|.ci/run) ;;
    *) continue ;;
  esac
  [ -f "$f" ] || continue
  if ! head -n 3 "$f" | grep -q 'SPDX-License-Identifier: GPL-2.0-or-later'; then
    echo "no licence line: $f"
    missing=1
  fi
done < <(git ls-files)
exit "$missing"
