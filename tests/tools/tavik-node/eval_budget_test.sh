#!/bin/bash
# tavik-node eval on a table of six players: FOREACHPLAYER nested 15 deep around one call (6^15
# evaluations) returns within a second and says it was cut, with one log line; the next line of
# input is evaluated as usual.
# Usage: eval_budget_test.sh NODE WORKDIR
set -u
NODE=$1; WORK=$2
rm -rf "$WORK"; mkdir -p "$WORK"; cd "$WORK"
fail() { echo "FAIL: $*"; exit 1; }
deep="$(printf 'FOREACHPLAYER(%.0s' $(seq 15))E()$(printf ')%.0s' $(seq 15))"
start=$(date +%s%N)
printf '%s\n1+2\n' "$deep" | timeout 10 "$NODE" eval --seats 6 --local-seat 0 > out 2> err || fail "status $?"
ms=$(( ($(date +%s%N) - start) / 1000000 ))
# A second on a quiet machine; on a loaded one, a second for each process waiting per core.
cores=$(nproc); load=$(cut -d' ' -f1 /proc/loadavg)
limit=$(awk -v l="$load" -v c="$cores" 'BEGIN { b = l / c; if (b < 1) b = 1; printf "%d", 1000 * b }')
[ "$ms" -lt "$limit" ] || fail "took $ms ms (limit $limit ms)"
[ "$(cat out)" = $'Cut: too much work\nDouble 3' ] || fail "output: $(cat out)"
[ "$(grep -c 'not evaluated: too much work' err)" = 1 ] || fail "log: $(head -c 500 err)"
grep -q 'no function named "E"' err || fail "E() is not named: $(head -c 500 err)"
echo "eval budget: $ms ms"
