#!/usr/bin/env bash
# Builds the fuzz targets (the session's peer input, the dealer's script evaluator with test
# functions and with the real functions over a table, the chat program's IRC input and CTCP messages)
# with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer in
# their own folder and runs each from its seed corpus; together they take a bounded time (FUZZ_SECONDS, default 60, shared
# between them). A crash, a sanitizer report or a slow input (FUZZ_TIMEOUT seconds, default 30: a
# script cut by its budget takes a few seconds under the sanitizers) fails the run. New inputs go to a
# scratch folder; inputs that found a fault are to be added to corpus/, corpus-script/, corpus-irc/ or
# corpus-ctcp/. Names given as arguments (such as ctcp_libfuzz) build and run only those targets
# (sharing FUZZ_SECONDS the same way).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-60}"
if ! command -v clang++ >/dev/null; then
  echo "run-fuzz: clang++ is missing (scripts/setup.sh installs it)" >&2
  exit 1
fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DTAVIK_SANITIZE=ON -DTAVIK_TESTS=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -fno-sanitize-recover=all" >/dev/null
all=(session_fuzz:corpus dealer_script_fuzz:corpus-script dealer_functions_fuzz:corpus-script irc_libfuzz:corpus-irc ctcp_libfuzz:corpus-ctcp)
targets=()
for target in "${all[@]}"; do
  if [ $# -eq 0 ] || [[ " $* " == *" ${target%%:*} "* ]]; then
    targets+=("$target")
  fi
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "run-fuzz: no such target: $* (known: ${all[*]%%:*})" >&2
  exit 2
fi
cmake --build "$build" --target "${targets[@]%%:*}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
each=$(( seconds / ${#targets[@]} > 0 ? seconds / ${#targets[@]} : 1 ))
for target in "${targets[@]}"; do
  name="${target%%:*}"
  mkdir -p "$scratch/$name"
  "$build/bin/$name" -max_total_time="$each" -timeout="${FUZZ_TIMEOUT:-30}" -rss_limit_mb=4096 \
    -artifact_prefix="$build/$name-" "$scratch/$name" "$root/tests/fuzz/${target#*:}"
done
