#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package tunorama_<version>_<arch>.deb from a clean release
# build and checks it with lintian, desktop-file-validate and appstreamcli.
# The build works on a fresh copy of the files git knows (committed or not;
# ignored ones and build trees stay out) and the version is the one in
# CMakeLists.txt's project() line. Installs what is missing (needs root or sudo).
#   scripts/package.sh [output-dir]     (default build/package)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
TOOLS=(debhelper dpkg-dev lintian desktop-file-utils appstream)
missing=()
for p in "${TOOLS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if ((${#missing[@]} > 0)); then
  echo "Installing: ${missing[*]}"
  SUDO=()
  [[ $(id -u) -ne 0 ]] && SUDO=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${SUDO[@]}" apt-get update
  "${SUDO[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

version=$(sed -n 's/^project(Tunorama VERSION \([0-9][0-9.]*\)[ )].*/\1/p' CMakeLists.txt)
if [[ -z "$version" ]]; then
  echo "package.sh: no version found in the project() line of CMakeLists.txt" >&2
  exit 1
fi
arch=$(dpkg --print-architecture)
out=${1:-build/package}
src="$out/tunorama-$version"
deb="$out/tunorama_${version}_${arch}.deb"

rm -rf "$out"
mkdir -p "$src"
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' f; do
    # A deleted file is still listed until the deletion is committed.
    if [[ -e "$f" ]]; then printf '%s\0' "$f"; fi
  done |
  tar --null -T - -cf - | tar -xf - -C "$src"

# The changelog carries the version into the package; its date is the last
# commit's, so two builds of one commit make the same package.
maintainer=$(sed -n 's/^Maintainer: //p' debian/control)
date=$(git log -1 --format=%aD 2>/dev/null || date -R)
cat >"$src/debian/changelog" <<CHANGELOG
tunorama ($version) bookworm; urgency=medium

  * Release $version.

 -- $maintainer  $date
CHANGELOG

echo "Building $deb"
start=$SECONDS
if ! (cd "$src" && DEB_BUILD_OPTIONS="noddebs parallel=$(nproc)" dpkg-buildpackage -b -us -uc) \
    >"$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log" >&2
  echo "package.sh: the build failed; the whole log is $out/build.log" >&2
  exit 1
fi
echo "Built in $((SECONDS - start)) s; log in $out/build.log"
rm -rf "$src"

desktop-file-validate data/tunorama.desktop
appstreamcli validate --no-net data/org.example.tunorama.metainfo.xml
echo "lintian:"
lintian --fail-on error "$deb"
echo "$deb"
