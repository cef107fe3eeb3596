#!/bin/bash
# A table with revealed and hidden zones, in separate processes on loopback: Alice hosts and shows
# her hand to Bob, hides her sideboard and plays a card face down; Bob leaves keeping his seat, Sam
# joins as a spectator and Bob comes back. Every machine's shared table is the host's, Bob sees
# Alice's hand again, and no newcomer logs a life change made before it came.
# Usage: join_shared_test.sh NODE WORKDIR (the host listens on a port the system picks)
set -u
NODE=$1; WORK=$2
rm -rf "$WORK"; mkdir -p "$WORK/H" "$WORK/B" "$WORK/S"; cd "$WORK"
HOST=""; PIDS=()
fail() {
    echo "FAIL: $*"
    [ -n "$HOST" ] && kill "$HOST" 2>/dev/null
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done
    exit 1
}
waitfor() { # file pattern [tenths]
    for _ in $(seq "${3:-150}"); do grep -q -- "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
    fail "no '$2' in $1"
}
# The shared section without the seats' identity tokens: Bob comes back with a new one, which only
# the host learns.
shared() { sed -n '/^\[shared\]/,/^\[local\]/p' "$1" | grep -v '^\[local\]' | sed 's/ id="[^"]*"//'; }
same() { diff <(shared "$1") <(shared "$2") > diff.out || fail "$1 and $2 differ: $(head -8 diff.out)"; }
lifelines() { grep -c '\[9022\]' "$1"; }

mkfifo host.in
"$NODE" host --data H --name Alice --listen 127.0.0.1 --port 0 --wire-log host.wire --log host.log \
    < host.in > host.out 2>&1 &
HOST=$!
exec 7>host.in
waitfor host.out "Listening on port"
PORT=$(grep -o 'Listening on port [0-9]*' host.out | grep -o '[0-9]*$')
alice() { echo "$1" >&7; }
# visit NAME SCRIPT [OPTION...]: a client in the background (files named by SCRIPT's base name).
visit() {
    local name=$1 f=$2; shift 2
    timeout 60 "$NODE" visit --host 127.0.0.1 --port "$PORT" --name "$name" --disconnect-setting 5 \
        --script "$f.script" --wire-log "$f.wire" --log "$f.log" "$@" > "$f.out" 2>&1 &
    PIDS+=($!)
}

printf '%s\n' "send =SETCONTROL;D=GRAVEYARD;I=1;C=-1" "wait-file go.leave 30000" "dump bob-before.dump" "leave" \
    > bob1.script
visit Bob bob1 --data B
waitfor bob1.wire "COMBAT"
for m in "=C;ID=1001;I=1;P=0" "=C;ID=1002;I=2;P=0" "=C;ID=1003;I=3;P=0" "=C;ID=1004;I=4;P=0" \
         "=HAND;P=0;CONTENTS=1,2" "=SIDEBOARD;P=0;CONTENTS=3" "=LIBRARY;P=0;CONTENTS=4" \
         "=M;SP=0;F=LIBRARY;T=PLAY;P=0;S=0;I=1;X=3000;Y=3000;B=1" \
         "=SETHANDVISIBLE;I=0;C=1" "=VISIBLE;T=SIDEBOARD;P=0;F=-2" "=SETLIFE;I=0;VALUE=15"; do
    alice "$m"
done
waitfor bob1.wire "SETLIFE;I=0;VALUE=15"
waitfor host.wire "SETCONTROL;D=GRAVEYARD;I=1;C=-1"
alice "/dump host-before.dump"
for _ in $(seq 100); do [ -s host-before.dump ] && break; sleep 0.1; done
touch go.leave
wait "${PIDS[0]}" || fail "Bob's first visit"
waitfor host.log "\[9043\]"

# Sam comes while Bob is away; Bob comes back; then every machine writes down its table.
printf '%s\n' "wait-file go.dump 30000" "dump sam.dump" "wait-file go.end 30000" > sam.script
visit Sam sam --data S --spectator
waitfor host.log "\[9017\] 9017 Sam"
printf '%s\n' "wait-file go.dump 30000" "dump bob.dump" "wait-file go.end 30000" > bob2.script
visit Bob bob2 --data B
waitfor host.log "\[9025\] 9025 Bob"
sleep 0.5
touch go.dump
alice "/dump host.dump"
for f in host.dump sam.dump bob.dump; do
    for _ in $(seq 100); do [ -s $f ] && break; sleep 0.1; done
done
touch go.end
wait "${PIDS[1]}" || fail "Sam's visit"
wait "${PIDS[2]}" || fail "Bob's second visit"
kill "$HOST"; wait "$HOST" 2>/dev/null
HOST=""

grep -q '^zone 0 HAND name="Hand" visible=0 reveal=1 ' host.dump || fail "Alice's hand: $(grep '^zone 0 HAND' host.dump)"
grep -q '^zone 0 SIDEBOARD .* visible=-2 ' host.dump || fail "Alice's sideboard: $(grep '^zone 0 SIDEBOARD' host.dump)"
grep -q '^card 4 .* state=16 .* inplay=1 ' host.dump || fail "the face-down card: $(grep '^card 4 ' host.dump)"
same host-before.dump bob-before.dump
same host.dump sam.dump
same host.dump bob.dump
grep -q '^handlist 0 \[1:face,2:face\]$' bob.dump || fail "Bob's view of Alice's hand: $(grep '^handlist 0' bob.dump)"
grep -q '^handlist 0 \[1:back,2:back\]$' sam.dump || fail "Sam's view of Alice's hand: $(grep '^handlist 0' sam.dump)"
[ "$(lifelines host.log)" = 1 ] || fail "Alice logged $(lifelines host.log) life changes"
[ "$(lifelines sam.log)" = 0 ] || fail "Sam replays a life change: $(grep '\[9022\]' sam.log)"
[ "$(lifelines bob2.log)" = 0 ] || fail "Bob replays a life change: $(grep '\[9022\]' bob2.log)"
echo "join shared: ok"
