# Shared by ./run and ./test: install the Debian packages that are missing,
# then configure and build in build/.  Sourced, not run.
set -eu

. ./scripts/packages.sh
need_packages $BUILD_PACKAGES

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$(nproc)"
