# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced by the setup scripts: fetches and unpacks a Debian source package
# with the machine's own apt mirror, without touching the system's apt lists.
#   debian_source PACKAGE SUITE CACHE OUTDIR
# CACHE holds apt's lists and archives between runs; OUTDIR receives the
# unpacked source tree. Uses $SUDO when set.

debian_mirror() {
  local mirror=""
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    mirror=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
  fi
  if [ -z "$mirror" ] && [ -f /etc/apt/sources.list ]; then
    mirror=$(awk '$1=="deb" && $0 !~ /security/ {for(i=2;i<=NF;i++) if ($i ~ /^[a-z]+:\/\//) {print $i; exit}}' /etc/apt/sources.list)
  fi
  if [ -z "$mirror" ]; then
    echo "no Debian mirror found in the apt configuration" >&2
    return 1
  fi
  echo "$mirror"
}

debian_source() {
  local package="$1" suite="$2" cache="$3" out="$4" mirror
  mirror=$(debian_mirror) || return 1
  ${SUDO:-} mkdir -p "$cache/lists/partial" "$cache/archives/partial" "$cache/src"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main" \
    | ${SUDO:-} tee "$cache/sources.list" >/dev/null
  local aptopts=(-o "Dir::Etc::SourceList=$cache/sources.list" -o "Dir::Etc::SourceParts=-"
                 -o "Dir::State::Lists=$cache/lists" -o "Dir::Cache::Archives=$cache/archives"
                 -o "APT::Sandbox::User=root" -o "Acquire::Languages=none")
  ${SUDO:-} apt-get "${aptopts[@]}" update -qq
  ${SUDO:-} rm -rf "$cache/src"/*
  (cd "$cache/src" && ${SUDO:-} apt-get "${aptopts[@]}" source --download-only -qq "$package")
  local dsc
  dsc=$(ls "$cache/src"/*.dsc | head -n 1)
  ${SUDO:-} rm -rf "$out"
  ${SUDO:-} dpkg-source --no-check -x "$dsc" "$out" >/dev/null
}

# The version of a source package in SUITE, without downloading it (for cache keys).
debian_source_version() {
  local package="$1" suite="$2" cache="$3"
  ls "$cache/src"/"${package}"_*.dsc 2>/dev/null | head -n 1 | sed 's/.*_\(.*\)\.dsc/\1/'
}
