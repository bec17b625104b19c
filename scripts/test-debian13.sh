#!/bin/sh
# The whole suite once more on Debian 13 (Qt 6.8), in a chroot made with
# debootstrap. The chroot is kept for the next run in LUMERACK_DEBIAN13, by
# default ${XDG_CACHE_HOME:-$HOME/.cache}/lumerack/debian13; the working tree
# (without build folders) is copied into it and built afresh each time, and
# ./test runs there. Arguments go to ctest. Needs root, for the mounts.
#
# As root this script stops processes, unmounts and deletes inside the chroot,
# so it only ever works in a tree it made itself: one that holds its marker,
# written once its own debootstrap has completed. Anything else it is given is
# refused before it changes anything.
#
# /proc, /sys, /dev and /dev/pts are bound into the chroot only while the
# suite runs. However the run ends (INT, TERM, HUP, QUIT, a second signal
# during the clean-up), the clean-up runs once to its end: nothing stays
# mounted under the chroot and nothing runs in it. A run ended by a signal
# then ends by that same signal.
set -euf # -f: a path is never taken as a pattern

# A relative value means what it means where the script was started from.
CHOSEN=${LUMERACK_DEBIAN13:-${XDG_CACHE_HOME:-$HOME/.cache}/lumerack/debian13}
ROOT=$(realpath -m -- "$CHOSEN")
cd "$(dirname "$0")/.."
SOURCE=$(pwd -P)
PART=$ROOT.part
MARK=.lumerack-debian13-chroot      # a completed chroot of this script's
PART_MARK=.lumerack-debian13-making # a debootstrap of this script's under way

refuse() {
  echo "Not using $ROOT as the Debian 13 chroot (LUMERACK_DEBIAN13=$CHOSEN): $1." >&2
  echo "Nothing was changed." >&2
  exit 2
}

# $1 is $2 or lies below it.
at_or_below() {
  case $1 in "$2" | "${2%/}"/*) return 0 ;; esac
  return 1
}

# Refuses a chroot path that is not this script's to use; writes nothing.
check_place() {
  case $ROOT in
    *[[:space:]\\]*)
      # /proc/self/mountinfo escapes these, and the mount guard compares paths.
      refuse "the path must not hold blanks or backslashes" ;;
  esac
  [ "$ROOT" != / ] || refuse "it is the root folder"
  for system in /proc /sys /dev /run; do
    ! at_or_below "$ROOT" "$system" || refuse "it lies in the system folder $system"
  done
  for system in /bin /boot /etc /home /lib /lib32 /lib64 /libx32 /media /mnt \
    /opt /root /sbin /srv /tmp /usr /usr/bin /usr/lib /usr/local /usr/sbin \
    /usr/share /var /var/cache /var/lib /var/tmp; do
    [ "$ROOT" != "$system" ] || refuse "it is a system folder"
  done
  ! at_or_below "$ROOT" "$SOURCE" || refuse "it lies in the working tree $SOURCE"
  ! at_or_below "$SOURCE" "$ROOT" || refuse "it holds the working tree $SOURCE"
  if [ -n "${HOME:-}" ] && at_or_below "$(realpath -m -- "$HOME")" "$ROOT"; then
    refuse "it holds the home folder"
  fi
  if [ -e "$ROOT" ] || [ -L "$ROOT" ]; then
    marked "$ROOT" "$MARK" ||
      refuse "it exists and is not a chroot this script made (no $MARK in it)"
  fi
  # A part-made tree is only touched while there is no chroot yet.
  if [ ! -e "$ROOT" ] && { [ -e "$PART" ] || [ -L "$PART" ]; }; then
    marked "$PART" "$PART_MARK" ||
      refuse "$PART exists and is not a part-made chroot of this script's"
  fi
  for beside in "$ROOT.lock" "$ROOT.log"; do
    if [ -L "$beside" ] || { [ -e "$beside" ] && [ ! -f "$beside" ]; }; then
      refuse "$beside is not a plain file"
    fi
  done
}

# Folder $1 is a real folder holding the plain file $2.
marked() {
  [ -d "$1" ] && [ ! -L "$1" ] && [ -f "$1/$2" ] && [ ! -L "$1/$2" ]
}

if [ "$(id -u)" -ne 0 ]; then
  echo "The Debian 13 run mounts /proc, /sys and /dev into a chroot, which needs root:" >&2
  echo "  run it as root, for example: sudo $0" >&2
  exit 1
fi
check_place

. ./scripts/packages.sh
need_packages debootstrap procps

mkdir -p "$(dirname "$ROOT")"
# One run at a time per chroot: a second would unmount under the first.
exec 9>>"$ROOT.lock"
if ! flock -n 9; then
  echo "Another run is using $ROOT" >&2
  exit 1
fi
check_place # what was there may have changed while the lock was free

# Mount points at or below $1, the deepest first.
mounts_under() {
  awk -v dir="$1" '$5 == dir || index($5, dir "/") == 1 { print $5 }' /proc/self/mountinfo | sort -r
}

# Live processes whose root is at or below $1: they keep its mounts busy.
# One pass over /proc; a zombie has no root to show.
rooted_in() {
  find /proc -mindepth 2 -maxdepth 2 -name root -printf '%h %l\n' 2>/dev/null |
    awk -v dir="$1" '$1 ~ /^\/proc\/[0-9]+$/ && ($2 == dir || index($2, dir "/") == 1) {
      print substr($1, 7) }'
}

# Live processes of process group $1.
in_group() {
  ps -A -o pid= -o pgid= -o stat= | awk -v group="$1" '$2 == group && $3 !~ /^Z/ { print $1 }'
}

# Ends what lister $1 finds for $2: TERM, up to 5 s for it to go, then KILL.
end_all() {
  for signal in TERM KILL; do
    tries=0
    while [ "$tries" -lt 25 ]; do
      pids=$("$1" "$2")
      [ -n "$pids" ] || return 0
      # shellcheck disable=SC2086 # one number a word
      kill "-$signal" $pids 2>/dev/null || :
      sleep 0.2
      tries=$((tries + 1))
    done
  done
  echo "Could not end: $("$1" "$2")" >&2
  return 1
}

unmount_all() {
  end_all rooted_in "$1" || : # what cannot be ended is let go by the lazy unmount
  mounts_under "$1" | while IFS= read -r m; do
    # A mount still busy is detached at once and let go when its last user ends.
    umount "$m" 2>/dev/null || umount -l "$m" || :
  done
  if [ -n "$(mounts_under "$1")" ]; then
    echo "Still mounted under $1:" >&2
    mounts_under "$1" >&2
    return 1
  fi
}

# Deletes a tree of this script's only when nothing is mounted in it: a bound
# /dev would go with it.
remove_tree() {
  unmount_all "$1" || exit 1
  rm -rf --one-file-system -- "$1"
}

# The long steps run in a session of their own, in the background: a signal
# to this script is handled at once, and the clean-up ends all of the step,
# including what runs outside the chroot (debootstrap itself). Without job
# control the background process leads no group, so setsid does not fork and
# $! is the new group's number.
JOB=""
run_job() {
  setsid "$@" 9>&- &
  JOB=$!
  job_status=0
  wait "$JOB" || job_status=$?
  JOB=""
  return "$job_status"
}

CLEANED=no
clean_up() {
  [ "$CLEANED" = no ] || return 0
  CLEANED=yes
  # A second signal must not cut the clean-up short, nor a reader that has gone.
  trap '' INT TERM HUP QUIT PIPE
  set +e
  clean=0
  if [ -n "$JOB" ]; then
    end_all in_group "$JOB" || clean=1
    wait "$JOB" 2>/dev/null
  fi
  if marked "$PART" "$PART_MARK"; then # being made; gone once it is the chroot
    unmount_all "$PART" || clean=1
  fi
  if marked "$ROOT" "$MARK"; then
    unmount_all "$ROOT" || clean=1
  fi
  return "$clean"
}

on_exit() {
  status=$?
  clean_up || status=1
  exit "$status"
}

on_signal() { # name, number
  clean_up
  trap - EXIT "$1"
  # shellcheck disable=SC3045 # dash has it; a QUIT leaves no core behind
  ulimit -c 0 2>/dev/null || :
  kill -s "$1" $$
  exit $((128 + $2)) # the signal was ignored when the script started
}

trap on_exit EXIT
trap 'on_signal INT 2' INT
trap 'on_signal TERM 15' TERM
trap 'on_signal HUP 1' HUP
trap 'on_signal QUIT 3' QUIT

if [ ! -e "$ROOT" ]; then
  # A debootstrap that was cut short leaves a part-made tree.
  [ ! -e "$PART" ] || remove_tree "$PART"
  mkdir "$PART"
  : >"$PART/$PART_MARK"
  echo "Making the Debian 13 chroot in $ROOT (log: $ROOT.log)"
  if ! run_job debootstrap --variant=minbase trixie "$PART" >"$ROOT.log" 2>&1; then
    tail -n 30 "$ROOT.log" >&2
    remove_tree "$PART"
    exit 1
  fi
  echo "Made by scripts/test-debian13.sh of the Lumerack project, which deletes and remakes it at will." >"$PART/$MARK"
  mv "$PART" "$ROOT"
  rm -f "$ROOT/$PART_MARK"
else
  echo "Reusing the Debian 13 chroot in $ROOT"
fi

# Left by a run that was killed outright.
unmount_all "$ROOT"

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

run_job chroot "$ROOT" /usr/bin/env -i HOME=/root LANG=C.UTF-8 \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  /bin/sh -c 'cd /src/lumerack && exec ./test "$@"' test "$@"
