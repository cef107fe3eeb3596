#!/bin/bash
# A running game on three machines on loopback (tick every 99 ms): Hal hosts (seat 0, with remote
# commands allowed for his own typed ones), Ann (1) and Sam (2) join, each with the starter card
# database and the game files.
#   duel          Hal loads "Sample Duel": equal tables after the deal, the timer, every player passes.
#   handover      Ann loads "Sample Duel" and is killed: the dealer goes to Hal, the timer goes on.
#   handover-lab  the same with the unofficial "Script Lab": the dealer is unloaded instead.
#   gamestate     a game whose Pass script sets a game state: only the owner's Pass runs its script.
#   lab           Hal walks through the states of "Script Lab".
# The dealer state for machines that come later (Zed joins as a spectator):
#   join-running  Hal runs "Sample Duel" with Ann; Sam and Zed join and get the same dealer.
#   bad-version   Sam's version is below the game's MINVERSION: the owner unloads the game.
#   seatless-host Hal gives up his seat and lacks the game Ann loads: he asks Ann for her dealer.
#   late-draft    Hal loads "Sample Draft" with Ann and Sam; Zed takes seat 3 later: the four
#                 machines hold the same dealer state.
#   late-lab      the same with "Script Lab".
# A host that loads a game whose two states enter each other:
#   busy-host     it stays answering, and SIGTERM ends it with status 0.
# Usage: dealer_tick_test.sh SCENARIO NODE SHARE WORKDIR
set -u
SCENARIO=$1; NODE=$2; SHARE=$3; WORK=$4
rm -rf "$WORK"; mkdir -p "$WORK"; cd "$WORK"
HOST=""; PIDS=()
fail() {
    echo "FAIL: $SCENARIO: $*"
    [ -n "$HOST" ] && kill "$HOST" 2>/dev/null
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done
    exit 1
}
waitfor() { # file pattern [tenths]
    for _ in $(seq "${3:-150}"); do grep -q -- "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
    fail "no '$2' in $1"
}
count() { grep -c -- "$2" "$1"; }
once() { [ "$(count "$1" "$2")" = 1 ] || fail "$1: '$2' $(count "$1" "$2") times, not once"; }
# The shared part of a dump less what one machine's scripts set for itself alone (the game state of
# the owner's start step, the deck counts its card-set dealing evaluates) and the clock's caption,
# which the next TIMER message may change between two machines' dumps.
shared() {
    sed -n '/^\[shared\]/,/^\[local\]/p' "$1" | grep -v '^\[local\]' \
        | sed -e 's/ game=[-0-9]* / /' -e 's/^dealer deckcounts .*/dealer deckcounts/' -e 's/ time="[^"]*" / /'
}
same() { diff <(shared "$1") <(shared "$2") > diff.out || fail "$1 and $2 differ: $(head -6 diff.out)"; }
# The dealer section of a machine that received the dealer state, compared with the sender's: names
# without regard to case (the receiver upper-cases them), less the game name (GAMEDATA carries none)
# and the Draw item's tag (a receiver sets it from DRAW; a loaded file keeps DRAW as an entry only).
joined() {
    shared "$1" | grep '^dealer ' | sed -e 's/ name="[^"]*"$//' -e 's/ drawtag="[^"]*"//' | tr '[:lower:]' '[:upper:]'
}
gamemsg() { # game name, seat [folder]: the LOADGAME of a file in H/Games (or the folder's) as seat SP sends it
    local f="${3:-H}/Games/$1.Game" chk
    chk=$(head -c $(( $(grep -boi messagesection "$f" | head -1 | cut -d: -f1) + 1 )) "$f" | md5sum | cut -c1-32)
    echo "=DEALER;SP=$2;DC=LOADGAME;GAMENAME=$1;FILESIZE=$(stat -c %s "$f");CHK=$chk"
}

for d in H A S Z; do
    mkdir -p $d/Games $d/db
    cp "$SHARE/db/Cards.mdb" "$SHARE/db/Language.dat" $d/db/
    cp "$SHARE/Games/Sample Duel.Game" "$SHARE/Games/Script Lab.Game" "$SHARE/Games/Sample Draft.Game" $d/Games/
done

mkfifo host.in
"$NODE" host --data H --name Hal --listen 127.0.0.1 --port 0 --tick-ms 99 --allow-commands --wire-log host.wire --log host.log \
    < host.in > host.out 2>&1 &
HOST=$!
exec 7>host.in
waitfor host.out "Listening on port"
PORT=$(grep -o 'Listening on port [0-9]*' host.out | grep -o '[0-9]*$')
hal() { echo "$1" >&7; }

# join NAME DIR [OPTION...]: a player (files named by NAME in lower case) whose script, written by
# the scenario, runs in the background.
join() {
    local f=${1,,} name=$1 dir=$2; shift 2
    timeout 90 "$NODE" join --host 127.0.0.1 --port "$PORT" --data "$dir" --name "$name" --tick-ms 99 "$@" \
        --script "$f.script" --wire-log "$f.wire" --log "$f.log" > "$f.out" 2>&1 &
    PIDS+=($!)
}
# The two players: Ann takes seat 1 before Sam comes for seat 2.
players() {
    join Ann A; waitfor ann.wire "COMBAT"
    join Sam S; waitfor sam.wire "COMBAT"
}
# step NAME: touch the file the players wait for, let Hal dump too, and wait for Hal's dump and
# those the players' scripts write at NAME.
step() {
    touch "$1"; hal "/dump hal-$1.dump"
    for _ in $(seq 150); do
        local all=1
        [ -s "hal-$1.dump" ] || all=0
        for w in ann sam zed; do
            grep -q "dump $w-$1.dump" "$w.script" 2>/dev/null && { [ -s "$w-$1.dump" ] || all=0; }
        done
        [ $all = 1 ] && return 0; sleep 0.1
    done
    fail "no dumps for $1: $(ls)"
}
finish() {
    touch end
    for p in "${PIDS[@]}"; do wait "$p" || fail "a player's script failed: $(tail -q -n 2 ann.log sam.log)"; done
    PIDS=()
    exec 7>&-
    kill "$HOST"; wait "$HOST" 2>/dev/null; HOST=""
}
# client NAME STEPS...: the script of a player (after it has its seat); "dump TAG" waits for the
# file TAG and dumps to NAME-TAG.dump; other steps stand as they are ("local TEXT" applies a message
# of its own and sends it on). The script ends when the file "end" appears.
client() {
    local name=$1; shift
    { echo "expect COMBAT I=0 5000"
      for s in "$@"; do
          case "$s" in
              dump\ *) echo "wait-file ${s#dump } 40000"; echo "dump $name-${s#dump }.dump" ;;
              *) echo "$s" ;;
          esac
      done
      echo "wait-file end 60000"; } > "$name.script"
}
timers() { grep -o 'DC=TIMER;R=-\?[0-9]*' "$1" | grep -o -- '-\?[0-9]*$'; }
falling() { # numbers on stdin fall strictly
    awk 'NR > 1 && $1 >= last { bad = 1 } { last = $1 } END { exit bad }'
}

case "$SCENARIO" in
duel)
    client ann "dump loaded" "wait-file pass 40000" "local =DEALER;SP=1;DC=SETSTATE;STATE=PASS" "dump over"
    client sam "dump loaded" "wait-file pass 40000" "local =DEALER;SP=2;DC=SETSTATE;STATE=PASS" "dump over"
    players
    hal "$(gamemsg "Sample Duel" 0)"
    for w in host ann sam; do waitfor $w.wire "SP=2;DC=DEALERLOADED"; done
    # The deal is the owner's last step before the clock starts.
    waitfor sam.wire "DC=TIMER;R=119" 100
    sleep 0.5
    step loaded
    # Four seconds of Sam's wire log: three to five TIMER messages, R falling.
    n0=$(timers sam.wire | wc -l); sleep 4; timers sam.wire > timers.txt
    n=$(( $(wc -l < timers.txt) - n0 ))
    [ "$n" -ge 3 ] && [ "$n" -le 5 ] || fail "$n TIMER messages in 4 s: $(tr '\n' ' ' < timers.txt)"
    tail -n "$n" timers.txt | falling || fail "TIMER values do not fall: $(tr '\n' ' ' < timers.txt)"
    hal "=DEALER;SP=0;DC=SETSTATE;STATE=PASS"
    touch pass
    for w in host ann sam; do waitfor $w.log "LOSER" 100; done
    sleep 1
    step over
    finish
    # Seven cards from each player's pile for every seat, and one card face up and one face down
    # from the stock for every seat and the dealer (the game deals face down): 50 cards in play,
    # four of them face up. The piles keep their whole copies less the dealt cards: 62 - 21,
    # 30 - 21 and 10 - 8.
    f=hal-loaded.dump
    [ "$(grep -c '^card .* inplay=1 ' $f)" = 50 ] || fail "$f: $(grep -c '^card .* inplay=1 ' $f) cards in play"
    [ "$(grep -c '^card .* state=0 .* inplay=1 ' $f)" = 4 ] || fail "$f: face-up cards: $(grep -c '^card .* state=0 .* inplay=1 ' $f)"
    [ "$(grep -c '^card .* state=16 .* inplay=1 ' $f)" = 46 ] || fail "$f: face-down cards"
    [ "$(grep -c '^card ' $f)" = 102 ] || fail "$f: $(grep -c '^card ' $f) cards in all"
    for p in "0 41" "1 9" "2 2" "3 0"; do
        grep -q "^dealer pile ${p% *} .* count=${p#* } " $f || fail "$f: pile ${p% *}: $(grep "^dealer pile ${p% *} " $f)"
    done
    for d in hal ann sam; do
        f=$d-loaded.dump
        [ "$(grep -c '^player [0-2] .* life="20" ' "$f")" = 3 ] || fail "$f: not every life is 20"
        same hal-loaded.dump "$f"
        same hal-over.dump $d-over.dump
        grep -q '^dealer state=256 ' $d-over.dump || fail "$d-over.dump: $(grep '^dealer state' $d-over.dump)"
        once $([ $d = hal ] && echo host || echo $d).log "WINNER:"
        once $([ $d = hal ] && echo host || echo $d).log "LOSER:"
    done
    ;;
handover|handover-lab)
    game="Sample Duel"; [ "$SCENARIO" = handover-lab ] && game="Script Lab"
    client ann "wait-file load 40000" "local $(gamemsg "$game" 1)"
    client sam "dump loaded" "dump after"
    players
    touch load
    for w in host sam; do waitfor $w.wire "SP=2;DC=DEALERLOADED"; done
    [ "$game" = "Sample Duel" ] && { waitfor sam.wire "DC=TIMER;R=118" 100; sleep 1; }
    step loaded
    kill -9 "$(pgrep -P "${PIDS[0]}")"; wait "${PIDS[0]}" 2>/dev/null; PIDS=("${PIDS[1]}")
    if [ "$game" = "Sample Duel" ]; then
        waitfor sam.wire "DC=SETDEALEROWNER" 100
        # Two of Hal's TIMER messages after the hand-over.
        for _ in $(seq 50); do
            [ "$(sed -n '/DC=SETDEALEROWNER/,$p' sam.wire | grep -c 'DC=TIMER')" -ge 2 ] && break; sleep 0.1
        done
    else
        waitfor sam.wire "DC=UNLOADDEALER" 100
    fi
    sleep 0.5
    step after
    finish
    grep -q '^dealer state=.* owner=1 active=1 ' sam-loaded.dump || fail "Ann is not the owner: $(grep '^dealer state' sam-loaded.dump)"
    same hal-loaded.dump sam-loaded.dump
    same hal-after.dump sam-after.dump
    if [ "$game" = "Sample Duel" ]; then
        [ "$(grep -c -- '< 0 =DEALER;SP=-1;DC=SETDEALEROWNER;I=0$' sam.wire)" = 1 ] \
            || fail "SETDEALEROWNER in Sam's log: $(grep SETDEALEROWNER sam.wire)"
        grep -q '^dealer state=.* owner=0 active=1 ' hal-after.dump || fail "Hal is not the owner: $(grep '^dealer state' hal-after.dump)"
        grep -q '"GAMESTARTER"="PLAYER:Hal:0"' hal-after.dump || fail "GAMESTARTER: $(grep -o '"GAMESTARTER"="[^"]*"' hal-after.dump)"
        # Ann's last R before the hand-over, then Hal's: no higher, and falling.
        sed -n '1,/DC=SETDEALEROWNER/p' sam.wire > before.wire
        sed -n '/DC=SETDEALEROWNER/,$p' sam.wire > after.wire
        last=$(timers before.wire | tail -1); timers after.wire > hal-timers.txt
        [ -n "$last" ] && [ -s hal-timers.txt ] || fail "no TIMER before or after the hand-over"
        [ "$(head -1 hal-timers.txt)" -le "$last" ] || fail "Hal's first TIMER $(head -1 hal-timers.txt) > Ann's last $last"
        [ "$(head -1 hal-timers.txt)" -ge $(( last - 3 )) ] || fail "Hal's clock lost time: $last, then $(head -1 hal-timers.txt)"
        falling < hal-timers.txt || fail "Hal's TIMER values: $(tr '\n' ' ' < hal-timers.txt)"
        grep -q '^> [0-9]* =DEALER;SP=-1;DC=TIMER' host.wire || fail "Hal sent no TIMER"
    else
        grep -q -- '< 0 =DEALER;SP=0;DC=UNLOADDEALER$' sam.wire || fail "no UNLOADDEALER: $(grep -c DEALER sam.wire)"
        grep -q SETDEALEROWNER sam.wire && fail "the unofficial game was handed over"
        for d in hal-after.dump sam-after.dump; do
            grep -q '^dealer state=.* active=0 ' $d && grep -q '^dealer gameinfo \[\]' $d || fail "$d still holds a game"
        done
    fi
    ;;
gamestate)
    # Only the owner's SETGAMESTATE runs the state's script, on the owner's machine alone.
    for d in H A S Z; do
        printf 'GAME:\tState Fixture\r\nDEALER:\tTrue\r\nSTATE:\tPass,128,SETGAMESTATE(X)\r\n%s\r\n%s\r\n%s\r\n' \
            'STATE:	X,256,MESSAGE(XDONE)' 'messagesection:' 'XDONE:	X is done' > "$d/Games/State Fixture.Game"
    done
    client ann "wait-file ann-pass 40000" "local =DEALER;SP=1;DC=SETSTATE;STATE=PASS" "dump ann-passed"
    client sam "dump ann-passed" "dump hal-passed"
    players
    hal "$(gamemsg "State Fixture" 0)"
    for w in host ann sam; do waitfor $w.wire "SP=2;DC=DEALERLOADED"; done
    touch ann-pass
    waitfor host.wire "< 1 =DEALER;SP=1;DC=SETGAMESTATE;STATE=X"
    sleep 1
    step ann-passed
    for l in host ann sam; do grep -q XDONE $l.log && fail "$l.log: XDONE after Ann's Pass"; done
    hal "=DEALER;SP=0;DC=SETSTATE;STATE=PASS"
    for l in host ann sam; do waitfor $l.log XDONE; done
    sleep 1
    step hal-passed
    finish
    for l in host ann sam; do once $l.log "XDONE"; done
    grep -q '^dealer state=.* game=256 ' sam-hal-passed.dump || fail "Sam's game state: $(grep '^dealer state' sam-hal-passed.dump)"
    grep -q '^dealer playerstates \["128","128",' hal-hal-passed.dump || fail "player states: $(grep playerstates hal-hal-passed.dump)"
    same hal-hal-passed.dump sam-hal-passed.dump
    ;;
lab)
    client ann "dump done"
    client sam "dump done"
    players
    hal "$(gamemsg "Script Lab" 0)"
    for w in host ann sam; do waitfor $w.wire "SP=2;DC=DEALERLOADED"; done
    # Each state and the number of result lines every log holds after it: Lives sets the state
    # Counts, whose line comes first; Counts itself is then no change and shows nothing.
    for step in Lives:2 Counts:2 Decks:3 Moves:4 Clear:5; do
        hal "=DEALER;SP=0;DC=SETSTATE;STATE=${step%:*}"
        for l in host ann sam; do
            for _ in $(seq 100); do [ "$(count $l.log 'RESULT:')" -ge "${step#*:}" ] && break; sleep 0.1; done
        done
        sleep 0.5
        for l in host ann sam; do
            [ "$(count $l.log 'RESULT:')" = "${step#*:}" ] || fail "$l.log after ${step%:*}: $(grep RESULT: $l.log | tr '\n' ' ')"
        done
    done
    step done
    finish
    # Counts: no Bolt in play and Searing Bolt's value 3; Lives: Counts was set; Decks: dealer deck
    # 1 is empty; Moves: nothing to deal from it; Clear: nothing left in the dealer's play.
    for l in host ann sam; do
        [ "$(grep -o 'RESULT:<CLI>:.*' $l.log | tr '\n' ' ')" = "RESULT:<CLI>:3 RESULT:<CLI>:True RESULT:<CLI>:0 RESULT:<CLI>:0 RESULT:<CLI>:0 " ] \
            || fail "$l.log: $(grep RESULT: $l.log | tr '\n' ' ')"
    done
    grep -q '^dealer playerstates \["512",' hal-done.dump || fail "Hal's state: $(grep playerstates hal-done.dump)"
    same hal-done.dump ann-done.dump
    same hal-done.dump sam-done.dump
    ;;
join-running)
    # Hal runs Sample Duel with Ann; Sam joins as a player and Zed as a spectator later.
    rm -f "S/Games/Sample Duel.Game"
    client ann "wait-file end 60000"
    client sam "dump joined" "wait-file welcome 40000" "idle 1500"
    client zed "dump joined"
    join Ann A; waitfor ann.wire "COMBAT"
    hal "$(gamemsg "Sample Duel" 0)"
    waitfor host.wire "SP=1;DC=DEALERLOADED"
    waitfor ann.wire "DC=TIMER;R=119" 100
    join Sam S; waitfor host.wire "^< [0-9]* =DEALER;SP=2;DC=DEALERLOADED" 100
    # A spectator keeps its dealer words to itself: Zed's answer to the game's state stays with him.
    join Zed Z --spectator; waitfor zed.wire "DC=GAMEDATA" 100
    sleep 0.5
    step joined
    # The dealer passes and plays again: the game's welcome goes to every player.
    hal "=DEALER;SP=-1;DC=SETSTATE;STATE=PASS"
    hal "=DEALER;SP=-1;DC=SETSTATE;STATE=PLAYING"
    touch welcome
    waitfor sam.log "Welcome to the duel, Sam!" 100
    finish
    for d in sam zed; do
        grep -q '^dealer state=64 .* owner=0 active=1 ' $d-joined.dump || fail "$d: $(grep '^dealer state' $d-joined.dump)"
        # GAMEDATA carries no game name, and the joiner keeps DRAW as the Draw item's tag too.
        diff <(joined hal-joined.dump) <(joined $d-joined.dump) > diff.out || fail "Hal and $d differ: $(head -6 diff.out)"
    done
    grep -q '"START":"START:32"' sam-joined.dump || fail "Sam's state menu: $(grep statemenu sam-joined.dump)"
    grep -q 'Dealer draft editor' zed.log && fail "Zed opened a draft editor"
    [ "$(grep -c '^Table: ·WELCOME:<CLI>:Sam$' sam.log)" = 1 ] || fail "Sam's welcome: $(grep -c WELCOME sam.log)"
    grep -q '^Table: $' sam.log && fail "an empty line in Sam's log"
    ;;
late-draft|late-lab)
    # The game is loaded by Hal with Ann and Sam seated; Zed comes for seat 3 afterwards.
    game="Sample Draft"; [ "$SCENARIO" = late-lab ] && game="Script Lab"
    client ann "dump late"; client sam "dump late"; client zed "dump late"
    players
    hal "$(gamemsg "$game" 0)"
    waitfor host.wire "^< [0-9]* =DEALER;SP=2;DC=DEALERLOADED" 100
    join Zed Z; waitfor host.wire "^< [0-9]* =DEALER;SP=3;DC=DEALERLOADED" 100
    sleep 0.5
    step late
    finish
    # Names compared without regard to case: a joiner upper-cases the names GAMEDATA brings.
    for d in ann sam zed; do
        diff <(shared hal-late.dump | grep '^dealer ' | tr '[:lower:]' '[:upper:]') \
             <(shared $d-late.dump | grep '^dealer ' | tr '[:lower:]' '[:upper:]') > diff.out \
            || fail "Hal and $d differ: $(head -8 diff.out)"
    done
    grep -q '^dealer deck 3 name="Zed"' zed-late.dump || [ "$SCENARIO" = late-lab ] \
        || fail "Zed's deck: $(grep '^dealer deck 3' zed-late.dump)"
    ;;
busy-host)
    # A lone host loads a game whose two states enter each other twice over: the owner's first tick
    # is cut with one line, the host answers a dump within 2 s and ends on SIGTERM with status 0.
    printf 'GAME:\tPing Pong\r\nDEALER:\tTrue\r\nSTATE:\tA,32,%s\r\nSTATE:\tB,64,%s\r\nSTARTINGSTATE:\tA\r\n%s\r\n' \
        'SETPSTATE(B) AND SETPSTATE(B)' 'SETPSTATE(A) AND SETPSTATE(A)' 'messagesection:' > "H/Games/Ping Pong.Game"
    hal "$(gamemsg "Ping Pong" 0)"
    waitfor host.log "not evaluated: too much work" 50
    hal "/dump hal-busy.dump"
    for _ in $(seq 20); do [ -s hal-busy.dump ] && break; sleep 0.1; done
    [ -s hal-busy.dump ] || fail "no dump within 2 s"
    once host.log "not evaluated: too much work"
    exec 7>&-
    kill -TERM "$HOST"
    for _ in $(seq 20); do kill -0 "$HOST" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$HOST" 2>/dev/null && fail "the host runs on 2 s after SIGTERM"
    wait "$HOST"; status=$?; HOST=""
    [ "$status" = 0 ] || fail "the host ended with status $status"
    ;;
bad-version)
    # A game Sam's version (1.3.527) is too old for: his LOADFAILED reaches the owner, who unloads.
    for d in H A; do
        printf 'GAME:\tVersion Fixture\r\nDEALER:\tTrue\r\nMINVERSION:\t1.3.530\r\nmessagesection:\r\n' > "$d/Games/Version Fixture.Game"
    done
    client ann "dump over"
    client sam "dump over"
    join Ann A; waitfor ann.wire "COMBAT"
    hal "$(gamemsg "Version Fixture" 0)"
    waitfor host.wire "SP=1;DC=DEALERLOADED"
    join Sam S --ver 1.3.527
    waitfor host.wire "^< [0-9]* =DEALER;SP=2;DC=LOADFAILED;R=Bad Version" 100
    waitfor sam.wire "DC=UNLOADDEALER" 100
    sleep 0.5
    step over
    finish
    grep -q '^< 0 =DEALER;SP=0;DI=2;.*DC=GAMEDATA;.*;GAMEINFO MINVERSION=1.3.530;' sam.wire || fail "Sam got no GAMEDATA"
    for d in hal ann sam; do
        grep -q '^dealer state=.* active=0 ' $d-over.dump && grep -q '^dealer gameinfo \[\]' $d-over.dump \
            || fail "$d-over.dump still holds a game"
    done
    ;;
seatless-host)
    # Hal gives up his seat and has no copy of the game Ann loads: he asks Ann for her dealer.
    rm -f H/Games/*
    client ann "wait-file load 40000" "local $(gamemsg "Sample Duel" 1 A)" "dump loaded"
    client sam "dump loaded"
    players
    hal "/kick:Hal"
    waitfor host.wire "UNLOADPLAYER;I=0"
    touch load
    waitfor host.wire "^< [0-9]* =DEALER;SP=1;DI=-1;.*DC=GAMEDATA" 100
    waitfor host.wire "SP=-1;DC=DEALERLOADED"
    sleep 1
    step loaded
    finish
    grep -q '^> [0-9]* =DEALER;SP=-1;DC=SENDDEALER$' host.wire || fail "no SENDDEALER to Ann: $(grep SENDDEALER host.wire)"
    grep -q '^local seat=-1 ' hal-loaded.dump || fail "Hal still has a seat"
    grep -q '^dealer state=.* owner=1 active=1 ' hal-loaded.dump || fail "Hal: $(grep '^dealer state' hal-loaded.dump)"
    diff <(joined ann-loaded.dump) <(joined hal-loaded.dump) > diff.out || fail "Ann and Hal differ: $(head -6 diff.out)"
    ;;
*)
    fail "unknown scenario"
    ;;
esac
echo "dealer tick $SCENARIO: ok"
