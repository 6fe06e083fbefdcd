#!/usr/bin/env bash
# Builds everything and runs every test: the normal build (build/, the
# default compiler) and the web page in Chromium (tools/test-browser.sh), then
# the same tests under AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/, clang when there is one, so both compilers see every target),
# then each fuzzer briefly (tools/fuzz.sh, clang), then the arm64 and armhf
# builds under qemu-user and the Debian packages. A warning fails the native
# builds. FUZZ_SECONDS sets the time of each fuzzer (default 20; 0 leaves
# them out).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}  # several builds on one machine: JOBS=8
gen=(); command -v ninja >/dev/null && gen=(-G Ninja)
strict=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON)

cmake -S . -B build "${gen[@]}" "${strict[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" </dev/null
tools/test-windows.sh
tools/test-browser.sh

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
reports=$PWD/build-asan/reports
rm -rf "$reports"
mkdir -p "$reports"
chmod 1777 "$reports"  # programs run as an unprivileged user report here too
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

fuzz_seconds=${FUZZ_SECONDS:-20}
if [ "$fuzz_seconds" != 0 ]; then
  tools/fuzz.sh "$fuzz_seconds"
fi

tools/test-cross.sh
tools/test-package.sh
