#!/usr/bin/env bash
# tools/test-fresh.sh [DIR]: the README's Quick start on a machine made from
# nothing. Makes a Debian 12 minbase root in DIR (default build-fresh/root)
# with debootstrap from the mirror this machine's apt uses, clones this
# tree's committed HEAD into /root/vornedal there (mode 0700, as root's own
# clone lies), and runs tools/demo.sh and then tools/test.sh in it as root,
# without a terminal or standard input, as CI does. Prints each step's time.
# Needs root; slow (it installs every package the tests need), so it is not
# part of tools/test.sh. JOBS and FUZZ_SECONDS are passed on.
set -euo pipefail
cd "$(dirname "$0")/.."
say() { echo "test-fresh.sh: $*"; }
[ "$(id -u)" = 0 ] || { say "needs root (debootstrap, chroot)" >&2; exit 1; }
tools/install-deps.sh fresh
root=$(realpath -m "${1:-build-fresh/root}")

# The mirror of bookworm in this machine's sources (one-line or deb822).
mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
           awk '$1 == "deb" && $3 == "bookworm" { print $2; exit }' || true)
if [ -z "$mirror" ]; then
  mirror=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '
    /^URIs:/ { uri = $2 } /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == "bookworm") { print uri; exit } }' || true)
fi
mirror=${mirror:-http://deb.debian.org/debian}
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  say "the tree has uncommitted changes; only what is committed is tested"
fi

elapsed() { local t0=$1; echo "$(( $(date +%s) - t0 )) s"; }
t=$(date +%s)
rm -rf "$root"
mkdir -p "$(dirname "$root")"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 || {
  tail -20 "$root.debootstrap.log" >&2; say "debootstrap failed" >&2; exit 1; }
say "debootstrap minbase bookworm from $mirror: $(elapsed "$t")"
cp /etc/resolv.conf "$root/etc/resolv.conf"
git clone -q --no-hardlinks "$PWD" "$root/root/vornedal"
chmod 0700 "$root/root"

# In a private mount namespace, so the chroot's /proc, /sys and /dev go
# with it; the chroot's commands get no standard input.
t=$(date +%s)
rc=0
unshare --mount env ${JOBS:+JOBS=$JOBS} ${FUZZ_SECONDS:+FUZZ_SECONDS=$FUZZ_SECONDS} \
    bash -s -- "$root" <<'EOF' || rc=$?
set -euo pipefail
root=$1
mount --make-rprivate /
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --rbind /dev "$root/dev"
mount -t tmpfs tmpfs "$root/dev/shm"
env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  ${JOBS:+JOBS=$JOBS} ${FUZZ_SECONDS:+FUZZ_SECONDS=$FUZZ_SECONDS} \
  chroot "$root" /bin/bash -c '
    cd /root/vornedal
    step() {
      local t rc=0
      t=$(date +%s)
      setsid --wait "$@" </dev/null || rc=$?
      echo "test-fresh.sh: $*: status $rc, $(( $(date +%s) - t )) s"
      return $rc
    }
    step tools/demo.sh && step tools/test.sh' </dev/null
EOF
say "demo.sh and test.sh in the chroot: status $rc, $(elapsed "$t")"
exit $rc
