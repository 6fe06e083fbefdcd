#!/usr/bin/env bash
# Builds the programs, makes a demo board in build/demo, runs vornedal there
# in this terminal and shows the bulletin it wrote as a caller sees it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh build
# shellcheck source=tools/common.sh
. tools/common.sh
cmake -S . -B build "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target vornedal vornedal-view make_demo_board >/dev/null
rm -rf build/demo
build/tools/make_demo_board build/demo
(cd build/demo && ../generator/vornedal)
build/viewer/vornedal-view "build/demo/C:/TELEGARD/BULLETIN/VORNEDAL.MSG"
