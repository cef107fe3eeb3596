#!/bin/bash
# Hosting scenarios with separate processes on loopback. Usage: hosting.sh SCENARIO NODE WORKDIR
set -u
scenario=$1
node=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
command -v python3 >/dev/null || { echo "python3 missing"; exit 77; }
rm -rf "$work" && mkdir -p "$work/host"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; for f in "$work"/*.log; do [ -f "$f" ] && { echo "== $f"; tail -20 "$f"; }; done; exit 1; }

# Starts a helper and waits for its "ready" line.
helper() {
  local out=$1; shift
  python3 "$here/helpers.py" "$@" >"$out" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do grep -q ready "$out" 2>/dev/null && return 0; sleep 0.05; done
  fail "helper $* did not start"
}
# Starts a host; waits until it listens.
serve() {
  "$node" serve --name Hal --data "$work/host" --log "$work/host.log" "$@" </dev/null 2>/dev/null &
  hostpid=$!
  pids+=($hostpid)
  for _ in $(seq 200); do grep -q "Listening on port" "$work/host.log" 2>/dev/null && return 0; sleep 0.05; done
  fail "host did not listen"
}
stop_host() { kill -TERM "$hostpid"; wait "$hostpid" 2>/dev/null; }

case $scenario in
port_moves)
  helper "$work/hold.out" hold 17001
  serve --port 17001
  grep -q "\[9010\] 9010 127.0.0.1:17002$" "$work/host.log" || fail "9010 with 17002 not logged"
  grep -q "Listening on port 17002" "$work/host.log" || fail "not on 17002"
  ;;
server_file)
  helper "$work/echo.out" echo 17090 "<html><body>Current IP Address: 203.0.113.7</body></html>"
  serve --port 17001 --password Sesame-71 --serverpass Adm-93 --check-public-ip --ip-site http://127.0.0.1:17090/
  svi="$work/host/Server17001.svi"
  for _ in $(seq 100); do [ -f "$svi" ] && break; sleep 0.05; done
  [ -f "$svi" ] || fail "no .svi"
  grep -q "Public IP: 203.0.113.7" "$work/host.log" || fail "no Public IP line"
  printf '203.0.113.7\t17001\tSesame-71\tAdm-93\t1\t0\t1.3.533\t1152\t5\t15\r\n' >"$work/expected.svi"
  cmp "$svi" "$work/expected.svi" || fail "svi differs: $(od -c "$svi" | head)"
  [ "$(stat -c %a "$svi")" = 600 ] || fail "mode $(stat -c %a "$svi")"
  stop_host
  [ -f "$svi" ] && fail ".svi left after stopping"
  # Without the echo page the listening address stands first.
  kill "${pids[0]}"; wait "${pids[0]}" 2>/dev/null
  rm -f "$work/host.log"
  serve --port 17001 --check-public-ip --ip-site http://127.0.0.1:17090/
  for _ in $(seq 300); do [ -f "$svi" ] && break; sleep 0.05; done
  [ "$(cut -f1 "$svi")" = 127.0.0.1 ] || fail "first field $(cut -f1 "$svi")"
  ;;
auth_timeout)
  serve --port 17001
  took=$(python3 "$here/helpers.py" silent-peer 17001)
  awk -v t="$took" 'BEGIN { exit !(t >= 2.9 && t <= 4.5) }' || fail "dropped after $took s"
  grep -q "Authentication Timeout" "$work/host.log" || fail "no Authentication Timeout line"
  ;;
silent_host)
  helper "$work/hold.out" hold 17001
  start=$(date +%s)
  "$node" visit --name Ann --host 127.0.0.1 --port 17001 --data "$work/host" --log "$work/visit.log" 2>/dev/null
  rc=$?
  took=$(( $(date +%s) - start ))
  [ $rc = 1 ] || fail "visit ended with $rc"
  grep -q "\[9003\]" "$work/visit.log" || fail "9003 not logged"
  [ $took -ge 29 ] && [ $took -le 40 ] || fail "gave up after $took s"
  ;;
refresh_file)
  serve --port 17001 --make-rsi --rsi-interval 2 --tick-ms 1
  rsi="$work/host/Server17001.rsi"
  for _ in $(seq 1200); do [ -f "$rsi" ] && break; sleep 0.05; done
  [ -f "$rsi" ] || fail "no .rsi"
  stop_host
  [ -f "$rsi" ] || fail ".rsi gone after stopping"
  [ -f "$work/host/Server17001.svi" ] && fail ".svi left"
  ;;
*)
  fail "unknown scenario $scenario"
  ;;
esac
echo "PASS $scenario"
