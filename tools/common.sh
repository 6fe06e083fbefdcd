# shellcheck shell=bash disable=SC2034 # the variables are for the scripts that source this
# Sourced by the scripts in tools/, from the top of the tree: what they all
# share.

# Build jobs: every core unless JOBS says otherwise (JOBS=4 shares a machine).
jobs=${JOBS:-$(nproc)}
# Ninja where it is installed, else CMake's default generator.
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)

# qemu_run TRIPLE: sets run to the command line that runs a program built
# for TRIPLE under qemu-user, as the build's CTest runs its tests (the
# emulator of cmake/toolchain-TRIPLE.cmake): the cross compiler's own
# libraries first, always, so the loader and the C library never come from
# two sets once Debian's multiarch libraries for the target are installed
# too. An empty TRIPLE is the host: run is empty.
qemu_run() {
  run=()
  [ -n "$1" ] || return 0
  local line
  line=$(awk '/^set\(CMAKE_CROSSCOMPILING_EMULATOR / { on = 1 } on { print } on && /\)$/ { exit }' \
           "cmake/toolchain-$1.cmake" | tr '\n' ' ' |
         sed -e 's/^set(CMAKE_CROSSCOMPILING_EMULATOR //' -e 's/) *$//')
  read -r -a run <<<"$line"
}

# has_multiarch_png ARCH: whether libansilove for ARCH is installed through
# Debian's multiarch, so a cross build can have vornedal-view --png.
has_multiarch_png() {
  [ "$(dpkg-query -W -f='${db:Status-Status}' "libansilove-dev:$1" 2>/dev/null)" = installed ]
}

