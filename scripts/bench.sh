#!/bin/sh
# Build, then run every benchmark program and print its figures: first on the
# offscreen platform, then again under a private Xvfb for those that show a
# window, when Xvfb is installed.
#
#   scripts/bench.sh           full runs (about half an hour)
#   scripts/bench.sh --quick   short runs, to see that everything works
cd "$(dirname "$0")/.."
# The benchmarks are left out of the default build; each is named bench_<file>.
BUILD_TARGETS=""
for f in bench/*.cpp; do BUILD_TARGETS="$BUILD_TARGETS bench_$(basename "$f" .cpp)"; done
. ./scripts/setup.sh

QUICK=no
[ "${1:-}" = "--quick" ] && QUICK=yes

# Shorter runs for --quick, by bench name.
quick_args() {
  case "$1" in
    startup) echo 5 ;;
    reply_latency) echo 100 ;;
    stream) echo 10 1 ;;
    idle) echo 3 1 ;;
    wait_cost) echo 5 ;;
    *) echo ;;
  esac
}

run_bench() { # name
  args=""
  [ "$QUICK" = yes ] && args=$(quick_args "$1")
  echo
  echo "#### bench_$1 $args"
  # shellcheck disable=SC2086
  "./build/bench/bench_$1" $args || echo "bench_$1 failed with $?"
}

BENCHES=""
for f in build/bench/bench_*; do
  if [ -f "$f" ] && [ -x "$f" ]; then BENCHES="$BENCHES ${f#build/bench/bench_}"; fi
done
WINDOW_BENCHES="startup reply_latency stream idle"

echo "== offscreen"
for b in $BENCHES; do
  QT_QPA_PLATFORM=offscreen run_bench "$b"
done

if ! command -v Xvfb >/dev/null 2>&1; then
  echo
  echo "== Xvfb not installed: the runs under an X server are skipped"
  exit 0
fi

n=90
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
trap 'kill "$XVFB_PID" 2>/dev/null' EXIT INT TERM
tries=0
while [ ! -e "/tmp/.X11-unix/X$n" ] && [ $tries -lt 50 ]; do sleep 0.1; tries=$((tries + 1)); done

echo
echo "== Xvfb :$n"
for b in $WINDOW_BENCHES; do
  DISPLAY=":$n" QT_QPA_PLATFORM=xcb run_bench "$b"
done
