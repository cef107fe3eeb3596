#!/bin/bash
# Dealer cards between a host and a player on loopback: the host creates three cards on a dealer
# deck and deals two into the player's hand; the player's own dealer message for another seat is
# refused without closing its connection; unloading the dealer takes only the dealer's card.
# Usage: dealer_moves_test.sh NODE WORKDIR
set -u
NODE=$1; WORK=$2
rm -rf "$WORK"; mkdir -p "$WORK/H" "$WORK/A"; cd "$WORK"
HOST=""
fail() { echo "FAIL: $*"; [ -n "$HOST" ] && kill "$HOST" 2>/dev/null; exit 1; }
waitfor() { # file, pattern
    for _ in $(seq 100); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
    fail "no '$2' in $1"
}
shared() { sed -n '/^\[shared\]/,/^\[local\]/p' "$1" | grep -v '^\[local\]'; }
same() { diff <(shared "$1") <(shared "$2") > diff.out || fail "shared dumps $1 and $2 differ: $(head -5 diff.out)"; }

mkfifo host.in
"$NODE" host --data H --name Hal --listen 127.0.0.1 --port 0 --wire-log host.wire --log host.log \
    < host.in > host.out 2>&1 &
HOST=$!
exec 7>host.in
waitfor host.out "Listening on port"
PORT=$(grep -o 'Listening on port [0-9]*' host.out | grep -o '[0-9]*$')

cat > ann.script <<'SCRIPT'
expect COMBAT I=0 5000
expect DEALER DC=M 8000
idle 300
dump ann1.dump
send =DEALER;SP=0;DC=CLEARDEALER
idle 800
dump ann2.dump
expect DEALER DC=UNLOADDEALER 8000
idle 300
dump ann3.dump
SCRIPT
timeout 30 "$NODE" join --host 127.0.0.1 --port "$PORT" --data A --name Ann --script ann.script \
    --wire-log ann.wire --log ann.log > ann.out 2>&1 &
ANN=$!
waitfor host.wire "GOTPLAYERINDEX;I=1"
sleep 0.5

echo "=DEALER;SP=0;DC=A;D=1;P=-1;I=500;L=50615001,50615002,50615003" >&7
echo "=DEALER;SP=0;DC=M;F=1;T=HAND;P=1;S=1;C=2" >&7
for _ in $(seq 100); do [ -s ann1.dump ] && break; sleep 0.1; done
echo "/dump hal1.dump" >&7
waitfor host.log "Refused DEALER from connection"
echo "/dump hal2.dump" >&7
for _ in $(seq 100); do [ -s ann2.dump ] && [ -s hal2.dump ] && break; sleep 0.1; done
echo "=DEALER;SP=0;DC=UNLOADDEALER" >&7
wait "$ANN" || fail "Ann's script failed: $(tail -3 ann.log)"
echo "/dump hal3.dump" >&7
for _ in $(seq 100); do [ -s hal3.dump ] && break; sleep 0.1; done
exec 7>&-
kill "$HOST"; wait "$HOST" 2>/dev/null; HOST=""

for d in hal1.dump ann1.dump; do
    grep -q '^dealer deck 1 .*cards=\[500\]$' "$d" || fail "$d: dealer deck 1 does not hold 500"
    grep -q '^zone 1 HAND .*cards=\[501,502\]$' "$d" || fail "$d: seat 1's hand"
    grep -q '^card 501 id=50615002 owner=1 ' "$d" || fail "$d: card 501's owner"
    grep -q '^card 502 id=50615003 owner=1 ' "$d" || fail "$d: card 502's owner"
done
same hal1.dump ann1.dump
[ "$(grep -c '\[9035\]' host.log)" = 1 ] || fail "host log: not one 9035 line"
[ "$(grep -c '\[9035\]' ann.log)" = 1 ] || fail "Ann's log: not one 9035 line"

# The refused CLEARDEALER changed nothing anywhere; Ann stayed connected for the unload.
grep -q "Connect failed" host.log && fail "Ann's connection was closed"
same hal1.dump hal2.dump
same ann1.dump ann2.dump
grep -q '=DEALER;SP=0;DC=CLEARDEALER' ann.wire || fail "Ann did not send CLEARDEALER"
grep -q '^> [0-9]* =DEALER;SP=0;DC=CLEARDEALER' host.wire && fail "the refused message was forwarded"

for d in hal3.dump ann3.dump; do
    grep -q '^card 500 ' "$d" && fail "$d: card 500 is left"
    grep -q '^zone 1 HAND .*cards=\[501,502\]$' "$d" || fail "$d: seat 1's hand after the unload"
done
same hal3.dump ann3.dump
echo "dealer moves: ok"
