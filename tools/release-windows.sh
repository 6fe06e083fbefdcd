#!/usr/bin/env bash
# Makes dist/vornedal-1.00-win64.zip: the Windows programs (cross-built and
# tested under Wine by tools/build-windows.sh), README-Windows.txt, the
# README, the sysop's guide and the manual pages as text, with Windows line
# ends, all in one folder VORNEDAL, so that the zip unpacked into C:\ makes
# the C:\VORNEDAL\ that the documents name.
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(vornedal VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=vornedal-$version-win64
tools/build-windows.sh >&2

stage=build-windows/release/VORNEDAL
rm -rf build-windows/release
mkdir -p "$stage" dist
# Every program of the build's list (programs.txt, from the top CMakeLists.txt).
while read -r exe; do
  x86_64-w64-mingw32-strip -o "$stage/${exe##*/}" "$exe"
done <build-windows/vornedal/programs.txt
crlf() { sed 's/$/\r/'; }
crlf <doc/README-Windows.txt >"$stage/README-Windows.txt"
crlf <README.md >"$stage/README.txt"
crlf <doc/sysop-guide.md >"$stage/sysop-guide.txt"
# The pages are written for Linux: their copies here say so, and name the
# documents as this folder holds them.
for page in man/*.[0-9]; do
  base=$(basename "$page")
  {
    printf 'The manual page of a Linux install; on Windows, README-Windows.txt\n'
    printf 'beside this file tells what differs.\n\n'
    sed 's|/usr/share/doc/vornedal/sysop\\-guide\.md|sysop\\-guide.txt (beside this file)|g' "$page" |
      groff -t -man -Tutf8 -P-cbou 2>/dev/null
  } | crlf >"$stage/${base%.[0-9]}.txt"
  if grep -q '/usr/share/doc' "$stage/${base%.[0-9]}.txt"; then
    echo "release-windows.sh: $base names a Linux install's documents" >&2
    exit 1
  fi
done
rm -f "dist/$name.zip"
(cd build-windows/release && cmake -E tar cf "../../dist/$name.zip" --format=zip VORNEDAL)
echo "dist/$name.zip"
