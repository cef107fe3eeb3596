#!/bin/bash
# Loading "Sample Duel" at a table of three on loopback: Hal hosts (seat 0), Ann and Sam join.
# Sam's copy is missing or differs and his prompts answer Yes or No; the game is loaded by Ann or
# by Hal. Then probes: a game file Sam does not wait for, one named "../evil", and a LOADGAME of
# "../../etc/passwd".
# Usage: game_loading_test.sh NODE GAMEFILE WORKDIR
set -u
NODE=$1; GAMEFILE=$2; ROOT=$3
rm -rf "$ROOT"; mkdir -p "$ROOT"
# Loading is what is checked here: without its play logic and starting state the game does not
# start on the owner's tick, so the dumps hold the loaded game and nothing played since.
grep -v -E '^(DEALERPLAYLOGIC|GAMEEND|STARTINGSTATE):' "$GAMEFILE" > "$ROOT/game.txt"
GAMEFILE=$ROOT/game.txt
HOST=""
fail() { echo "FAIL: $SCENARIO: $*"; [ -n "$HOST" ] && kill "$HOST" 2>/dev/null; exit 1; }
waitfor() { for _ in $(seq 150); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done; fail "no '$2' in $1"; }
# The game state is the owner's alone (its tick sets it on that machine only).
dealer() { grep '^dealer ' "$1" | grep -v '^dealer timer\|^dealer panel left\|^dealer playervalues\|^dealer packs' \
    | sed 's/ game=[-0-9]* / /'; }
OLD=$'GAME: Old Duel\r\nmessagesection:\r\n'

# table SCENARIO LOADER(ann|hal) SAMCOPY(none|old) ANSWER(Yes|No) PROBES(0|1)
table() {
    SCENARIO=$1; local loader=$2 copy=$3 answer=$4 probes=$5
    WORK=$ROOT/$SCENARIO
    mkdir -p "$WORK/H/Games" "$WORK/A/Games" "$WORK/S/Games"; cd "$WORK"
    cp "$GAMEFILE" "H/Games/Sample Duel.Game"
    cp "$GAMEFILE" "A/Games/sample duel.game"
    [ "$copy" = old ] && printf '%s' "$OLD" > "S/Games/Sample Duel.Game"
    local f="A/Games/sample duel.game"
    CHK=$(head -c $(( $(grep -boi messagesection "$f" | head -1 | cut -d: -f1) + 1 )) "$f" | md5sum | cut -c1-32)
    local load="=DEALER;SP=1;DC=LOADGAME;GAMENAME=Sample Duel;FILESIZE=$(stat -c %s "$f");CHK=$CHK"
    printf '%s\n' "$answer" > sam.prompts

    mkfifo host.in
    "$NODE" host --data H --name Hal --listen 127.0.0.1 --port 0 --wire-log host.wire --log host.log \
        < host.in > host.out 2>&1 &
    HOST=$!
    exec 7>host.in
    waitfor host.out "Listening on port"
    local port; port=$(grep -o 'Listening on port [0-9]*' host.out | grep -o '[0-9]*$')

    { echo "expect COMBAT I=0 5000"; echo "idle 2500"
      [ "$loader" = ann ] && echo "local $load"
      echo "idle 4000"; echo "dump ann.dump"; echo "wait-file marker 15000"
      if [ "$probes" = 1 ]; then
          echo "send =DEALER;SP=1;DC=GAMEFILE;DI=2;NAME=Other;DATA=x"
          echo "send =DEALER;SP=1;DC=GAMEFILE;DI=2;NAME=../evil;DATA=x"
          echo "send =DEALER;SP=1;DC=LOADGAME;GAMENAME=../../etc/passwd;FILESIZE=1;CHK=x"
          echo "idle 2000"
      fi; } > ann.script
    printf 'expect COMBAT I=0 5000\nidle 5500\ndump sam.dump\nwait-file marker 15000\nidle 3000\n' > sam.script
    # Ann takes seat 1 before Sam comes for seat 2.
    timeout 40 "$NODE" join --host 127.0.0.1 --port "$port" --data A --name Ann --script ann.script \
        --wire-log ann.wire --log ann.log > ann.out 2>&1 &
    local ann=$!
    waitfor ann.wire "COMBAT"
    TAVIK_PROMPTS=sam.prompts timeout 50 "$NODE" join --host 127.0.0.1 --port "$port" --data S --name Sam \
        --script sam.script --wire-log sam.wire --log sam.log > sam.out 2>&1 &
    local sam=$!
    if [ "$loader" = hal ]; then
        waitfor sam.wire "COMBAT"; sleep 1
        echo "${load/SP=1/SP=0}" >&7
    fi
    for _ in $(seq 120); do [ -s ann.dump ] && [ -s sam.dump ] && break; sleep 0.1; done
    echo "/dump hal.dump" >&7
    for _ in $(seq 50); do [ -s hal.dump ] && break; sleep 0.1; done
    touch marker
    wait "$ann" || fail "Ann's script: $(tail -2 ann.log)"
    wait "$sam" || fail "Sam's script: $(tail -2 sam.log)"
    exec 7>&-
    kill "$HOST"; wait "$HOST" 2>/dev/null; HOST=""
}

loaded() { # owner seat
    cmp -s "S/Games/Sample Duel.Game" "A/Games/sample duel.game" || fail "Sam's copy differs from Ann's"
    for d in hal.dump ann.dump sam.dump; do
        grep -q "^dealer state=.* owner=$1 active=1 " "$d" || fail "$d: the dealer is not active with owner $1"
    done
    diff <(dealer hal.dump) <(dealer ann.dump) > diff.out || fail "Hal and Ann differ: $(head -3 diff.out)"
    diff <(dealer hal.dump) <(dealer sam.dump) > diff.out || fail "Hal and Sam differ: $(head -3 diff.out)"
    for w in host.wire ann.wire sam.wire; do
        first_load=$(grep -n 'DC=LOADGAME;GAMENAME=Sample Duel' "$w" | head -1 | cut -d: -f1)
        first_loaded=$(grep -n 'DC=DEALERLOADED' "$w" | head -1 | cut -d: -f1)
        [ -n "$first_load" ] && [ -n "$first_loaded" ] && [ "$first_load" -lt "$first_loaded" ] \
            || fail "$w: a DEALERLOADED before the LOADGAME"
    done
}

table ann-loads ann none Yes 1
loaded 1
grep -q 'You do not have the game: Sample Duel' sam.prompts.log || fail "Sam was not asked for the missing game"
# The probes: nothing written, nothing more asked, a LOADFAILED for the unplain name.
[ -z "$(find S H A -newer marker -type f -path '*Games*')" ] || fail "a probe wrote a file"
[ "$(grep -c . sam.prompts.log)" = 1 ] || fail "Sam was asked more than once: $(cat sam.prompts.log)"
grep -q 'DC=LOADFAILED;R=File Not Found;GAMENAME=../../etc/passwd' sam.wire || fail "no LOADFAILED for the probe"

table hal-loads hal none Yes 0
loaded 0

table sam-declines ann none No 0
grep -q 'DC=LOADFAILED;R=File Not Found;GAMENAME=Sample Duel' sam.wire || fail "Sam sent no LOADFAILED"
[ ! -e "S/Games/Sample Duel.Game" ] || fail "Sam got a file he declined"
for d in hal.dump ann.dump sam.dump; do
    grep -q '^dealer state=.* active=0 ' "$d" && grep -q '^dealer gameinfo \[\]' "$d" || fail "$d still holds a game"
done

table sam-differs ann old Yes 0
loaded 1
grep -q 'is different than your version' sam.prompts.log || fail "Sam was not asked about his different copy"
old=$(ls S/Games | grep '^Sample Duel_[0-9]*_old\.Game$')
printf '%s' "$OLD" > old.ref
[ -n "$old" ] && cmp -s "S/Games/$old" old.ref || fail "Sam's old copy was not kept: $(ls S/Games)"
echo "game loading: ok"
