#!/usr/bin/env bash
# tools/package.sh [--arch ARCH]...: Release builds and Debian packages of
# them in build-package/, ARCH one of amd64, arm64, armhf or all (the default
# is this machine's). arm64 and armhf are cross-built with the toolchain
# files in cmake/, with vornedal-view --png through libansilove for the
# target from Debian's multiarch (libansilove-dev:arm64, libansilove-dev:armhf).
# The last lines of the output are the packages' paths.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: tools/package.sh [--arch amd64|arm64|armhf|all]..."; }
archs=()
while [ $# -gt 0 ]; do
  case $1 in
    --arch) [ $# -ge 2 ] || { usage >&2; exit 64; }; archs+=("$2"); shift ;;
    --arch=*) archs+=("${1#--arch=}") ;;
    -h | --help) usage; exit 0 ;;
    *) usage >&2; exit 64 ;;
  esac
  shift
done
[ ${#archs[@]} -gt 0 ] || archs=("$(dpkg --print-architecture)")
[ "${archs[*]}" != all ] || archs=(amd64 arm64 armhf)

# shellcheck source=tools/common.sh
. tools/common.sh
native=$(dpkg --print-architecture)
out=$PWD/build-package
mkdir -p "$out"
made=()

# A cross build's dependencies: dpkg-shlibdeps over its programs, with the
# target's C and C++ libraries from Debian's cross packages
# (libc6-arm64-cross and the like), whose names map back to the target's own
# packages, and libansilove's from multiarch (libansilove1:arm64).
cross_depends() {
  [ -n "$triple" ] || return 0
  local programs depends
  mapfile -t programs <"$dir/programs.txt"
  depends=$(cd "$dir" && mkdir -p debian && touch debian/control &&
            dpkg-shlibdeps -O -l"/usr/$triple/lib" "${programs[@]}" 2>/dev/null |
            sed -e 's/^shlibs:Depends=//' -e "s/:$arch//g" -e "s/-$arch-cross//g")
  rm -rf "$dir/debian"
  [ -n "$depends" ] && cmake -DVORNEDAL_DEB_DEPENDS="$depends" "$dir" >/dev/null
}
for arch in "${archs[@]}"; do
  case $arch in
    "$native") triple= ;;
    arm64) triple=aarch64-linux-gnu ;;
    armhf) triple=arm-linux-gnueabihf ;;
    *) echo "package.sh: no build for architecture '$arch'" >&2; exit 64 ;;
  esac
  toolchain=()
  if [ -n "$triple" ]; then
    if ! has_multiarch_png "$arch"; then
      echo "package.sh: the $arch package's vornedal-view --png needs libansilove-dev:$arch; as root:" \
           "dpkg --add-architecture $arch && apt-get update && apt-get install libansilove-dev:$arch" >&2
      exit 1
    fi
    toolchain=("-DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-$triple.cmake" -DVORNEDAL_PNG=ON)
  fi
  dir=$out/$arch
  log=$dir.log
  echo "package.sh: building $arch in $dir" >&2
  # Debian's hardening flags for that architecture (stack protector,
  # fortified calls, read-only relocations bound at start).
  flags() { DEB_HOST_ARCH=$arch DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1" 2>/dev/null; }
  rm -rf "$dir"
  if ! { CXXFLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" LDFLAGS="$(flags LDFLAGS)" \
         cmake -S . -B "$dir" "${gen[@]}" --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release \
           -DVORNEDAL_TESTS=OFF -DVORNEDAL_DEBIAN=ON -DCMAKE_INSTALL_PREFIX=/usr "${toolchain[@]}" &&
         cmake --build "$dir" -j "$jobs" &&
         cross_depends &&
         (cd "$dir" && cpack -G DEB); } >"$log" 2>&1; then
    cat "$log" >&2
    echo "package.sh: the $arch package failed (log: $log)" >&2
    exit 1
  fi
  deb=$(ls "$dir"/vornedal_*_"$arch".deb)
  mv "$deb" "$out/"
  made+=("$out/${deb##*/}")
done
printf '%s\n' "${made[@]}"
