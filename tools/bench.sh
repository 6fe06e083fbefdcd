#!/usr/bin/env bash
# tools/bench.sh [RUNS]: vornedal over a large board against two baselines
# reading the same files, cat and the read floor (tools/bench/read_floor: each
# file opened once and read through a 128 KiB buffer, nothing else), median
# of RUNS (default 31) with a warm cache; and vornedal's peak memory on a tiny
# board and on the large one, as the kernel counts it and as the program
# allocates it (valgrind's massif). Prints figures; not a test.
# Targets: at most 1.3 times the floor; under 256 KB of memory growth;
# against the whole job's floor (tools/bench/job_floor), 1.2 times its wall
# and CPU time and 1.3 times its system calls. Then vornedal-history --csv
# against the CSV's floor (tools/bench/csv_floor: the same bytes made in
# plain C on one thread): at most 1.5 times its CPU time.
# Every time is given as wall time and as CPU time (user + system). Last,
# vornedal-check's peak memory on a board of 200,000 areas (under 32 MB).
# The boards live in memory (/dev/shm where there is one), so the figures are
# of the reading and not of the disk: the fsync that makes the new bulletin
# safe costs whatever the device takes, which on a disk is more than the
# whole scan.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-31}
areas=1000 files=500 days=500000
build=$PWD/build-bench
# shellcheck source=tools/common.sh
. tools/common.sh
tools/install-deps.sh bench
cmake -S . -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE=Release -DVORNEDAL_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target vornedal vornedal-history vornedal-check bench_board \
  read_floor write_floor csv_floor job_floor run_timed >/dev/null
vornedal=$build/generator/vornedal
history=$build/history/vornedal-history
floor=$build/tools/bench/read_floor
timed=$build/tools/bench/run_timed

shm=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && shm=/dev/shm
work=$(mktemp -d "$shm/vornedal-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
"$build/tools/bench/bench_board" "$work/tiny" 1 1 1
"$build/tools/bench/bench_board" "$work/large" "$areas" "$files" "$days"
# vornedal-history's widest history: every day of the two-digit years.
"$build/tools/bench/bench_board" "$work/days" 1 1 36500 consecutive

# What vornedal reads, in its order.
inputs() {
  echo VORNEDAL.CFG C:/TG/CONFIG.TG C:/TG/DATA/HISTORY.DAT VORNEDAL.AVD C:/TG/DATA/FAREAS.DAT
  ls C:/TG/FILES/*.FB
}

# Seconds of one run of "$@" in board $1, its output thrown away: wall time
# and CPU time (user + system), to the microsecond (tools/bench/run_timed).
elapsed() {
  local board=$1; shift
  (cd "$board" && "$timed" "$@") || true
}

median() { sort -n | sed -n "$(( (runs + 1) / 2 ))p"; }
# The median wall time and CPU time of runs given as elapsed prints them.
wall() { printf '%s\n' "$@" | cut -d' ' -f1 | median; }
cpu() { printf '%s\n' "$@" | cut -d' ' -f2 | median; }

# Peak memory is measured without address randomisation, whose placement
# of the mappings moves the figure by some 100 KB from one run to the next.
fixed=()
setarch "$(uname -m)" -R true 2>/dev/null && fixed=(setarch "$(uname -m)" -R)
peak_kb() {
  (cd "$1" && "${fixed[@]}" /usr/bin/time -f %M "$vornedal" 2>&1 >/dev/null </dev/null | tail -1)
}

# Peak memory as allocated, exactly, in KB: the heap with its bookkeeping
# and every thread's stack, at the largest of massif's snapshots. The
# kernel's count of a program of two threads moves in steps of 128 KB
# (each processor keeps its share in batches); this does not.
massif_kb() {
  local out
  out=$(mktemp)
  (cd "$1" && valgrind --tool=massif --stacks=yes --massif-out-file="$out" "${@:2}"      >/dev/null 2>&1 </dev/null)
  awk -F= '/^mem_heap_B/ { h = $2 } /^mem_heap_extra_B/ { e = $2 }
    /^mem_stacks_B/ { if (h + e + $2 > m) m = h + e + $2 } END { printf "%d", (m + 1023) / 1024 }' "$out"
  rm -f "$out"
}

cd "$work/large"
mapfile -t large_inputs < <(inputs | tr ' ' '\n')
bytes=$(stat -c %s "${large_inputs[@]}" | awk '{ s += $1 } END { print s }')
cd - >/dev/null

# A run that fails is no figure.
(cd "$work/large" && "$vornedal" >/dev/null 2>&1 </dev/null) || {
  echo "bench.sh: vornedal failed on the large board" >&2
  exit 1
}
[ -s "$work/large/C:/TG/BULL/VORNEDAL.MSG" ] || { echo "bench.sh: no bulletin written" >&2; exit 1; }

cat_runs=() gen_runs=() floor_runs=()
elapsed "$work/large" cat "${large_inputs[@]}" >/dev/null  # warm the cache
for ((i = 0; i < runs; i++)); do
  gen_runs+=("$(elapsed "$work/large" "$vornedal")")
  cat_runs+=("$(elapsed "$work/large" cat "${large_inputs[@]}")")
  floor_runs+=("$(elapsed "$work/large" "$floor" "${large_inputs[@]}")")
done
gen_median=$(wall "${gen_runs[@]}") gen_cpu=$(cpu "${gen_runs[@]}")
cat_median=$(wall "${cat_runs[@]}") cat_cpu=$(cpu "${cat_runs[@]}")
floor_median=$(wall "${floor_runs[@]}") floor_cpu=$(cpu "${floor_runs[@]}")

tiny_kb=$(for _ in 1 2 3; do peak_kb "$work/tiny"; done | sort -n | sed -n 2p)
large_kb=$(for _ in 1 2 3; do peak_kb "$work/large"; done | sort -n | sed -n 2p)

# The whole job against its floor (tools/bench/job_floor: every input read
# once, then a 2 KB file replaced with fsync, rename and a folder fsync):
# wall and CPU time (user + system) on the boards in memory and on a copy
# on the disk of the build, warm, and the system calls of each (strace -fc).
job_floor=$build/tools/bench/job_floor
disk_board=$build/bench-board
rm -rf "$disk_board" && cp -a "$work/large" "$disk_board"
# Written out before it is timed: a board that has been on the disk a while,
# its pages cached and clean, with no writeback of the copy under the runs.
sync
trap 'rm -rf "$work" "$disk_board"' EXIT
job() {
  local board=$1 what=$2 g=() f=()
  (cd "$board" && "$job_floor" C:/TG/BULL/FLOOR.MSG "${large_inputs[@]}" >/dev/null)
  for ((i = 0; i < runs; i++)); do
    g+=("$(elapsed "$board" "$vornedal")")
    f+=("$(elapsed "$board" "$job_floor" C:/TG/BULL/FLOOR.MSG "${large_inputs[@]}")")
  done
  local gw gc fw fc
  gw=$(wall "${g[@]}") gc=$(cpu "${g[@]}") fw=$(wall "${f[@]}") fc=$(cpu "${f[@]}")
  echo "job, $what: vornedal ${gw} s wall ${gc} s CPU, job floor ${fw} s wall ${fc} s CPU"
  # The ratio of each pair of runs made one after the other, then their
  # median: the machine's speed drifts less within a pair than over a call.
  local rw rc
  rw=$(paste -d' ' <(printf '%s\n' "${g[@]}") <(printf '%s\n' "${f[@]}") |
    awk '{ printf "%.6f\n", $1 / ($3 > 0 ? $3 : 0.000001) }' | median)
  rc=$(paste -d' ' <(printf '%s\n' "${g[@]}") <(printf '%s\n' "${f[@]}") |
    awk '{ printf "%.6f\n", $2 / ($4 > 0 ? $4 : 0.000001) }' | median)
  awk -v rw="$rw" -v rc="$rc" -v n="$runs" 'BEGIN {
    printf "ratio:     %.2f wall, %.2f CPU to the job floor, the median of %d pairs (target <= 1.20)\n",
      rw, rc, n }'
}
# The system calls of one run of "$@" in board $1, as strace -fc counts them.
syscalls() {
  (cd "$1" && strace -f -c -o /dev/stdout "${@:2}" 2>/dev/null </dev/null | awk '$NF == "total" { print $(NF - 2) }' | tail -1)
}

cpu=$(grep -m1 '^model name' /proc/cpuinfo | sed 's/.*: //')
echo "machine:   $(nproc) cores, $cpu"
echo "board:     $areas areas x $files files, $days history days; $bytes bytes ($(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1e6 }') MB) in ${#large_inputs[@]} files"
echo "boards in: $shm"
echo "time:      vornedal ${gen_median} s, read floor ${floor_median} s, cat ${cat_median} s (median of $runs, warm cache)"
echo "cpu time:  vornedal ${gen_cpu} s, read floor ${floor_cpu} s, cat ${cat_cpu} s"
awk -v g="$gen_median" -v f="$floor_median" -v c="$cat_median" -v gc="$gen_cpu" -v fc="$floor_cpu" \
  'BEGIN { printf "ratio:     %.2f to the floor (target <= 1.30), %.2f to cat; in CPU time %.2f to the floor\n",
           g / f, g / c, gc / fc }'
echo "peak RSS:  tiny board ${tiny_kb} KB, large board ${large_kb} KB, growth $((large_kb - tiny_kb)) KB (target < 256 KB)"
t=$(massif_kb "$work/tiny" "$vornedal") l=$(massif_kb "$work/large" "$vornedal")
echo "allocated: tiny board $t KB, large board $l KB, growth $((l - t)) KB (massif: heap and stacks)"
job "$work/large" "boards in $shm"
job "$disk_board" "board on disk"
gs=$(syscalls "$work/large" "$vornedal")
fs=$(syscalls "$work/large" "$job_floor" C:/TG/BULL/FLOOR.MSG "${large_inputs[@]}")
awk -v g="$gs" -v f="$fs" -v who="$(id -un)" 'BEGIN {
  printf "syscalls:  vornedal %d, job floor %d: %.2f (target <= 1.30; run as %s, strace -fc)\n", g, f, g / f, who }'

# vornedal-history --csv on the large board against its floors: the CSV's
# (the same bytes, checked) in CPU time, and HISTORY.DAT read and as many
# bytes written (tools/bench/write_floor) in wall time. Its memory on the
# tiny board, the large one and 36,500 dated days, with the CSV named
# (streamed into the replace) and on standard output (written as it goes).
history_dat=$work/large/C:/TG/DATA/HISTORY.DAT
(cd "$work/large" && "$history" --csv history.csv) || {
  echo "bench.sh: vornedal-history failed on the large board" >&2
  exit 1
}
"$build/tools/bench/csv_floor" "$history_dat" "$work/large/floor.csv"
cmp -s "$work/large/history.csv" "$work/large/floor.csv" || {
  echo "bench.sh: the CSV floor does not write vornedal-history's CSV" >&2
  exit 1
}
csv_bytes=$(stat -c %s "$work/large/history.csv")
hist_runs=() stream_runs=() cfloor_runs=() wfloor_runs=()
for ((i = 0; i < runs; i++)); do
  hist_runs+=("$(elapsed "$work/large" "$history" --csv history.csv)")
  # shellcheck disable=SC2016 # expanded by that sh
  stream_runs+=("$(elapsed "$work/large" sh -c 'exec "$0" --csv - >streamed.csv' "$history")")
  cfloor_runs+=("$(elapsed "$work/large" "$build/tools/bench/csv_floor" "$history_dat" floor.csv)")
  wfloor_runs+=("$(elapsed "$work/large" "$build/tools/bench/write_floor" "$history_dat" floor.csv "$csv_bytes")")
done
hist_median=$(wall "${hist_runs[@]}") hist_cpu=$(cpu "${hist_runs[@]}")
stream_median=$(wall "${stream_runs[@]}") stream_cpu=$(cpu "${stream_runs[@]}")
cfloor_median=$(wall "${cfloor_runs[@]}") cfloor_cpu=$(cpu "${cfloor_runs[@]}")
wfloor_median=$(wall "${wfloor_runs[@]}")
history_kb() {
  (cd "$1" && for _ in 1 2 3; do
    "${fixed[@]}" /usr/bin/time -f %M "$history" "${@:2}" 2>&1 >/dev/null </dev/null | tail -1
  done | sort -n | sed -n 2p)
}
echo "history:   vornedal-history --csv history.csv ${hist_median} s (cpu ${hist_cpu} s), --csv - >file ${stream_median} s (cpu ${stream_cpu} s); $csv_bytes bytes of CSV, median of $runs"
echo "floors:    csv floor ${cfloor_median} s (cpu ${cfloor_cpu} s), write floor ${wfloor_median} s"
awk -v g="$hist_cpu" -v s="$stream_cpu" -v f="$cfloor_cpu" -v gw="$hist_median" -v sw="$stream_median" \
  -v w="$wfloor_median" \
  'BEGIN { printf "ratio:     cpu %.2f and %.2f to the csv floor (target <= 1.50); wall %.2f and %.2f to the write floor\n",
           g / f, s / f, gw / w, sw / w }'
for out in history.csv -; do
  t=$(history_kb "$work/tiny" --csv "$out") l=$(history_kb "$work/large" --csv "$out")
  d=$(history_kb "$work/days" --csv "$out")
  echo "peak RSS:  --csv $out: tiny board $t KB, large $l KB (+$((l - t))), 36,500 days $d KB (+$((d - t))) (target < 256 KB)"
  t=$(massif_kb "$work/tiny" "$history" --csv "$out") l=$(massif_kb "$work/large" "$history" --csv "$out")
  d=$(massif_kb "$work/days" "$history" --csv "$out")
  echo "allocated: --csv $out: tiny board $t KB, large $l KB ($(printf %+d $((l - t)))), 36,500 days $d KB ($(printf %+d $((d - t))))"
done
# vornedal-check on a board of many areas, each with a list of one file:
# its report lists every area, so it is counted too.
"$build/tools/bench/bench_board" "$work/areas" 200000 1 1
check_kb=$(cd "$work/areas" && "${fixed[@]}" /usr/bin/time -f %M "$build/check/vornedal-check" \
  2>&1 >report.txt </dev/null | tail -1)
listed=$(grep -c ' scanned: ' "$work/areas/report.txt" || true)
echo "check:     vornedal-check on 200,000 areas: peak RSS ${check_kb} KB (target < 32768 KB), $listed areas listed"
echo "command:   tools/bench.sh $runs"
