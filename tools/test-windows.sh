#!/usr/bin/env bash
# The Windows build: cross-builds it and runs its unit tests under Wine
# (tools/build-windows.sh), then the end-to-end tests of tests/windows_test.cc
# from the Linux build in build/, which run the .exe files under Wine beside
# the Linux programs. Skips, saying so, where MinGW-w64 or Wine is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
wine=$(command -v wine64 || true)
[ -n "$wine" ] || wine=/usr/lib/wine/wine64
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || [ ! -x "$wine" ] ||
   [ ! -e /usr/src/googletest/CMakeLists.txt ]; then
  echo "test-windows.sh: no MinGW-w64, Wine or GoogleTest sources; the Windows build is not tested" >&2
  exit 0
fi
tools/build-windows.sh

gen=(); command -v ninja >/dev/null && gen=(-G Ninja)
[ -e build/CMakeCache.txt ] || cmake -S . -B build "${gen[@]}" >/dev/null
cmake --build build -j "${JOBS:-8}" --target e2e_tests vornedal vornedal-view make_demo_board >/dev/null
export WINEPREFIX=$PWD/build-windows/wine-prefix WINEDEBUG=-all
export VORNEDAL_WINDOWS_BUILD=$PWD/build-windows/vornedal VORNEDAL_WINE=$wine
unset DISPLAY
build/tests/e2e_tests --gtest_filter='Windows.*' --gtest_brief=1 </dev/null
