#!/bin/sh
# Fuzzes each pure rule for FUZZ_SECONDS (30 by default) under ASan and UBSan,
# starting from its seed corpus in tests/fuzz/corpus/<rule>/. An input that
# breaks a property is kept in build-fuzz/findings/ and fails the run.
set -eu
cd "$(dirname "$0")/.."
. ./scripts/packages.sh
need_packages $BUILD_PACKAGES clang-14 libclang-rt-14-dev

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_TESTING=OFF -DLUMERACK_FUZZ=ON >/dev/null
cmake --build build-fuzz --parallel "$(nproc)" --target fuzzers

seconds="${FUZZ_SECONDS:-30}"
mkdir -p build-fuzz/findings
passed=0
failed=0
for source in tests/fuzz/fuzz_*.cpp; do
  target=$(basename "$source" .cpp)
  rule=${target#fuzz_}
  seeds="tests/fuzz/corpus/$rule"
  # What the fuzzer adds goes to a corpus of its own; the seeds stay as committed.
  grown="build-fuzz/corpus/$rule"
  mkdir -p "$seeds" "$grown"
  log="build-fuzz/$target.log"
  echo "Fuzzing $rule for ${seconds} s"
  if "build-fuzz/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 \
      -artifact_prefix="build-fuzz/findings/$rule-" "$grown" "$seeds" >"$log" 2>&1; then
    passed=$((passed + 1))
    grep -E '^Done [0-9]+ runs' "$log" || true
  else
    failed=$((failed + 1))
    echo "FINDING in $rule (full log: $log):"
    grep -E -A 12 'PROPERTY FAILED|ERROR: |runtime error' "$log" | head -n 40
    grep -E 'Test unit written|^Base64' "$log" || true
  fi
done
echo "fuzzing: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
