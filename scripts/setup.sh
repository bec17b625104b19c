# Shared by ./run, ./test and scripts/bench.sh: install the Debian packages that
# are missing, then configure in build/ and build BUILD_TARGETS there ("all" is
# the tool and the suite, without the benchmarks).  Sourced, not run.
set -eu

. ./scripts/packages.sh
need_packages $BUILD_PACKAGES

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# shellcheck disable=SC2086
cmake --build build --parallel "$(nproc)" --target $BUILD_TARGETS
