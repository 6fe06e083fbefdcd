#!/usr/bin/env bash
# Cross-builds the Windows programs (static .exe files) and their unit tests
# with MinGW-w64 into build-windows/, and runs the unit tests under Wine.
# The cross build makes GoogleTest from Debian's sources in /usr/src/googletest.
# Needs g++-mingw-w64-x86-64, wine64 and googletest.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-windows
toolchain=$root/cmake/toolchain-mingw-w64.cmake
# shellcheck source=tools/common.sh
. tools/common.sh

wine=$(command -v wine64 || true)
[ -n "$wine" ] || wine=/usr/lib/wine/wine64
export WINEPREFIX=$out/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY

cmake -S . -B "$out/vornedal" "${gen[@]}" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CROSSCOMPILING_EMULATOR="$wine" >/dev/null
cmake --build "$out/vornedal" -j "$jobs"

# The first start of Wine makes its prefix (some seconds); later ones reuse it.
if [ ! -e "$WINEPREFIX/system.reg" ]; then
  "$wine" wineboot --init </dev/null >/dev/null 2>&1 || true
fi
ctest --test-dir "$out/vornedal" --output-on-failure --timeout 300 -j "$jobs" </dev/null
