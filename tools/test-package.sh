#!/usr/bin/env bash
# Builds the Debian packages (tools/package.sh) and checks each: its control
# fields and file list (dpkg-deb), lintian, its systemd units
# (systemd-analyze verify), then the programs unpacked into a temporary root
# (dpkg-deb -x, nothing is installed) on the demo board: vornedal-config
# saves, vornedal writes the same bulletin as the build's own vornedal,
# vornedal-view shows it. arm64 and armhf run under qemu-user. A missing
# tool skips what needs it, with one line.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
say() { echo "test-package.sh: $*"; }
fail() { say "$*" >&2; status=1; }

for tool in dpkg-deb dpkg-shlibdeps cpack file; do
  command -v $tool >/dev/null || { say "$tool missing; the packages are not tested"; exit 0; }
done
gen=(); command -v ninja >/dev/null && gen=(-G Ninja)
cmake -S . -B build "${gen[@]}" >/dev/null
cmake --build build -j "${JOBS:-$(nproc)}" --target vornedal make_demo_board >/dev/null

native=$(dpkg --print-architecture)
archs=("$native")
for cross in arm64:aarch64-linux-gnu:qemu-aarch64 armhf:arm-linux-gnueabihf:qemu-arm; do
  IFS=: read -r arch triple qemu <<<"$cross"
  if command -v "$triple-g++" >/dev/null && command -v "$qemu" >/dev/null; then
    archs+=("$arch")
  else
    say "$triple-g++ or $qemu missing; no $arch package tested"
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

i=0
for deb in $debs; do
  arch=${archs[$i]}
  i=$((i + 1))
  case $arch in
    "$native") run=() ;;
    arm64) run=(qemu-aarch64 -L /usr/aarch64-linux-gnu) ;;
    armhf) run=(qemu-arm -L /usr/arm-linux-gnueabihf) ;;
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
  for lib in libc6 libstdc++6; do
    [[ ", $depends," == *", $lib "* || ", $depends," == *", $lib,"* ]] ||
      fail "$arch: Depends '$depends' lacks $lib"
  done
  [ "$(dpkg-deb -f "$deb" Description | head -1)" = "statistics bulletins for Telegard 3.0 boards" ] ||
    fail "$arch: Description"

  # The file list: exactly the programs of the build, every manual page in
  # man/, the documents and the units.
  expected=$(
    find "build-package/$arch" -path '*/_CPack_Packages' -prune -o -type f -perm -u+x \
      -regex '.*/vornedal\(-[a-z]+\)?' -printf 'usr/bin/%f\n'
    for page in man/*.[1-8]; do
      name=${page##*/}
      echo "usr/share/man/man${name##*.}/$name.gz"
    done
    printf 'usr/share/doc/vornedal/%s\n' README.md sysop-guide.md copyright changelog.gz
    printf 'usr/lib/systemd/system/%s\n' vornedal@.service vornedal@.timer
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
      instance=$(systemd-escape --path /srv/my-bbs)
      out=$(MANPATH=$unpacked/usr/share/man systemd-analyze verify --root="$unpacked" \
              "vornedal@$instance.service" "vornedal@$instance.timer" 2>&1) ||
        fail "systemd-analyze verify failed: $out"
      [ -z "$out" ] || fail "systemd-analyze verify: $out"
    else
      say "systemd-analyze missing; the units are not verified"
    fi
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
  if [ -x "$bin/vornedal-check" ]; then
    rc=0
    (cd "$board" && "${run[@]}" "$bin/vornedal-check" </dev/null >check.out 2>&1) || rc=$?
    [ "$rc" = 0 ] || fail "$arch: vornedal-check ended with $rc: $(cat "$board/check.out")"
    rm -f "$board/check.out"
  fi
  if [ -x "$bin/vornedal-history" ]; then
    rc=0
    (cd "$board" && "${run[@]}" "$bin/vornedal-history" --bulletin HISTORY.MSG </dev/null >history.out 2>&1) || rc=$?
    [ "$rc" = 0 ] || fail "$arch: vornedal-history ended with $rc: $(cat "$board/history.out")"
    [ "$(grep -c $'\r$' "$board/HISTORY.MSG")" -ge 20 ] || fail "$arch: vornedal-history wrote no bulletin"
    rm -f "$board/history.out" "$board/HISTORY.MSG"
  fi
  rc=0
  (cd "$board" && "${run[@]}" "$bin/vornedal" </dev/null >out 2>screen) || rc=$?
  [ "$rc" = 0 ] || fail "$arch: vornedal ended with $rc: $(cat "$board/out" "$board/screen")"
  cmp -s "$work/reference/$bulletin" "$board/$bulletin" ||
    fail "$arch: the unpacked vornedal's bulletin differs from the build's"
  shown=$("${run[@]}" "$bin/vornedal-view" "$board/$bulletin" </dev/null 2>&1) || fail "$arch: vornedal-view failed"
  [[ $shown == *"Most Popular Files"*"DOOM19S.ZIP"* ]] || fail "$arch: vornedal-view showed: $shown"
  [ "$status" != 0 ] || say "$arch: $deb checked"
done
exit $status
