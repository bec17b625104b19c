#!/bin/sh
# The whole suite once more on Debian 13 (Qt 6.8), in a chroot made with
# debootstrap. The chroot is kept for the next run in LUMERACK_DEBIAN13, by
# default ${XDG_CACHE_HOME:-$HOME/.cache}/lumerack/debian13; the working tree
# (without build folders) is copied into it and built afresh each time, and
# ./test runs there. Arguments go to ctest. Needs root, for the mounts.
#
# /proc, /sys, /dev and /dev/pts are bound into the chroot only while the
# suite runs, and are unmounted however the run ends.
set -eu
cd "$(dirname "$0")/.."
SOURCE=$(pwd)

if [ "$(id -u)" -ne 0 ]; then
  echo "The Debian 13 run mounts /proc, /sys and /dev into a chroot, which needs root:" >&2
  echo "  run it as root, for example: sudo $0" >&2
  exit 1
fi

. ./scripts/packages.sh
need_packages debootstrap

CACHE=${LUMERACK_DEBIAN13:-${XDG_CACHE_HOME:-$HOME/.cache}/lumerack/debian13}
case "$CACHE" in
  *[[:space:]\\]*)
    # /proc/self/mountinfo escapes these, and the mount guard below compares paths.
    echo "LUMERACK_DEBIAN13 must not hold blanks or backslashes: $CACHE" >&2
    exit 1 ;;
esac
mkdir -p "$(dirname "$CACHE")"
# As the kernel names it in mountinfo and /proc/PID/root.
ROOT=$(readlink -f "$CACHE")

# One run at a time per chroot: a second would unmount under the first.
exec 9>"$ROOT.lock"
if ! flock -n 9; then
  echo "Another run is using $ROOT" >&2
  exit 1
fi

# Mount points at or below $1, the deepest first.
mounts_under() {
  awk -v dir="$1" '$5 == dir || index($5, dir "/") == 1 { print $5 }' /proc/self/mountinfo | sort -r
}

# Processes whose root is $1 keep its mounts busy: TERM, then KILL.
stop_processes_in() {
  for signal in TERM KILL; do
    found=no
    for p in /proc/[0-9]*; do
      if [ "$(readlink "$p/root" 2>/dev/null)" = "$1" ]; then
        kill "-$signal" "${p#/proc/}" 2>/dev/null && found=yes
      fi
    done
    [ "$found" = yes ] || return 0
    sleep 1
  done
}

unmount_all() {
  stop_processes_in "$1"
  for m in $(mounts_under "$1"); do
    # A mount still busy is detached at once and let go when its last user ends.
    umount "$m" 2>/dev/null || umount -l "$m"
  done
  if [ -n "$(mounts_under "$1")" ]; then
    echo "Still mounted under $1:" >&2
    mounts_under "$1" >&2
    return 1
  fi
}

# Deletes a tree only when nothing is mounted in it: a bound /dev would go with it.
remove_tree() {
  unmount_all "$1" || exit 1
  rm -rf --one-file-system "$1"
}

if [ ! -d "$ROOT" ]; then
  # A debootstrap that was cut short leaves a part-made tree.
  [ ! -e "$ROOT.part" ] || remove_tree "$ROOT.part"
  echo "Making the Debian 13 chroot in $ROOT (log: $ROOT.log)"
  if ! debootstrap --variant=minbase trixie "$ROOT.part" http://deb.debian.org/debian >"$ROOT.log" 2>&1; then
    tail -n 30 "$ROOT.log" >&2
    remove_tree "$ROOT.part"
    exit 1
  fi
  mv "$ROOT.part" "$ROOT"
else
  echo "Reusing the Debian 13 chroot in $ROOT"
fi

# Left by a run that was killed outright.
unmount_all "$ROOT"

trap 'unmount_all "$ROOT" || exit 1' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
for m in proc sys dev dev/pts; do
  mount --bind "/$m" "$ROOT/$m"
  # Nothing mounted in the chroot shows on the host.
  mount --make-rslave "$ROOT/$m"
done

# apt there needs the host's resolver; the port-lock tests use /run/lock; a
# package installed there must not start a service.
rm -f "$ROOT/etc/resolv.conf"
cp /etc/resolv.conf "$ROOT/etc/resolv.conf"
mkdir -p "$ROOT/run/lock"
chmod 1777 "$ROOT/run/lock"
printf '#!/bin/sh\nexit 101\n' >"$ROOT/usr/sbin/policy-rc.d"
chmod 755 "$ROOT/usr/sbin/policy-rc.d"

# Built afresh: a build kept from another tree could hold objects newer than
# this tree's sources and be taken as up to date.
remove_tree "$ROOT/src"
mkdir -p "$ROOT/src/lumerack"
tar -C "$SOURCE" --exclude=./.git --exclude=./build --exclude='./build-*' -cf - . |
  tar -C "$ROOT/src/lumerack" -xf -

# In the background, so that a TERM sent to this script is handled at once;
# without the lock, so that what is left of a run killed outright does not
# hold it and is ended by the next run.
chroot "$ROOT" /usr/bin/env -i HOME=/root LANG=C.UTF-8 \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  /bin/sh -c 'cd /src/lumerack && exec ./test "$@"' test "$@" 9>&- &
status=0
wait $! || status=$?
exit "$status"
