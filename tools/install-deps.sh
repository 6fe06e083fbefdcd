#!/usr/bin/env bash
# tools/install-deps.sh [build | quick | test | fresh | bench]: installs the
# Debian packages that the programs' build (build), tools/test.sh --quick
# (quick), every test (test, the default), tools/test-fresh.sh (fresh) or
# tools/bench.sh (bench) needs, and
# only those that are missing: nothing is installed when all is there. For
# test it also installs the web pages' checkers from the npm registry into
# build/npm (never at build time). As root it
# runs apt-get, as another user sudo apt-get where sudo is; else it prints
# the one command to run as root and ends with 1. tools/demo.sh, tools/test.sh
# and .ci/run call it; this is the one list of what the project needs.
set -euo pipefail
set_name=${1:-test}
case $set_name in
  build | quick | test | fresh | bench) ;;
  *) echo "usage: tools/install-deps.sh [build | quick | test | fresh | bench]" >&2; exit 64 ;;
esac
say() { echo "install-deps.sh: $*" >&2; }
if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
  say "not a Debian system; install by hand what README.md's 'Building by hand' names"
  [ "$set_name" = build ] && command -v cmake >/dev/null && exit 0
  exit 1
fi
native=$(dpkg --print-architecture)

# The programs, their unit tests and the demo: a default configure needs
# GoogleTest, and vornedal-view --png needs libansilove.
required=(cmake g++ ninja-build libansilove-dev libgtest-dev)
# A Debian 12 machine made from nothing, for the README's commands there.
[ "$set_name" != fresh ] || required=(debootstrap git)
# The benchmark: peak memory as the kernel counts it (GNU time) and as the
# program allocates it, exactly (valgrind's massif).
[ "$set_name" != bench ] || required=(cmake g++ ninja-build libansilove-dev time valgrind)
# Groups the tests skip, each with one line, where they cannot be installed
# (an architecture without Wine or a cross compiler, a mirror without them).
declare -A optional=()
if [ "$set_name" = quick ] || [ "$set_name" = test ]; then
  # The end-to-end tests (tmux, man, and strace, which shows the bulletin's
  # folder flushed after its rename), the pictures' checks (libpng, and the
  # ansilove renderer, which reads the ANSI export's SAUCE record),
  # vornedal-history's CSV, JSON and SVG read back by Python's own parsers,
  # the sanitizer build and the fuzzers (clang and its libFuzzer runtime),
  # the naming check (clang-tidy) and the scripts' check (shellcheck).
  required+=(tmux man-db strace libpng-dev ansilove python3 clang libclang-rt-dev clang-tidy shellcheck)
fi
if [ "$set_name" = test ]; then
  # The Debian packages: lint, dependencies, units, maintainer scripts.
  optional[packages]="lintian dpkg-dev fakeroot file systemd"
  # The Windows build: MinGW-w64, Wine to run it, GoogleTest's sources for
  # the cross builds.
  optional[windows]="g++-mingw-w64-x86-64 wine64 googletest"
  # The web page in headless Chromium, with a monospace font that has the
  # line characters (Chromium brings no fonts), driven by Node.js; Java for
  # the Nu HTML checker. npm is Debian's unless Node.js came with its own.
  optional[browser]="chromium fonts-dejavu-core nodejs default-jre-headless"
  command -v npm >/dev/null || optional[browser]+=" npm"
  # The Raspberry Pi builds: the cross compilers, qemu-user, and libansilove
  # for the target from Debian's multiarch, for vornedal-view --png there.
  for cross in arm64:aarch64-linux-gnu armhf:arm-linux-gnueabihf; do
    arch=${cross%%:*} triple=${cross#*:}
    [ "$arch" != "$native" ] || continue
    optional[$arch]="g++-$triple qemu-user googletest libansilove-dev:$arch"
  done
fi

# What is installed, by name (a native or all-architecture package without
# its architecture, a foreign one with it).
declare -A installed=()
while read -r name status; do
  [ "$status" = installed ] && installed[${name%:"$native"}]=1
done < <(dpkg-query -W -f='${binary:Package} ${db:Status-Status}\n' 2>/dev/null)
missing_of() {
  local p out=()
  for p in "$@"; do [ -n "${installed[$p]:-}" ] || out+=("$p"); done
  echo "${out[*]}"
}
missing=$(missing_of "${required[@]}")

# The web pages' checkers, at pinned versions: the Nu HTML checker's jar
# (run with Debian's Java, so its own download of one is left out) and
# axe-core's script (run in Chromium). All of them at once, as an install
# without a package.json keeps only what it names.
npm_dir="$(dirname "$0")/../build/npm"
npm_packages=()
[ "$set_name" != test ] || npm_packages=(vnu-jar@26.9.27 axe-core@4.14.1)
npm_missing() {
  local p
  for p in "${npm_packages[@]}"; do
    grep -qs "\"version\": \"${p##*@}\"" "$npm_dir/node_modules/${p%@*}/package.json" || return 0
  done
  return 1
}
install_npm() {
  npm_missing || return 0
  if ! command -v npm >/dev/null; then
    say "npm not found; the page checkers are skipped"
    return 0
  fi
  mkdir -p "$npm_dir"
  say "installing ${npm_packages[*]} into build/npm"
  npm install --prefix "$npm_dir" --no-save --no-audit --no-fund --ignore-scripts \
    --loglevel=error "${npm_packages[@]}" >/dev/null ||
    say "could not install ${npm_packages[*]}; the page checkers are skipped"
}
declare -A missing_group=()
for group in "${!optional[@]}"; do
  # shellcheck disable=SC2086 # a list of names
  m=$(missing_of ${optional[$group]})
  [ -z "$m" ] || missing_group[$group]=$m
done
if [ -z "$missing" ] && [ ${#missing_group[@]} = 0 ]; then
  install_npm
  exit 0
fi

# Foreign architectures that a missing group needs.
archs=()
for group in "${!missing_group[@]}"; do
  case $group in
    arm64 | armhf) dpkg --print-foreign-architectures | grep -qx "$group" || archs+=("$group") ;;
  esac
done
everything=$missing
for group in "${!missing_group[@]}"; do everything+=" ${missing_group[$group]}"; done
everything=${everything# }
if [ "$(id -u)" = 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  line="apt-get install -y --no-install-recommends $everything"
  [ ${#archs[@]} = 0 ] ||
    line="$(printf 'dpkg --add-architecture %s && ' "${archs[@]}")apt-get update && $line"
  say "packages missing; as root, run: $line"
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt=("${as_root[@]}" apt-get -y -qq -o DPkg::Lock::Timeout=600 --no-install-recommends)
for arch in "${archs[@]}"; do "${as_root[@]}" dpkg --add-architecture "$arch"; done
say "installing $everything"
"${as_root[@]}" apt-get -qq -o DPkg::Lock::Timeout=600 update ||
  say "apt-get update failed; trying with the lists there are"
# apt-get install PACKAGE...: its output only when it fails.
install() {
  local log
  log=$(mktemp)
  if "${apt[@]}" install "$@" >"$log" 2>&1; then
    rm -f "$log"
  else
    tail -n 20 "$log" >&2
    rm -f "$log"
    return 1
  fi
}
if [ -n "$missing" ]; then
  # shellcheck disable=SC2086 # a list of names
  install $missing || { say "could not install $missing"; exit 1; }
fi
for group in "${!missing_group[@]}"; do
  # shellcheck disable=SC2086 # a list of names
  install ${missing_group[$group]} ||
    say "could not install ${missing_group[$group]}; the $group checks are skipped"
done
install_npm
