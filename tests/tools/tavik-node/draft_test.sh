#!/bin/bash
# A headless draft at a table of three on loopback. Hal hosts (seat 0) a table whose seats run to 3
# (seat 3 stays empty), answers the draft set chooser with three boosters and loads the installed
# "Sample Draft"; Ann and Sam join and accept the draft through their prompts. Every machine picks
# the first card of its pack and waits until the packs are empty, three rounds long.
# Usage: draft_test.sh NODE CARDDB-GEN SOURCE-DIR GAMEFILE WORKDIR
set -u
NODE=$1; GEN=$2; SRC=$3; GAMEFILE=$4; WORK=$5
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../lib/scenario.sh"
rm -rf "$WORK"; mkdir -p "$WORK"; cd "$WORK"
fail() { echo "FAIL: $*"; for f in *.log; do echo "== $f"; tail -8 "$f"; done; exit 1; }
waitfor() { # file, pattern, tenths of a second
    for _ in $(seq "${3:-150}"); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
    fail "no '$2' in $1"
}

for d in H A S; do
    mkdir -p "$d/db" "$d/Games"
    "$GEN" db --out "$d/db/Cards.mdb" --password 'k5?z27wq_?' --schema "$SRC/data/db/schema.sql" \
        --seed "$SRC/tests/data/db/dealer.sql" > /dev/null || fail "carddb-gen for $d"
    cp "$GAMEFILE" "$d/Games/Sample Draft.Game"
done
printf 'Yes\nYes\n' > ann.prompts
printf 'Yes\nYes\n' > sam.prompts

mkfifo host.in
"$NODE" host --data H --name Hal --listen 127.0.0.1 --port 0 --max-player 3 \
    --draft-boosters "Sample Alpha,Sample Beta,Sample Alpha" --draft-auto \
    --wire-log host.wire --log host.log < host.in > host.out 2>&1 &
pids+=($!)
exec 7>host.in
waitfor host.log "Listening on port"
PORT=$(host_port host.log)

printf 'expect COMBAT I=0 5000\nwait-file done 150000\nidle 500\ndump %s.dump\n' ann > ann.script
printf 'expect COMBAT I=0 5000\nwait-file done 150000\nidle 500\ndump %s.dump\n' sam > sam.script
TAVIK_PROMPTS=ann.prompts timeout 180 "$NODE" join --host 127.0.0.1 --port "$PORT" --data A --name Ann \
    --draft-auto --script ann.script --wire-log ann.wire --log ann.log > ann.out 2>&1 &
ANN=$!; pids+=($ANN)
waitfor ann.wire "COMBAT"
TAVIK_PROMPTS=sam.prompts timeout 180 "$NODE" join --host 127.0.0.1 --port "$PORT" --data S --name Sam \
    --draft-auto --script sam.script --wire-log sam.wire --log sam.log > sam.out 2>&1 &
SAM=$!; pids+=($SAM)
waitfor sam.wire "COMBAT"
sleep 1

f="H/Games/Sample Draft.Game"
CHK=$(head -c $(( $(grep -boi messagesection "$f" | head -1 | cut -d: -f1) + 1 )) "$f" | md5sum | cut -c1-32)
echo "=DEALER;SP=0;DC=LOADGAME;GAMENAME=Sample Draft;FILESIZE=$(stat -c %s "$f");CHK=$CHK" >&7
# MESSAGE(DRAFTDONE) as the table log shows it on every machine.
DONE_TEXT="DRAFTDONE"
waitfor host.log "$DONE_TEXT" 1500
for w in ann.log sam.log; do waitfor "$w" "$DONE_TEXT" 100; done
sleep 1
echo "/dump hal.dump" >&7
for _ in $(seq 50); do [ -s hal.dump ] && break; sleep 0.1; done
touch done
wait "$ANN" || fail "Ann's script: $(tail -2 ann.log)"
wait "$SAM" || fail "Sam's script: $(tail -2 sam.log)"
exec 7>&-

for d in hal.dump ann.dump sam.dump; do
    [ -s "$d" ] || fail "no $d"
    all=""
    for s in 0 1 2; do
        cards=$(grep "^zone $s LIBRARY " "$d" | sed 's/.*cards=\[\(.*\)\]$/\1/')
        [ "$(echo "$cards" | tr ',' '\n' | grep -c .)" = 45 ] || fail "$d: seat $s's library holds not 45 cards"
        for n in $(echo "$cards" | tr ',' ' '); do
            grep -q "^card $n id=[0-9]* owner=$s " "$d" || fail "$d: card $n in seat $s's library is not its own"
        done
        all="$all,$cards"
        grep -q "^dealer deck $s .*cards=\[\]$" "$d" || fail "$d: dealer deck $s is not empty"
    done
    [ "$(echo "$all" | tr ',' '\n' | grep . | sort -u | wc -l)" = 135 ] || fail "$d: not 135 distinct picked cards"
    keys=$(grep '^dealer draftdeck ' "$d" | awk '{print $3}' | tr -d '"' | sort | tr '\n' ' ')
    want=$(for r in 0 1 2; do for s in 0 1 2 3; do echo "R${r}D$s"; done; done | sort | tr '\n' ' ')
    [ "$keys" = "$want" ] || fail "$d: draft decks $keys"
    for r in 0 1 2; do
        [ "$(grep "^dealer draftdeck \"R${r}D3\" " "$d" | sed 's/.*cards=\[\(.*\)\]$/\1/' | tr ',' '\n' | grep -c .)" = 15 ] \
            || fail "$d: seat 3's pack of round $r does not hold 15 cards"
    done
    grep -q '^dealer state=.* game=256 ' "$d" || fail "$d: the game is not Done"
done
for l in host.log ann.log sam.log; do
    [ "$(grep -c "$DONE_TEXT" "$l")" = 1 ] || fail "$l: the end text not once"
done
# Only the owner counts the last round: the others learn a round from the packs it deals.
grep -q '^dealer lock=.* round=3 ' hal.dump || fail "Hal's round is not 3"
sameish() { shared "$1" | sed 's/ round=[0-9]* / /'; }
diff <(sameish hal.dump) <(sameish ann.dump) > diff.out || fail "Hal and Ann differ: $(head -4 diff.out)"
diff <(sameish hal.dump) <(sameish sam.dump) > diff.out || fail "Hal and Sam differ: $(head -4 diff.out)"

count() { grep -c -- "$1" sam.wire; }
[ "$(count 'DC=ACCEPTDRAFT;')" = 2 ] || fail "Sam's wire: $(count 'DC=ACCEPTDRAFT;') ACCEPTDRAFT"
[ "$(count 'DC=STARTDRAFT;')" = 1 ] || fail "Sam's wire: $(count 'DC=STARTDRAFT;') STARTDRAFT"
[ "$(count 'DC=A;')" = 12 ] || fail "Sam's wire: $(count 'DC=A;') A"
[ "$(grep 'DC=DECKSHUFFLED;DR=' sam.wire | grep -c .)" = 9 ] || fail "Sam's wire: not 9 DECKSHUFFLED with DR"
grep 'DC=DECKSHUFFLED;DR=' sam.wire | grep -q ';I=3;' && fail "Sam's wire: a pack dealt to seat 3"
[ "$(grep 'DC=DECKSHUFFLED;' sam.wire | grep -vc 'DR=')" = 126 ] || fail "Sam's wire: not 126 DECKSHUFFLED without DR"
[ "$(count 'DC=M;')" = 135 ] || fail "Sam's wire: $(count 'DC=M;') DC=M"
echo "draft: ok"
