#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh -DTAVIK_WERROR=ON -DTAVIK_TESTS=ON
# The session fuzz target, built with clang and the sanitizers in its own folder, for a bounded time.
FUZZ_SECONDS="${FUZZ_SECONDS:-30}" tests/fuzz/run-fuzz.sh 2>&1 | tail -n 40
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" --timeout 300
