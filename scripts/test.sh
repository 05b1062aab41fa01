#!/usr/bin/env bash
# Builds and runs every test. "scripts/test.sh sanitize" runs them under ASan and UBSan.
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL bound the jobs of the
# build and of the test run (each every core when unset).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-test}"
scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset" -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
