#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test. Ends with one line
# of the seconds each stage took (also when a stage fails), so a slow stage is seen at once.
set -euo pipefail
cd "$(dirname "$0")"
stages=(install build fuzz test)
declare -A spent=()
report() {
  local line="seconds per stage:" total=0
  for s in "${stages[@]}"; do
    line+=" $s ${spent[$s]:--}"
    total=$((total + ${spent[$s]:-0}))
  done
  echo "$line (total $total)"
}
trap report EXIT
# stage NAME COMMAND...: runs the command and keeps its seconds under NAME.
stage() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  spent[$name]=$((SECONDS - start))
}
fuzz() {
  # The fuzz targets (session input, dealer scripts), built with clang and the sanitizers in their own
  # folder, for a bounded time.
  FUZZ_SECONDS="${FUZZ_SECONDS:-30}" tests/fuzz/run-fuzz.sh 2>&1 | tail -n 40
}
run_tests() {
  (cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" --timeout 300)
}
stage install scripts/setup.sh
stage build scripts/build.sh -DTAVIK_WERROR=ON -DTAVIK_TESTS=ON
stage fuzz fuzz
stage test run_tests
