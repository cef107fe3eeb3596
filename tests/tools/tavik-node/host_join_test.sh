#!/bin/bash
# Two-process loopback run of tavik-node host and join: a player, a spectator and refusals.
# Usage: host_join_test.sh NODE WORKDIR (the hosts listen on ports the system picks)
set -u
NODE=$1; WORK=$2
# listened FILE: the port of a host's "Listening on port N" line.
listened() { sed -n 's/.*Listening on port \([0-9][0-9]*\).*/\1/p' "$1" | head -n 1; }
rm -rf "$WORK"; mkdir -p "$WORK/H" "$WORK/A" "$WORK/S" "$WORK/X"; cd "$WORK"
fail() { echo "FAIL: $*"; kill "$HOST" 2>/dev/null; exit 1; }

"$NODE" host --data H --name Hal --listen 127.0.0.1 --port 0 --password Sesame-71 \
    --max-player 5 --max-spectator 15 --res 1152 --wire-log host.wire --log host.log < /dev/null > host.out 2>&1 &
HOST=$!
for _ in $(seq 50); do grep -q "Listening on port" host.out 2>/dev/null && break; sleep 0.1; done
PORT=$(listened host.out)
[ -n "$PORT" ] || fail "host does not listen"

join() { timeout 20 "$NODE" join --host 127.0.0.1 --port "$PORT" "$@" > /dev/null 2>&1; }

printf 'expect COMBAT I=0 5000\nidle 3000\n' > ann.script
join --data A --name Ann --password Sesame-71 --script ann.script --wire-log ann.wire --log ann.log &
ANN=$!
sleep 1
printf 'expect COMBAT I=0 5000\n' > sam.script
join --data S --name Sam --password Sesame-71 --spectator --script sam.script --wire-log sam.wire --log sam.log \
    || fail "Sam was not seated"
wait $ANN || fail "Ann was not seated"

grep -qE '^< 0 =AUTHENTICATE;I=0;SR=[0-9a-f]{32}$' ann.wire || fail "no challenge"
grep -q '^< 0 =AUTHENTICATE;I=2;VER=.*;RESWIDTH=1152;MAXPLAYER=5;MAXSPECTATOR=15;SR=.*;CR=.*;SC=' ann.wire || fail "no I=2"
grep -q '^< 0 =GOTPLAYERINDEX;I=1;WIDTH=[0-9]*;HEIGHT=[0-9]*$' ann.wire || fail "no seat reply without VER"
for m in '=LOADPLAYER;I=0;' '=UNLOADPLAYER;I=5' '=SETLIFE;I=0;VALUE=20' '=SETACTIVEPLAYER;I=0' '=COMBAT;I=0' \
         '=LOADSPECTATOR;I=0;NAME=Sam;.*;MALE=1'; do
    grep -q "^< 0 $m" ann.wire || fail "Ann missed $m"
done
grep -q '^< 0 =GOTSPECTATORINDEX;I=0;.*;VER=' sam.wire || fail "no spectator reply"
grep -q '^< 0 =LOADPLAYER;I=1;' sam.wire || fail "Sam missed seat 1"
grep -q '^< 0 =LOADSPECTATOR' sam.wire && fail "Sam got a spectator seat"

refused() { # reason, then join arguments
    local reason=$1; shift
    join --data X "$@" --log x.log && fail "joined: $*"
    grep -qF "reason=$reason" host.log || fail "host did not log: $reason"
    grep -qF "$reason" x.log || fail "client did not log: $reason"
}
refused "Wrong password" --name Bob --password wrong
refused "Incompatible version 1.1.9 (server has 1.3.533), visit" --name Bob --password Sesame-71 --ver 1.1.9
refused "Must have resize resolution set to 1152" --name Bob --password Sesame-71 --res 1024
grep -qF "Reconnecting at Res: 1152" x.log || fail "no reconnection line"
printf 'send =T;I=5\nidle 300\n' > bot.script
join --data X --name Bot --raw --script bot.script --log x.log
grep -qF "reason=Invalid command: T" host.log || fail "raw bot was not dropped"

kill "$HOST"; wait "$HOST" 2>/dev/null

# Administration: "/" commands typed by a seated player and on the host's stdin; dumps at the end.
mkdir -p H2 B; mkfifo host2.in
"$NODE" host --data H2 --name Hal --listen 127.0.0.1 --port 0 --password Sesame-71 --serverpass Adm-93 \
    --allow-commands --wire-log host2.wire --log host2.log --dump host2.dump < host2.in > host2.out 2>&1 &
HOST=$!
exec 7>host2.in
for _ in $(seq 50); do grep -q "Listening on port" host2.out 2>/dev/null && break; sleep 0.1; done
PORT2=$(listened host2.out)
[ -n "$PORT2" ] || fail "second host does not listen"
printf 'expect COMBAT I=0 5000\ntype /admin:Adm-93\nexpect H 3000\ntype /banip:10.9.8.7\nexpect H 3000\nidle 300\n' > bob.script
timeout 20 "$NODE" join --host 127.0.0.1 --port "$PORT2" --data B --name Bob --password Sesame-71 --script bob.script \
    --wire-log bob.wire --log bob.log --dump bob.dump > /dev/null 2>&1 || fail "Bob's commands"
grep -q "^> 0 =SRVCOMMAND;VALUE=$(printf ADMIN | md5sum | cut -c1-32):\*\*\*$" bob.wire || fail "no masked ADMIN"
grep -q '^< 0 =H;T=Admin Password Accepted$' bob.wire || fail "ADMIN not accepted"
printf '10.9.8.7\r\n' | cmp -s - H2/db/BannedIps.txt || fail "ban file after BANIP"
echo "/unbanip:10.9.8.7" >&7
for _ in $(seq 50); do [ -f H2/db/BannedIps.txt ] || break; sleep 0.1; done
[ -f H2/db/BannedIps.txt ] && fail "ban file left after UNBANIP"
kill "$HOST"; wait "$HOST" 2>/dev/null
exec 7>&-
shared() { sed -n '/^\[shared\]/,/^\[local\]/p' "$1" | grep -v '^\[local\]'; }
[ -s host2.dump ] && [ -s bob.dump ] || fail "no dumps"
diff <(shared host2.dump) <(shared bob.dump) > dump.diff || fail "shared dumps differ: $(head dump.diff)"

if grep -lE "Sesame-71|Adm-93|$(printf Adm-93 | md5sum | cut -c1-32)" ./*.wire ./*.log; then fail "a password in a log"; fi
echo "host and join: ok"
