#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 20),
# starting from its seeds and its kept corpus in tools/fuzz/regressions/.
# Each target is built twice, once with AddressSanitizer and once with
# UndefinedBehaviorSanitizer (in one process the two slow each other down
# more than they check), and both run at once on one shared corpus, so what
# one finds the other takes up. Fails on a crash, a sanitizer report, a hang
# or running out of memory; the input that did it is left in
# build-fuzz/artifacts/ (keep it in tools/fuzz/regressions/<target>/ once the
# fault is fixed). To fold what a run found into the kept corpus, minimised:
#   build-fuzz/address/tools/fuzz/fuzz_T -merge=1 tools/fuzz/regressions/T build-fuzz/corpus/T
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
build=$PWD/build-fuzz  # absolute: some targets change directory
cxx=$(command -v clang++ || command -v clang++-14 || true)
if [ -z "$cxx" ]; then
  echo "fuzz.sh: clang++ not found" >&2
  exit 1
fi
# shellcheck source=tools/common.sh
. tools/common.sh
sanitizers=(address undefined)
for san in "${sanitizers[@]}"; do
  cmake -S . -B "$build/$san" "${gen[@]}" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNEDAL_FUZZ=ON -DVORNEDAL_FUZZ_SANITIZERS="$san" \
    -DVORNEDAL_TESTS=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
  cmake --build "$build/$san" -j "$jobs" --target fuzzers
done

rm -rf "$build/seeds" "$build/artifacts" "$build/logs"
mkdir -p "$build/seeds" "$build/artifacts" "$build/logs" "$build/corpus"
"$build/address/tools/fuzz/fuzz_seeds" "$build/seeds"

# The longest input worth trying: VORNEDAL.CFG and some 900 keys (dozens of
# edits of every field) for the editor, a few thousand keys for the key
# decoder, and PATH_MAX for a host path, beyond which every name fails the
# same way; the files get room for many records. Longer inputs only slowed
# those three down as a run went on.
max_len() {
  case $1 in
    editor) echo 1024 ;;
    key_decoder | dos_path) echo 4096 ;;
    *) echo 65536 ;;
  esac
}
export -f max_len

run_one() {
  local exe=$1 seconds=$2 build=$3
  local name=${exe##*/fuzz_} san
  san=${exe#"$build/"}; san=${san%%/*}
  mkdir -p "$build/corpus/$name" "$build/seeds/$name"
  local log="$build/logs/$name-$san.log"
  if "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$(max_len "$name")" -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$name-$san-" "$build/corpus/$name" "$build/seeds/$name" \
      "$PWD/tools/fuzz/regressions/$name" \
      >"$log" 2>&1; then
    local runs speed
    runs=$(awk '/stat::number_of_executed_units/ { print $2 }' "$log")
    speed=$(awk '/stat::average_exec_per_sec/ { print $2 }' "$log")
    echo "fuzz $name ($san): clean, $runs runs, $speed exec/s"
  else
    echo "fuzz $name ($san): FAILED, see $log" >&2
    tail -40 "$log" >&2
    return 1
  fi
}
export -f run_one
# Each fuzzer is one process; run as many at once as there are jobs, the
# two of a target side by side. Only the fuzzers: a build folder that once
# had the tests holds other fuzz_* files.
for san in "${sanitizers[@]}"; do
  find "$build/$san/tools/fuzz" -maxdepth 1 -type f -executable -name 'fuzz_*' ! -name fuzz_seeds
done | awk -F/ '{ print $NF, $0 }' | sort | cut -d' ' -f2 |
  xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$build"
