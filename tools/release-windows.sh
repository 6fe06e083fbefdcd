#!/usr/bin/env bash
# Makes dist/vornedal-1.00-win64.zip: the Windows programs (cross-built and
# tested under Wine by tools/build-windows.sh), the README and the manual
# pages as text, with Windows line ends.
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(vornedal VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=vornedal-$version-win64
tools/build-windows.sh >&2

stage=build-windows/release/$name
rm -rf build-windows/release
mkdir -p "$stage" dist
for exe in vornedal vornedal-config vornedal-view vornedal-check vornedal-history; do
  found=$(find build-windows/vornedal -name "$exe.exe" -type f | head -n 1)
  [ -n "$found" ] || continue
  x86_64-w64-mingw32-strip -o "$stage/$exe.exe" "$found"
done
crlf() { sed 's/$/\r/'; }
crlf <README.md >"$stage/README.txt"
for page in man/*.[0-9]; do
  base=$(basename "$page")
  groff -t -man -Tutf8 -P-cbou "$page" 2>/dev/null | crlf >"$stage/${base%.[0-9]}.txt"
done
rm -f "dist/$name.zip"
(cd build-windows/release && cmake -E tar cf "../../dist/$name.zip" --format=zip "$name")
echo "dist/$name.zip"
