#!/usr/bin/env bash
# The Windows build: cross-builds it and runs its unit tests under Wine
# (tools/build-windows.sh), makes the release zip (tools/release-windows.sh),
# then runs the end-to-end tests of tests/windows_test.cc (windows_tests of
# the Linux build in build/) on the zip's programs, under Wine beside the
# Linux ones.
# Skips, saying so, where MinGW-w64, Wine or the GoogleTest sources are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
wine=$(command -v wine64 || true)
[ -n "$wine" ] || wine=/usr/lib/wine/wine64
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || [ ! -x "$wine" ] ||
   [ ! -e /usr/src/googletest/CMakeLists.txt ]; then
  echo "test-windows.sh: no MinGW-w64, Wine or GoogleTest sources; the Windows build is not tested" >&2
  exit 0
fi
zip=$(tools/release-windows.sh)
unpacked=build-windows/zip-check
rm -rf "$unpacked"
mkdir -p "$unpacked"
(cd "$unpacked" && cmake -E tar xf "../../$zip")
# Unpacked into C:\ the zip makes C:\VORNEDAL\, as the documents say.
[ "$(ls "$unpacked")" = VORNEDAL ] || { echo "test-windows.sh: $zip holds more than VORNEDAL\\" >&2; exit 1; }
programs=$unpacked/VORNEDAL
# Each program of the build's list with its manual page, and the documents.
mapfile -t exes < <(sed 's|.*/||' build-windows/vornedal/programs.txt)
for f in "${exes[@]}" "${exes[@]/%.exe/.txt}" README-Windows.txt README.txt sysop-guide.txt; do
  [ -e "$programs/$f" ] || { echo "test-windows.sh: $zip lacks $f" >&2; exit 1; }
done
# Windows line ends throughout the text files, every line.
for f in "$programs"/*.txt; do
  if LC_ALL=C grep -q $'[^\r]$\|^$' "$f"; then
    echo "test-windows.sh: $f has a line without CR LF" >&2; exit 1
  fi
done

# shellcheck source=tools/common.sh
. tools/common.sh
[ -e build/CMakeCache.txt ] || cmake -S . -B build "${gen[@]}" >/dev/null
cmake --build build -j "$jobs" --target windows_tests >/dev/null
export WINEPREFIX=$PWD/build-windows/wine-prefix WINEDEBUG=-all
export VORNEDAL_WINDOWS_PROGRAMS=$PWD/$programs VORNEDAL_WINE=$wine
# The tests' own Windows helpers (hold_file.exe), from the cross build.
export VORNEDAL_WINDOWS_TOOLS=$PWD/build-windows/vornedal/tools
unset DISPLAY
# A Wine that hangs must not hold CI up.
timeout 600 build/tests/windows_tests --gtest_brief=1 </dev/null
