#!/usr/bin/env bash
# tools/test.sh [--quick]: builds everything and runs every test, first
# installing what they need (tools/install-deps.sh): the normal build
# (build/, the default compiler) with its unit and end-to-end tests, the
# Windows build under Wine (tools/test-windows.sh), the web page in Chromium
# (tools/test-browser.sh), the naming check (clang-tidy) and shellcheck of
# the scripts, the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/, clang when there is one, so both
# compilers see every target), each fuzzer briefly (tools/fuzz.sh, clang),
# then the arm64 and armhf builds under qemu-user and the Debian packages.
# A warning fails the native builds. FUZZ_SECONDS sets the time of each
# fuzzer (default 20; 0 leaves them out); JOBS the build jobs (every core).
# --quick, a contributor's loop: the normal build, its tests and the
# sanitizer build only (no Windows, browser, naming check, fuzzing, cross
# builds or packages), the race test of a file and a link in 300 rounds.
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { echo "usage: tools/test.sh [--quick]"; }
quick=0
case $# in
  0) ;;
  1) case $1 in
       --quick) quick=1 ;;
       -h | --help) usage; exit 0 ;;
       *) usage >&2; exit 64 ;;
     esac ;;
  *) usage >&2; exit 64 ;;
esac
# shellcheck source=tools/common.sh
. tools/common.sh
if [ $quick = 1 ]; then tools/install-deps.sh quick; else tools/install-deps.sh test; fi
strict=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON)

# The loop while one works: the race of a file and a link runs a fixed
# number of rounds, not its 20 seconds.
if [ $quick = 1 ]; then export VORNEDAL_RACE_ROUNDS=300; fi

cmake -S . -B build "${gen[@]}" "${strict[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" </dev/null
if [ $quick = 0 ]; then
  tools/test-windows.sh
  tools/test-browser.sh
  # The house's names (.clang-tidy, CONTRIBUTING.md): every one that strays.
  stray=$(run-clang-tidy -quiet -j "$jobs" -p build 2>/dev/null |
            sed 's/\x1b\[[0-9;]*m//g' | grep -E '^[^ ].*: (warning|error): ' | sort -u || true)
  if [ -n "$stray" ]; then
    echo "test.sh: names that stray from the house's rules:" >&2
    echo "$stray" >&2
    exit 1
  fi
  shellcheck -x tools/*.sh .ci/run
fi

# Every process a test starts inherits these, so a report from a program run
# end to end fails the build even where its test saw nothing wrong. The link
# order check would refuse the LD_PRELOAD shims of the fault tests.
clang=$(command -v clang++ || command -v clang++-14 || true)
asan_cxx=()
if [ -n "$clang" ]; then
  asan_cxx=(-DCMAKE_CXX_COMPILER="$clang")
else
  echo "test.sh: clang++ not found; the sanitizer build uses the default compiler" >&2
fi
cmake -S . -B build-asan "${gen[@]}" "${strict[@]}" "${asan_cxx[@]}" -DCMAKE_BUILD_TYPE=Debug \
  -DVORNEDAL_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
# Programs run as an unprivileged user report here too: a folder that user
# can reach wherever the tree lies.
reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT
chmod 1777 "$reports"
# The leak checker needs ptrace, which some containers forbid.
leaks=1
probe=$(ASAN_OPTIONS=detect_leaks=1 build-asan/tools/fuzz/fuzz_seeds "$reports/probe" 2>&1 || true)
if grep -q "LeakSanitizer has encountered a fatal error" <<<"$probe"; then
  echo "test.sh: LeakSanitizer cannot run here; leak checks are off" >&2
  leaks=0
fi
rm -rf "$reports/probe"
ASAN_OPTIONS="abort_on_error=1:detect_leaks=$leaks:verify_asan_link_order=0:log_path=$reports/asan" \
UBSAN_OPTIONS="print_stacktrace=1:log_path=$reports/ubsan" \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" </dev/null
if [ -n "$(ls -A "$reports")" ]; then
  echo "sanitizer reports:" >&2
  cat "$reports"/* >&2
  exit 1
fi
[ $quick = 0 ] || exit 0

fuzz_seconds=${FUZZ_SECONDS:-20}
if [ "$fuzz_seconds" != 0 ]; then
  tools/fuzz.sh "$fuzz_seconds"
fi

tools/test-cross.sh
tools/test-package.sh
