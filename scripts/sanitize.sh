#!/bin/sh
# The whole suite once more, built in build-asan/ under AddressSanitizer and
# UndefinedBehaviorSanitizer; any report fails the test that caused it.
set -eu
cd "$(dirname "$0")/.."
. ./scripts/packages.sh
need_packages $BUILD_PACKAGES

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DLUMERACK_SANITIZE=ON >/dev/null
cmake --build build-asan --parallel "$(nproc)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd build-asan
ctest --output-on-failure --parallel "$(nproc)" "$@"
