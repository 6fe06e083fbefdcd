#!/usr/bin/env bash
# Cross-builds for the Raspberry Pi's two Linuxes (arm64 and armhf), runs the
# unit tests under qemu-user, then the demo board end to end with its names
# in lower case (so every lookup goes through a folder listing): the
# bulletin, its ANSI export and its picture (vornedal-view --png, where
# libansilove for the target is installed through Debian's multiarch) must
# match the native build's byte for byte. Every program runs under qemu
# with the cross compiler's libraries first and a time limit (tools/common.sh).
# A target whose compiler or emulator is missing is skipped with one line.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/common.sh
. tools/common.sh

cmake -S . -B build "${gen[@]}" >/dev/null
cmake --build build -j "$jobs" --target vornedal vornedal-view make_demo_board >/dev/null

root=$PWD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bulletin=C:/telegard/bulletin/VORNEDAL.MSG  # a new file takes the name as written

# The demo board, its names under C: turned to lower case.
lower_board() {
  local dir=$1
  find "$dir/C:" -depth -mindepth 1 | while read -r path; do
    local base=${path##*/} parent=${path%/*}
    local low=${base,,}
    [ "$base" = "$low" ] || mv "$path" "$parent/$low"
  done
}

# The native run is the reference: bulletin, ANSI export, what it printed.
native=$work/native
build/tools/make_demo_board "$native" >/dev/null
lower_board "$native"
(cd "$native" && "$root/build/generator/vornedal" </dev/null >out 2>screen)
build/viewer/vornedal-view --ansi "$native/$bulletin" >"$native/bulletin.ans"
native_png=0
if build/viewer/vornedal-view --png "$native/bulletin.png" "$native/$bulletin" 2>/dev/null; then
  native_png=1
fi

status=0
gtest=/usr/src/googletest/googletest/CMakeLists.txt
[ -e "$gtest" ] || { echo "test-cross.sh: no GoogleTest sources in /usr/src/googletest; the ARM builds are not tested"; exit 0; }
for target in aarch64-linux-gnu arm-linux-gnueabihf; do
  case $target in
    aarch64-*) qemu=qemu-aarch64 arch=arm64 ;;
    arm-*) qemu=qemu-arm arch=armhf ;;
  esac
  dir=build-$arch
  if ! command -v "$target-g++" >/dev/null || ! command -v "$qemu" >/dev/null; then
    echo "test-cross.sh: $target-g++ or $qemu missing; $target not tested"
    continue
  fi
  qemu_run "$target"
  png=OFF
  if has_multiarch_png "$arch"; then
    png=ON
  else
    echo "test-cross.sh: no libansilove-dev:$arch; $target is built without --png"
  fi
  cmake -S . -B "$dir" "${gen[@]}" --no-warn-unused-cli -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-$target.cmake" -DVORNEDAL_PNG=$png >/dev/null
  if ! cmake --build "$dir" -j "$jobs" >"$work/build.log" 2>&1; then
    cat "$work/build.log" >&2
    exit 1
  fi
  if ! ctest --test-dir "$dir" --output-on-failure --timeout 300 -j "$jobs" </dev/null >"$work/ctest.log" 2>&1; then
    cat "$work/ctest.log" >&2
    exit 1
  fi

  board=$work/$target
  "${run[@]}" "$dir/tools/make_demo_board" "$board" >/dev/null
  lower_board "$board"
  rc=0
  (cd "$board" && "${run[@]}" "$root/$dir/generator/vornedal" </dev/null >out 2>screen) || rc=$?
  "${run[@]}" "$dir/viewer/vornedal-view" --ansi "$board/$bulletin" >"$board/bulletin.ans" || rc=$?
  compared=("$bulletin" bulletin.ans out screen)
  if [ $png = ON ]; then
    # The same picture: the same bytes, so the same size and pixels.
    "${run[@]}" "$dir/viewer/vornedal-view" --png "$board/bulletin.png" "$board/$bulletin" || rc=$?
    [ $native_png = 1 ] || { echo "test-cross.sh: the native build made no picture" >&2; exit 1; }
    compared+=(bulletin.png)
  fi
  same=1
  for f in "${compared[@]}"; do
    cmp -s "$native/$f" "$board/$f" || { same=0; echo "test-cross.sh: $target: $f differs" >&2; }
  done
  if [ "$rc" != 0 ] || [ "$same" != 1 ]; then
    echo "test-cross.sh: $target: the demo board's run differs from the native one (status $rc)" >&2
    cat "$board/out" "$board/screen" >&2 || true
    status=1
  else
    echo "test-cross.sh: $target: unit tests and the demo board pass under $qemu (pictures: $png)"
  fi
done
exit $status
