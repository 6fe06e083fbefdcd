#!/usr/bin/env bash
# Builds the Debian packages (tools/package.sh) and checks each: its control
# fields and file list (dpkg-deb), lintian, its systemd units and the
# examples' drop-ins (systemd-analyze verify), its maintainer scripts
# (shellcheck, then run on a fake root with enabled timers: removing stops
# and disables every board's timer, installing enables and starts nothing),
# then the programs unpacked into a temporary root (dpkg-deb -x, nothing is
# installed) on the demo board: vornedal-config saves, vornedal writes the
# same bulletin as the build's own vornedal, vornedal-view shows it and
# draws it. arm64 and armhf run under qemu-user. A missing tool skips what
# needs it, with one line.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
say() { echo "test-package.sh: $*"; }
fail() { say "$*" >&2; status=1; }

for tool in dpkg-deb dpkg-shlibdeps cpack file; do
  command -v $tool >/dev/null || { say "$tool missing; the packages are not tested"; exit 0; }
done
# shellcheck source=tools/common.sh
. tools/common.sh
cmake -S . -B build "${gen[@]}" >/dev/null
cmake --build build -j "$jobs" --target vornedal make_demo_board >/dev/null

native=$(dpkg --print-architecture)
archs=("$native")
for cross in arm64:aarch64-linux-gnu:qemu-aarch64 armhf:arm-linux-gnueabihf:qemu-arm; do
  IFS=: read -r arch triple qemu <<<"$cross"
  if ! command -v "$triple-g++" >/dev/null || ! command -v "$qemu" >/dev/null; then
    say "$triple-g++ or $qemu missing; no $arch package tested"
  elif ! has_multiarch_png "$arch"; then
    say "no libansilove-dev:$arch (Debian multiarch); no $arch package tested"
  else
    archs+=("$arch")
  fi
done
args=()
for arch in "${archs[@]}"; do args+=(--arch "$arch"); done
debs=$(tools/package.sh "${args[@]}" 2>/dev/null | tail -n ${#archs[@]})

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# The reference: the demo board's bulletin from the build's own vornedal.
build/tools/make_demo_board "$work/reference" >/dev/null
(cd "$work/reference" && "$root/build/generator/vornedal" </dev/null >/dev/null 2>&1)
bulletin=C:/TELEGARD/BULLETIN/VORNEDAL.MSG

# check_maintainer_scripts DIR: the package's maintainer scripts in DIR, run
# as dpkg runs them on a fake root that has two boards' timers enabled, a
# running instance and another package's timer, with deb-systemd-helper,
# deb-systemd-invoke and systemctl replaced by stubs that log their calls.
# Where systemd does not run (no /run/systemd/system, or DPKG_ROOT set, as
# in a container or for an install into another root) the links still go
# and nothing is called; with systemd running, the timers are stopped and
# systemd reloaded.
check_maintainer_scripts() {
  local control=$1 fake=$work/fake-root stubs=$work/stubs log=$work/calls t
  rm -rf "$fake" "$stubs"
  mkdir -p "$stubs" "$fake/usr/bin" "$fake/usr/lib/systemd/system" \
           "$fake/etc/systemd/system/timers.target.wants" "$fake/etc/systemd/system/multi-user.target.wants"
  for t in deb-systemd-helper deb-systemd-invoke systemctl; do
    printf '#!/bin/sh\necho "%s $*" >>"%s"\n' "$t" "$log" >"$stubs/$t"
    chmod +x "$stubs/$t"
  done
  cp "$stubs/deb-systemd-helper" "$fake/usr/bin/"
  touch "$fake/usr/lib/systemd/system/vornedal@.timer" "$fake/usr/lib/systemd/system/other.timer"
  local wants=$fake/etc/systemd/system/timers.target.wants
  ln -s /usr/lib/systemd/system/vornedal@.timer "$wants/vornedal@srv-bbs.timer"
  ln -s /usr/lib/systemd/system/vornedal@.timer "$wants/vornedal@home-sysop-bbs.timer"
  ln -s /usr/lib/systemd/system/other.timer "$wants/other.timer"
  ln -s /usr/lib/systemd/system/vornedal@.service "$fake/etc/systemd/system/multi-user.target.wants/vornedal@srv-bbs.service"
  links() { (cd "$fake/etc/systemd/system" && find . -type l | sort | tr '\n' ' '); }
  # run SCRIPT ARG...: as dpkg runs it, on the fake root.
  run_script() {
    : >"$log"
    local script=$1; shift
    DPKG_ROOT=$fake DPKG_MAINTSCRIPT_PACKAGE=vornedal PATH=$stubs:$PATH sh -e "$script" "$@" ||
      fail "maintainer scripts: $script $* ended with $?"
  }
  # A sysop's drop-ins, as systemctl edit writes them.
  local dropin
  for dropin in vornedal@.service.d vornedal@srv-bbs.service.d vornedal@.timer.d; do
    mkdir -p "$fake/etc/systemd/system/$dropin"
    touch "$fake/etc/systemd/system/$dropin/override.conf"
  done
  local before
  before=$(links)
  run_script "$control/postinst" configure
  [ "$(links)" = "$before" ] || fail "maintainer scripts: postinst configure changed the links: $(links)"
  [ ! -s "$log" ] || fail "maintainer scripts: postinst configure called: $(cat "$log")"
  run_script "$control/prerm" upgrade 1.00
  run_script "$control/postrm" upgrade 1.00
  [ "$(links)" = "$before" ] || fail "maintainer scripts: an upgrade changed the links: $(links)"
  run_script "$control/prerm" remove
  [ ! -s "$log" ] || fail "maintainer scripts: prerm remove without systemd called: $(cat "$log")"
  run_script "$control/postrm" remove
  [ "$(links)" = "./timers.target.wants/other.timer " ] ||
    fail "maintainer scripts: after postrm remove the links are: $(links)"
  [ ! -s "$log" ] || fail "maintainer scripts: postrm remove without systemd called: $(cat "$log")"
  run_script "$control/postrm" purge
  [ "$(cat "$log")" = "deb-systemd-helper purge vornedal@.service vornedal@.timer" ] ||
    fail "maintainer scripts: postrm purge called: $(cat "$log")"
  # They stay, as Debian leaves a system's own settings; the guide's line
  # takes them away.
  [ "$(cd "$fake/etc/systemd/system" && find . -name override.conf | wc -l)" = 3 ] ||
    fail "maintainer scripts: a purge took away the sysop's drop-ins"
  local removal
  removal=$(sed -n 's|^sudo rm -rf \(/etc/systemd/.*\)|\1|p' doc/sysop-guide.md)
  [ -n "$removal" ] || fail "maintainer scripts: the guide has no line that removes the drop-ins"
  eval "rm -rf ${removal//\/etc\//$fake/etc/}"
  [ -z "$(cd "$fake/etc/systemd/system" && find . -name override.conf)" ] ||
    fail "maintainer scripts: the guide's line leaves drop-ins: $(cd "$fake/etc/systemd/system" && find . -name override.conf)"

  # With systemd running: the same scripts, told that it runs in the fake root.
  local running=$work/running
  rm -rf "$running"
  mkdir -p "$running" "$fake/run/systemd/system"
  for t in postinst prerm postrm; do
    # shellcheck disable=SC2016 # the scripts' own text
    sed 's|\[ -z "${DPKG_ROOT:-}" \] && \[ -d /run/systemd/system \]|[ -d "$DPKG_ROOT/run/systemd/system" ]|' \
      "$control/$t" >"$running/$t"
    grep -q 'DPKG_ROOT/run/systemd' "$running/$t" || fail "maintainer scripts: $t does not ask whether systemd runs"
  done
  ln -sfn /usr/lib/systemd/system/vornedal@.timer "$wants/vornedal@srv-bbs.timer"
  run_script "$running/postinst" configure
  [ "$(cat "$log")" = "systemctl --system daemon-reload" ] ||
    fail "maintainer scripts: postinst configure with systemd called: $(cat "$log")"
  run_script "$running/prerm" remove
  [ "$(cat "$log")" = "deb-systemd-invoke stop vornedal@*.timer vornedal@*.service" ] ||
    fail "maintainer scripts: prerm remove with systemd called: $(cat "$log")"
  run_script "$running/postrm" remove
  [ "$(cat "$log")" = "systemctl --system daemon-reload" ] ||
    fail "maintainer scripts: postrm remove with systemd called: $(cat "$log")"
  [ "$(links)" = "./timers.target.wants/other.timer " ] ||
    fail "maintainer scripts: after postrm remove with systemd the links are: $(links)"
}

i=0
for deb in $debs; do
  arch=${archs[$i]}
  i=$((i + 1))
  case $arch in
    "$native") qemu_run "" ;;
    arm64) qemu_run aarch64-linux-gnu ;;
    armhf) qemu_run arm-linux-gnueabihf ;;
  esac
  [ -f "$deb" ] || { fail "$arch: no package made"; continue; }
  [ "$deb" = "$root/build-package/vornedal_1.00_$arch.deb" ] || fail "$arch: package named $deb"

  # Control fields.
  for field in Package=vornedal Version=1.00 Architecture=$arch Section=comm Priority=optional; do
    got=$(dpkg-deb -f "$deb" "${field%%=*}")
    [ "$got" = "${field#*=}" ] || fail "$arch: ${field%%=*} is '$got', not '${field#*=}'"
  done
  maintainer=$(dpkg-deb -f "$deb" Maintainer)
  [[ $maintainer =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "$arch: Maintainer '$maintainer'"
  depends=$(dpkg-deb -f "$deb" Depends)
  for lib in libc6 libstdc++6 libansilove1; do
    [[ ", $depends," == *", $lib "* || ", $depends," == *", $lib,"* ]] ||
      fail "$arch: Depends '$depends' lacks $lib"
  done
  [ "$(dpkg-deb -f "$deb" Description | head -1)" = "statistics bulletins for Telegard 3.0 boards" ] ||
    fail "$arch: Description"
  dpkg-deb -f "$deb" Description | grep -q "as a PNG picture" || fail "$arch: Description without pictures"

  # The file list: exactly the programs of the build, every manual page in
  # man/, the documents and the units.
  expected=$(
    sed 's|.*/|usr/bin/|' "build-package/$arch/programs.txt"
    for page in man/*.[1-8]; do
      name=${page##*/}
      echo "usr/share/man/man${name##*.}/$name.gz"
    done
    printf 'usr/share/doc/vornedal/%s\n' README.md sysop-guide.md copyright changelog.gz
    printf 'usr/lib/systemd/system/%s\n' vornedal@.service vornedal@.timer
    (cd packaging/examples && find . -type f -printf 'usr/share/doc/vornedal/examples/%P\n')
  )
  listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||')
  if [ "$(sort <<<"$expected")" != "$(sort <<<"$listed")" ]; then
    fail "$arch: the package's files differ from those expected:"
    diff <(sort <<<"$expected") <(sort <<<"$listed") >&2 || true
  fi
  bad_owner=$(dpkg-deb -c "$deb" | awk '$2 != "root/root"')
  [ -z "$bad_owner" ] || fail "$arch: files not owned by root: $bad_owner"

  # lintian: no error and no warning (its notes for information are fine).
  if command -v lintian >/dev/null; then
    tags=$(lintian --fail-on error,warning "$deb" 2>&1) ||
      fail "$arch: lintian: $(grep -v 'running with root privileges' <<<"$tags")"
  else
    say "lintian missing; the $arch package is not linted"
  fi

  # Unpacked, nowhere near the system's own folders.
  unpacked=$work/root-$arch
  dpkg-deb -x "$deb" "$unpacked"
  bin=$unpacked/usr/bin

  # The units, as the package has them, with systemd's own units beside them.
  if [ "$arch" = "$native" ]; then
    if command -v systemd-analyze >/dev/null && [ -d /lib/systemd/system ]; then
      cp -rn /lib/systemd/system/. "$unpacked/usr/lib/systemd/system/"
      # With the examples' drop-ins in place, as the sysop puts them.
      mkdir -p "$unpacked/etc/systemd/system"
      cp -r "$unpacked/usr/share/doc/vornedal/examples/vornedal@.service.d" "$unpacked/etc/systemd/system/"
      instance=$(systemd-escape --path /srv/my-bbs)
      out=$(MANPATH=$unpacked/usr/share/man systemd-analyze verify --root="$unpacked" \
              "vornedal@$instance.service" "vornedal@$instance.timer" 2>&1) ||
        fail "systemd-analyze verify failed: $out"
      [ -z "$out" ] || fail "systemd-analyze verify: $out"
    else
      say "systemd-analyze missing; the units are not verified"
    fi
  fi

  # The maintainer scripts. dpkg-deb -e keeps their modes.
  control=$work/control-$arch
  dpkg-deb -e "$deb" "$control"
  for script in postinst prerm postrm; do
    [ "$(stat -c %a "$control/$script" 2>/dev/null)" = 755 ] || fail "$arch: no $script of mode 755"
  done
  if [ "$arch" = "$native" ]; then
    if command -v shellcheck >/dev/null; then
      out=$(shellcheck "$control/postinst" "$control/prerm" "$control/postrm" 2>&1) ||
        fail "shellcheck of the maintainer scripts: $out"
    else
      say "shellcheck missing; the maintainer scripts are not checked"
    fi
    check_maintainer_scripts "$control"
  fi

  # Every program of the package answers --version.
  for program in "$bin"/*; do
    name=${program##*/}
    got=$("${run[@]}" "$program" --version </dev/null 2>&1) || true
    [ "$got" = "$name 1.00" ] || fail "$arch: $name --version printed '$got'"
  done

  # The demo board with the unpacked programs.
  board=$work/board-$arch
  build/tools/make_demo_board "$board" >/dev/null
  cfg=$(od -An -tx1 "$board/VORNEDAL.CFG")
  rc=0
  (cd "$board" && printf Q | "${run[@]}" "$bin/vornedal-config" >/dev/null 2>&1) || rc=$?
  [ "$rc" = 0 ] || fail "$arch: vornedal-config ended with $rc"
  [ "$(od -An -tx1 "$board/VORNEDAL.CFG")" = "$cfg" ] || fail "$arch: vornedal-config changed VORNEDAL.CFG"
  rc=0
  (cd "$board" && "${run[@]}" "$bin/vornedal-check" </dev/null >check.out 2>&1) || rc=$?
  [ "$rc" = 0 ] || fail "$arch: vornedal-check ended with $rc: $(cat "$board/check.out")"
  rm -f "$board/check.out"
  rc=0
  (cd "$board" && "${run[@]}" "$bin/vornedal-history" --bulletin HISTORY.MSG </dev/null >history.out 2>&1) || rc=$?
  [ "$rc" = 0 ] || fail "$arch: vornedal-history ended with $rc: $(cat "$board/history.out")"
  [ "$(grep -c $'\r$' "$board/HISTORY.MSG")" -ge 20 ] || fail "$arch: vornedal-history wrote no bulletin"
  rm -f "$board/history.out" "$board/HISTORY.MSG"
  rc=0
  (cd "$board" && "${run[@]}" "$bin/vornedal" </dev/null >out 2>screen) || rc=$?
  [ "$rc" = 0 ] || fail "$arch: vornedal ended with $rc: $(cat "$board/out" "$board/screen")"
  cmp -s "$work/reference/$bulletin" "$board/$bulletin" ||
    fail "$arch: the unpacked vornedal's bulletin differs from the build's"
  shown=$("${run[@]}" "$bin/vornedal-view" "$board/$bulletin" </dev/null 2>&1) || fail "$arch: vornedal-view failed"
  [[ $shown == *"Most Popular Files"*"DOOM19S.ZIP"* ]] || fail "$arch: vornedal-view showed: $shown"
  rc=0
  "${run[@]}" "$bin/vornedal-view" --png "$board/bulletin.png" "$board/$bulletin" </dev/null || rc=$?
  magic=$(head -c 8 "$board/bulletin.png" 2>/dev/null | od -An -tx1 | tr -d ' ')
  if [ "$rc" != 0 ] || [ "$magic" != 89504e470d0a1a0a ]; then
    fail "$arch: vornedal-view --png made no picture (status $rc)"
  fi
  [ "$status" != 0 ] || say "$arch: $deb checked"
done
exit $status
