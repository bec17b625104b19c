#!/bin/sh
# Drives scripts/test-debian13.sh as root on small stand-in chroots: the
# values it must refuse, the runs it must finish, and the signals that end it.
# Everything happens in a private PID and mount namespace in which every mount
# of the machine is read-only, so a guard that failed could stop no process,
# unmount nothing and write nothing outside this test's own scratch tmpfs.
#
# The stand-in chroot holds just sh, env and sleep; the working tree handed
# to the script holds the script itself, a packages.sh that installs nothing,
# a ./test that does what its first argument says, and (for the making of a
# chroot) a debootstrap that mounts and runs in its target as the real one does.
set -eu

if [ "${1:-}" != --inside ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "This test makes private namespaces and mounts in them, which needs root." >&2
    exit 1
  fi
  project=$(cd "$(dirname "$0")/.." && pwd -P)
  scratch=$(mktemp -d)
  status=0
  # A script that never ends fails the test instead of holding CI: the whole
  # namespace goes when unshare does.
  timeout 300 unshare --pid --fork --kill-child --mount-proc --propagation private \
    sh "$project/tests/debian13_script_test.sh" --inside "$project" "$scratch" || status=$?
  rmdir "$scratch"
  exit "$status"
fi

project=$2
T=$3
mount -t tmpfs scratch "$T"
awk '{ print $5 }' /proc/self/mountinfo | while IFS= read -r m; do
  case $m in /proc | /proc/* | /sys | /sys/* | /dev | /dev/* | "$T") continue ;; esac
  mount -o remount,bind,ro "$m" 2>/dev/null || :
done
if touch /.debian13-script-test 2>/dev/null; then
  rm -f /.debian13-script-test
  echo "Could not make the machine's files read-only here; not running the script." >&2
  exit 1
fi

failures=0
pass() { echo "ok - $1"; }
fail() {
  echo "not ok - $1"
  failures=$((failures + 1))
}

# --- fixtures ---------------------------------------------------------------

TREE=$T/tree
mkdir -p "$TREE/scripts" "$T/bin" "$T/home"
cp "$project/scripts/test-debian13.sh" "$TREE/scripts/"
echo 'need_packages() { :; }' >"$TREE/scripts/packages.sh"
cat >"$TREE/test" <<'EOF'
#!/bin/sh
# Runs in the chroot, in /src/lumerack.
case $1 in
  pass) exit 0 ;;
  fail) exit 3 ;;
  willing) : >started; exec sleep 1000 ;;
  stubborn) trap '' TERM; : >started; exec sleep 1000 ;;
esac
exit 9
EOF
chmod 755 "$TREE/test"

# A chroot the script could have made: sh, env and sleep, and its marker.
stand_in() {
  for d in proc sys dev etc run usr/sbin usr/bin bin; do mkdir -p "$1/$d"; done
  cp /bin/dash "$1/bin/sh"
  cp /bin/sleep "$1/bin/sleep"
  cp /usr/bin/env "$1/usr/bin/env"
  ldd /bin/dash /bin/sleep /usr/bin/env | awk '/\// && !/:$/ { print ($2 == "=>") ? $3 : $1 }' | sort -u |
    while IFS= read -r lib; do
      mkdir -p "$1$(dirname "$lib")"
      cp -L "$lib" "$1$lib"
    done
  echo stand-in >"$1/.lumerack-debian13-chroot"
}

# debootstrap as the script sees it: mounts /proc in its target and keeps a
# process there while it works. DEBOOTSTRAP_HANG keeps it working until ended.
cat >"$T/bin/debootstrap" <<EOF
#!/bin/sh
target=\$3
echo \$\$ >"$T/debootstrap.pid"
. "$T/stand-in.sh"
stand_in "\$target"
rm "\$target/.lumerack-debian13-chroot"
mount -t proc proc "\$target/proc"
chroot "\$target" /bin/sleep 1000 &
if [ -e "$T/debootstrap-hangs" ]; then
  : >"$T/debootstrap-working"
  wait
fi
kill \$!
wait \$! 2>/dev/null
umount "\$target/proc"
EOF
chmod 755 "$T/bin/debootstrap"
sed -n '/^stand_in() {/,/^}/p' "$0" >"$T/stand-in.sh"

# Mount points and live processes at or below $1.
mounts_under() {
  awk -v dir="$1" '$5 == dir || index($5, dir "/") == 1 { print $5 }' /proc/self/mountinfo
}
processes_in() {
  for p in /proc/[0-9]*; do
    root=$(readlink "$p/root" 2>/dev/null) || continue
    case $root in "$1" | "$1"/*) echo "${p#/proc/}" ;; esac
  done
}
left_in() { # what a run left running or mounted in $1, empty when nothing
  m=$(mounts_under "$1")
  p=$(processes_in "$1")
  [ -z "$m" ] || printf 'mounted: %s\n' "$m"
  [ -z "$p" ] || printf 'running: %s\n' "$p"
}
snapshot() {
  find "$T" -path "$T/out" -prune -o -printf '%p %y %s %m %T@\n' | sort
  awk '{ print $5 }' /proc/self/mountinfo | sort
}
wait_for() { # file, tenths of a second
  i=0
  while [ ! -e "$1" ] && [ "$i" -lt "$2" ]; do
    sleep 0.1
    i=$((i + 1))
  done
  [ -e "$1" ]
}

# The script in the background, started in folder $1, with INT and QUIT as a
# terminal would leave them; a shell ignores both in its background jobs
# otherwise. The subshell becomes the script, so $script is the script.
start_script() { # folder, value, test argument
  (cd "$1" && LUMERACK_DEBIAN13=$2 HOME=$T/home PATH=$T/bin:$PATH \
    exec env --default-signal=INT,QUIT sh "$TREE/scripts/test-debian13.sh" "$3") \
    >"$T/out" 2>&1 &
  script=$!
}

# The script to its end; its status in $status.
run_script() { # folder, value, test argument
  start_script "$@"
  status=0
  wait "$script" 2>/dev/null || status=$?
}

# --- values the script must refuse, before it changes anything --------------

mkdir -p "$T/theirs/src/myproject" "$T/theirs/etc" "$T/lonely" "$T/linked"
echo keep >"$T/theirs/src/myproject/main.c"
echo "nameserver 192.0.2.1" >"$T/theirs/etc/resolv.conf"
mkdir -p "$T/orphan.part/src"
ln -s /etc/passwd "$T/linked.lock"
stand_in "$T/linked"
sleep 1000 &
canary=$!
: >"$T/out"

while IFS='|' read -r name value cwd reason; do
  before=$(snapshot)
  run_script "$cwd" "$value" pass
  after=$(snapshot)
  if [ "$status" -eq 2 ] && grep -qF -- "$reason" "$T/out" && [ "$before" = "$after" ] &&
    kill -0 "$canary" 2>/dev/null; then
    pass "refuses $name"
  else
    fail "refuses $name: status $status, changed: $([ "$before" = "$after" ] && echo no || echo yes)"
    sed 's/^/#   /' "$T/out"
  fi
done <<EOF
the root folder|/|$T|it is the root folder
the root folder, spelt otherwise|/usr/..//|$T|it is the root folder
a system folder|/usr|$T|it is a system folder
a folder in a system folder|/proc/sys/lumerack|$T|it lies in the system folder /proc
a relative path into the working tree|chroot|$TREE|it lies in the working tree
a relative path above the working tree|../..|$TREE/scripts|it holds the working tree
a folder without the marker|$T/theirs|$T|it exists and is not a chroot this script made
a part-made tree without the marker|$T/orphan|$T|is not a part-made chroot of this script's
a lock that is a link|$T/linked|$T|is not a plain file
a path with a blank|$T/two words|$T|must not hold blanks
EOF
kill "$canary"
wait "$canary" 2>/dev/null || :

# --- runs that finish --------------------------------------------------------

# A marked chroot named with pattern characters, beside one its pattern
# matches that is in use: only the named one is touched.
mkdir -p "$T/glob"
stand_in "$T/glob/cX"
mount -t tmpfs busy "$T/glob/cX/proc"
chroot "$T/glob/cX" /bin/sleep 1000 &
neighbour=$!
while IFS='|' read -r name value cwd arg expected; do
  place=$(cd "$cwd" && realpath -m -- "$value")
  [ -e "$place" ] || stand_in "$place"
  run_script "$cwd" "$value" "$arg"
  left=$(left_in "$place")
  if [ "$status" -eq "$expected" ] && [ -z "$left" ] && [ -n "$(mounts_under "$T/glob/cX")" ] &&
    kill -0 "$neighbour" 2>/dev/null; then
    pass "$name"
  else
    fail "$name: status $status (expected $expected); $left"
    sed 's/^/#   /' "$T/out"
  fi
done <<EOF
a passing suite, the chroot named relative to where the script starts|reused|$T|pass|0
a failing suite gives its status|$T/reused|$T|fail|3
a chroot named with a star|$T/glob/c*|$T|pass|0
a chroot named with brackets|$T/glob/c[X]|$T|pass|0
EOF
kill "$neighbour"
umount "$T/glob/cX/proc" 2>/dev/null || : # gone already when the fault is back

# --- signals that end a run --------------------------------------------------

stand_in "$T/ended"
while IFS='|' read -r name arg first second expected; do
  rm -f "$T/ended/src/lumerack/started"
  start_script "$T" "$T/ended" "$arg"
  if ! wait_for "$T/ended/src/lumerack/started" 100; then
    fail "$name: the suite never started"
    sed 's/^/#   /' "$T/out"
    kill -KILL "$script"
    continue
  fi
  kill "-$first" "$script"
  during=yes
  if [ -n "$second" ]; then
    sleep 0.5
    kill -0 "$script" 2>/dev/null || during=no # the clean-up was over already
    kill "-$second" "$script" 2>/dev/null || :
  fi
  status=0
  wait "$script" 2>/dev/null || status=$?
  left=$(left_in "$T/ended")
  if [ "$status" -eq "$expected" ] && [ -z "$left" ] && [ "$during" = yes ]; then
    pass "$name"
  else
    fail "$name: status $status (expected $expected), second signal during the clean-up: $during; $left"
    sed 's/^/#   /' "$T/out"
  fi
done <<EOF
INT ends the run as INT|willing|INT||130
TERM ends the run as TERM|willing|TERM||143
HUP ends the run as HUP|willing|HUP||129
QUIT ends the run as QUIT|willing|QUIT||131
a second INT during the clean-up lets it finish|stubborn|INT|INT|130
INT during the clean-up after TERM lets it finish|stubborn|TERM|INT|143
EOF

# --- making a chroot ---------------------------------------------------------

run_script "$T" "$T/made" pass
if [ "$status" -eq 0 ] && [ -f "$T/made/.lumerack-debian13-chroot" ] &&
  [ ! -e "$T/made/.lumerack-debian13-making" ] && [ ! -e "$T/made.part" ] && [ -z "$(left_in "$T/made")" ]; then
  pass "a chroot made afresh is marked as the script's"
else
  fail "a chroot made afresh: status $status"
  sed 's/^/#   /' "$T/out"
fi

: >"$T/debootstrap-hangs"
rm -f "$T/debootstrap-working"
start_script "$T" "$T/cut" pass
if wait_for "$T/debootstrap-working" 100; then
  kill -INT "$script"
  status=0
  wait "$script" 2>/dev/null || status=$?
  maker=$(cat "$T/debootstrap.pid")
  left=$(left_in "$T/cut.part")
  if [ "$status" -eq 130 ] && [ -z "$left" ] && ! kill -0 "$maker" 2>/dev/null && [ ! -e "$T/cut" ]; then
    pass "INT while the chroot is made ends debootstrap and unmounts its target"
  else
    fail "INT while the chroot is made: status $status, debootstrap $(kill -0 "$maker" 2>/dev/null && echo running || echo ended); $left"
    sed 's/^/#   /' "$T/out"
  fi
else
  fail "debootstrap never started"
  kill -KILL "$script"
fi
rm "$T/debootstrap-hangs"
run_script "$T" "$T/cut" pass
if [ "$status" -eq 0 ] && [ -f "$T/cut/.lumerack-debian13-chroot" ] && [ ! -e "$T/cut.part" ]; then
  pass "the next run removes the part-made chroot and makes it anew"
else
  fail "the run after a cut-short making: status $status"
  sed 's/^/#   /' "$T/out"
fi

echo "$failures failed"
[ "$failures" -eq 0 ]
