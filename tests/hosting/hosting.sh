#!/bin/bash
# Hosting scenarios with separate processes on loopback. Usage: hosting.sh SCENARIO NODE WORKDIR
set -u
scenario=$1
node=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../lib/scenario.sh"
rm -rf "$work" && mkdir -p "$work/host"
fail() { echo "FAIL: $*"; for f in "$work"/*.log; do [ -f "$f" ] && { echo "== $f"; tail -20 "$f"; }; done; exit 1; }

# Starts a helper and waits for its "ready PORT" line; the port it listens on is then in $helper_port.
helper() {
  local out=$1; shift
  python3 "$here/helpers.py" "$@" >"$out" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    helper_port=$(sed -n 's/^ready \([0-9]*\)$/\1/p' "$out" 2>/dev/null)
    [ -n "$helper_port" ] && return 0
    sleep 0.05
  done
  fail "helper $* did not start"
}
# Waits until the host listens; its port is then in $port.
listening() {
  for _ in $(seq 200); do
    port=$(host_port "$work/host.log" 2>/dev/null)
    [ -n "$port" ] && return 0
    sleep 0.05
  done
  fail "host did not listen"
}
# Starts a host (on the port its arguments name, 0 for one the system picks); waits until it listens.
serve() {
  "$node" serve --name Hal --data "$work/host" --log "$work/host.log" "$@" </dev/null 2>/dev/null &
  hostpid=$!
  pids+=($hostpid)
  listening
}
# Starts a host on a free port with stdin from host.in (fd 7 writes it) and a wire log; waits until it listens.
serve_fed() {
  mkfifo "$work/host.in"
  "$node" serve --name Hal --data "$work/host" --log "$work/host.log" --wire-log "$work/host.wire" --port 0 \
      <"$work/host.in" 2>/dev/null &
  hostpid=$!; pids+=($hostpid)
  exec 7>"$work/host.in"
  listening
}
stop_host() { kill -TERM "$hostpid"; wait "$hostpid" 2>/dev/null; }

case $scenario in
port_moves)
  # A held port whose next port is free: the host moves on to that one.
  helper "$work/hold.out" hold-pair
  held=$helper_port
  serve --port "$held"
  next=$((held + 1))
  grep -q "\[9010\] 9010 127.0.0.1:$next$" "$work/host.log" || fail "9010 with $next not logged"
  grep -q "Listening on port $next" "$work/host.log" || fail "not on $next"
  ;;
server_file)
  helper "$work/echo.out" echo 0 "<html><body>Current IP Address: 203.0.113.7</body></html>"
  site=http://127.0.0.1:$helper_port/
  # The host's first tick comes after Ann and Sam are seated.
  serve --port 0 --password Sesame-71 --serverpass Adm-93 --check-public-ip --ip-site "$site" \
      --tick-ms 4000
  printf 'expect COMBAT 5000\nidle 6000\n' >"$work/idle.script"
  "$node" visit --name Ann --host 127.0.0.1 --port "$port" --password Sesame-71 --data "$work/host" \
      --log "$work/ann.log" --script "$work/idle.script" 2>/dev/null &
  pids+=($!)
  "$node" visit --name Sam --spectator --host 127.0.0.1 --port "$port" --password Sesame-71 --data "$work/host" \
      --log "$work/sam.log" --script "$work/idle.script" 2>/dev/null &
  pids+=($!)
  svi="$work/host/Server$port.svi"
  for _ in $(seq 200); do [ -f "$svi" ] && break; sleep 0.05; done
  [ -f "$svi" ] || fail "no .svi"
  grep -q "Public IP: 203.0.113.7" "$work/host.log" || fail "no Public IP line"
  printf '203.0.113.7\t%s\tSesame-71\tAdm-93\t2\t1\t1.3.533\t1152\t5\t15\r\n' "$port" >"$work/expected.svi"
  cmp "$svi" "$work/expected.svi" || fail "svi differs: $(od -c "$svi" | head)"
  [ "$(stat -c %a "$svi")" = 600 ] || fail "mode $(stat -c %a "$svi")"
  stop_host
  [ -f "$svi" ] && fail ".svi left after stopping"
  # Without the echo page the listening address stands first.
  cleanup; pids=()
  rm -f "$work/host.log"
  serve --port 0 --check-public-ip --ip-site "$site"
  svi="$work/host/Server$port.svi"
  for _ in $(seq 300); do [ -f "$svi" ] && break; sleep 0.05; done
  [ "$(cut -f1 "$svi")" = 127.0.0.1 ] || fail "first field $(cut -f1 "$svi")"
  ;;
auth_timeout)
  serve --port 0
  took=$(python3 "$here/helpers.py" silent-peer "$port")
  awk -v t="$took" 'BEGIN { exit !(t >= 2.9 && t <= 4.5) }' || fail "dropped after $took s"
  grep -q "Authentication Timeout" "$work/host.log" || fail "no Authentication Timeout line"
  ;;
silent_host)
  helper "$work/hold.out" hold 0
  port=$helper_port
  start=$(date +%s)
  "$node" visit --name Ann --host 127.0.0.1 --port "$port" --data "$work/host" --log "$work/visit.log" 2>/dev/null
  rc=$?
  took=$(( $(date +%s) - start ))
  [ $rc = 1 ] || fail "visit ended with $rc"
  grep -q "\[9003\]" "$work/visit.log" || fail "9003 not logged"
  [ $took -ge 29 ] && [ $took -le 40 ] || fail "gave up after $took s"
  ;;
refresh_file)
  serve --port 0 --make-rsi --rsi-interval 2 --tick-ms 1
  rsi="$work/host/Server$port.rsi"
  for _ in $(seq 1200); do [ -f "$rsi" ] && break; sleep 0.05; done
  [ -f "$rsi" ] || fail "no .rsi"
  stop_host
  [ -f "$rsi" ] || fail ".rsi gone after stopping"
  [ -f "$work/host/Server$port.svi" ] && fail ".svi left"
  ;;
reconnect)
  # Hal hosts, Ann builds a small table in seat 1, Sam watches; Ann's process dies and a new
  # Ann with the same name and a new id takes seat 1 back.
  serve_fed
  cat >"$work/ann1.script" <<'S'
expect COMBAT 5000
send =C;ID=1001;I=101;P=1
send =C;ID=1002;I=102;P=1
send =C;ID=1003;I=103;P=1
send =LIBRARY;P=1;CONTENTS=101,102,103
send =M;SP=1;F=LIBRARY;T=HAND;P=1;S=1;C=1
send =M;SP=1;F=HAND;T=PLAY;P=1;S=1;I=1;X=3000;Y=3000;B=0
send =T;I=101
send =SETCOUNTER;I=102;TEXT=+1/+1
send =SETLIFE;I=1;VALUE=17
expect LOADSPECTATOR I=0 10000
idle 800
dump ANN1
idle 60000
S
  sed -i "s|ANN1|$work/ann1.dump|" "$work/ann1.script"
  "$node" visit --name Ann --host 127.0.0.1 --port "$port" --data "$work/host" --log "$work/ann1.log" \
      --wire-log "$work/ann1.wire" --script "$work/ann1.script" 2>/dev/null &
  ann=$!; pids+=($ann)
  sleep 1
  printf 'expect COMBAT 5000\nidle 300\ndump %s\nexpect DISCONNECTED I=1 20000\nidle 300\ndump %s\nexpect RECONNECTED I=1 20000\nidle 500\ndump %s\nidle 3000\n' \
      "$work/sam1.dump" "$work/sam2.dump" "$work/sam3.dump" >"$work/sam.script"
  "$node" visit --name Sam --spectator --host 127.0.0.1 --port "$port" --data "$work/host" --log "$work/sam.log" \
      --wire-log "$work/sam.wire" --script "$work/sam.script" 2>/dev/null &
  sam=$!; pids+=($sam)
  for _ in $(seq 200); do [ -f "$work/sam1.dump" ] && [ -f "$work/ann1.dump" ] && break; sleep 0.05; done
  [ -f "$work/ann1.dump" ] || fail "Ann did not build her table"
  echo "/dump $work/host1.dump" >&7
  sleep 0.5
  kill -9 "$ann"
  for _ in $(seq 100); do [ -f "$work/sam2.dump" ] && break; sleep 0.05; done
  echo "/dump $work/host2.dump" >&7
  sleep 0.5
  printf 'expect RECONNECTED I=1 10000\nidle 500\ndump %s\n' "$work/ann2.dump" >"$work/ann2.script"
  "$node" visit --name Ann --host 127.0.0.1 --port "$port" --data "$work/host" --log "$work/ann2.log" \
      --wire-log "$work/ann2.wire" --script "$work/ann2.script" 2>/dev/null || fail "Ann did not come back"
  echo "/dump $work/host3.dump" >&7
  sleep 0.5
  wait "$sam" || fail "Sam's script failed"
  # The shared section whole but for the seats' identity tokens: the returning Ann brings a new
  # one, which only the host learns.
  shared() { sed -n '/^\[shared\]/,/^\[local\]/p' "$1" | grep -v '^\[local\]' | sed 's/ id="[^"]*"//'; }
  for d in host2 sam2; do
    grep -q '^player 1 connection=-1 ' "$work/$d.dump" || fail "$d does not mark seat 1 disconnected"
  done
  grep -q '^< 0 =DISCONNECTED;I=1$' "$work/sam.wire" || fail "Sam got no DISCONNECTED"
  grep -q '^< 0 =GOTPLAYERINDEX;I=1;WIDTH=[0-9]*;HEIGHT=[0-9]*;VER=' "$work/ann2.wire" || fail "no reply with VER"
  grep -q '^< 0 =SETPLAYERNAME;I=1;TEXT=Ann$' "$work/ann2.wire" || fail "no SETPLAYERNAME"
  for m in '=LOADPLAYER;I=1;NAME=Ann;' '=LIBRARY;P=1;' '=C;ID=1001;I=101;P=1' '=PLAY;I=' '=RECONNECTED;I=1;WIDTH='; do
    grep -q "^< 0 $m" "$work/ann2.wire" || fail "Ann missed $m"
  done
  grep -q '^< 0 =RECONNECTED;I=1;WIDTH=' "$work/sam.wire" || fail "Sam got no RECONNECTED"
  for l in host sam ann2; do
    grep -q '\[9025\] 9025 Ann' "$work/$l.log" || fail "$l did not log 9025"
  done
  grep -q '^player 1 connection=0 ' "$work/sam3.dump" || fail "Sam did not bind seat 1 again"
  diff <(shared "$work/ann1.dump") <(shared "$work/ann2.dump") >"$work/ann2.diff" \
    || fail "ann2 differs: $(head -20 "$work/ann2.diff")"
  # Every machine holds the same table after the seat was taken back, and the same as before.
  for pair in host1:host3 sam1:sam3 host3:sam3 host3:ann2; do
    diff <(shared "$work/${pair%:*}.dump") <(shared "$work/${pair#*:}.dump") >"$work/${pair#*:}.diff" \
      || fail "${pair#*:} differs: $(head -20 "$work/${pair#*:}.diff")"
  done
  ;;
kick_inactive)
  # A killed Ann who stays away is unloaded after four units of ticks; clients send keep-alives.
  serve --port 0 --tick-ms 1 --kick 4 --wire-log "$work/host.wire"
  printf 'expect COMBAT 5000\nidle 60000\n' >"$work/ann.script"
  "$node" visit --name Ann --host 127.0.0.1 --port "$port" --tick-ms 1 --data "$work/host" --log "$work/ann.log" \
      --wire-log "$work/ann.wire" --script "$work/ann.script" 2>/dev/null &
  ann=$!; pids+=($ann)
  sleep 1
  printf 'expect COMBAT 5000\nexpect DISCONNECTED I=1 20000\nexpect UNLOADPLAYER I=1 100000\n' >"$work/sam.script"
  "$node" visit --name Sam --spectator --host 127.0.0.1 --port "$port" --data "$work/host" --log "$work/sam.log" \
      --wire-log "$work/sam.wire" --script "$work/sam.script" 2>/dev/null &
  sam=$!; pids+=($sam)
  for _ in $(seq 600); do [ "$(grep -c '^> 0 $' "$work/ann.wire" 2>/dev/null)" -ge 2 ] && break; sleep 0.05; done
  [ "$(grep -c '^> 0 $' "$work/ann.wire")" -ge 2 ] || fail "Ann sent no keep-alives"
  joins=$(grep -c '^< [0-9]* CMD=GET' "$work/host.wire")
  kill -9 "$ann"
  wait "$sam" || fail "Sam never saw seat 1 unloaded"
  grep -q '^< 0 =UNLOADPLAYER;I=1$' "$work/sam.wire" || fail "no UNLOADPLAYER in Sam's wire log"
  [ "$(grep -c '^> [0-9]* $' "$work/host.wire")" -le "$joins" ] || fail "the host sent keep-alives"
  ;;
res_refusal)
  # A join at another virtual width is refused once and comes back at the host's width.
  serve --port 0 --res 1152
  "$node" visit --name Ann --host 127.0.0.1 --port "$port" --res 1024 --tick-ms 20 --data "$work/host" \
      --log "$work/ann.log" --wire-log "$work/ann.wire" 2>/dev/null || fail "Ann ended without a seat"
  grep -q '^> 0 CMD=GETPLAYERINDEX;.*;RESWIDTH=1024' "$work/ann.wire" || fail "no first request"
  grep -q '^< 0 CMD=GOTPLAYERINDEX;I=-1;REASON=Must have resize resolution set to 1152' "$work/ann.wire" || fail "no refusal"
  grep -q '^> 0 CMD=GETPLAYERINDEX;.*;RESWIDTH=1152' "$work/ann.wire" || fail "no second request at 1152"
  grep -q '^< 0 =GOTPLAYERINDEX;I=1;' "$work/ann.wire" || fail "no granted seat"
  ;;
leave_keep|leave_give_up)
  serve_fed
  setting=5; [ "$scenario" = leave_give_up ] && setting=3
  printf 'expect COMBAT 5000\nleave\nidle 300\n' >"$work/ann.script"
  timeout 40 "$node" visit --name Ann --host 127.0.0.1 --port "$port" --disconnect-setting $setting --data "$work/host" \
      --log "$work/ann.log" --wire-log "$work/ann.wire" --script "$work/ann.script" 2>/dev/null || fail "Ann's run failed"
  sleep 0.5
  echo "/dump $work/host.dump" >&7
  sleep 0.5
  if [ $setting = 5 ]; then
    grep -q 'GETSPECTATORINDEXSWITCH' "$work/ann.wire" && fail "the seat was given up"
    grep -q '^player 1 name="Ann"' "$work/host.dump" || fail "seat 1 not kept"
    grep -q '\[9043\] 9043 Ann' "$work/host.log" || fail "seat 1 not marked disconnected"
  else
    grep -q '^> 0 =GETSPECTATORINDEXSWITCH;NAME=Ann;' "$work/ann.wire" || fail "no switch request"
    grep -q '^< 0 =GOTSPECTATORINDEXSWITCH;I=0;' "$work/ann.wire" || fail "no spectator seat granted"
    grep -q '\[9017\] 9017 Ann' "$work/host.log" || fail "host did not seat Ann as a spectator"
    grep -q '^> 0 =UNLOADPLAYER;I=1$' "$work/ann.wire" || fail "no unload of the old seat"
    grep -q '^player 1 ' "$work/host.dump" && fail "seat 1 still loaded"
    grep -q '\[9015\] 9015 Ann' "$work/host.log" || fail "host did not unload seat 1"
  fi
  ;;
*)
  fail "unknown scenario $scenario"
  ;;
esac
echo "PASS $scenario"
