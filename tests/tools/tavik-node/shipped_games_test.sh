#!/bin/bash
# The shipped games: three files, Windows-1252 text with CR LF lines, each loading at a lone host
# with the checksum md5sum gives over the text up to the word messagesection. The official ones
# pass the official test; Script Lab is unofficial and colours the panel 192.
# Sample Duel counts its card-set decks on the starter card database.
# Usage: shipped_games_test.sh NODE SHARE WORKDIR
set -u
NODE=$1; GAMES=$2/Games; WORK=$3
rm -rf "$WORK"; mkdir -p "$WORK/H/Games" "$WORK/H/db"; cp "$2/db/Cards.mdb" "$WORK/H/db/"; cd "$WORK"
HOST=""
fail() { echo "FAIL: $*"; [ -n "$HOST" ] && kill "$HOST" 2>/dev/null; exit 1; }
waitfor() { for _ in $(seq 150); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done; fail "no '$2' in $1"; }

[ "$(ls "$GAMES" | wc -l)" = 3 ] || fail "the games folder holds: $(ls "$GAMES")"
for f in "$GAMES"/*.Game; do
    [ "$(tail -c 2 "$f" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "$f does not end in CR LF"
    [ "$(grep -c $'\r$' "$f")" = "$(wc -l < "$f")" ] || fail "$f has a line without CR"
    cp "$f" H/Games/
done

mkfifo host.in
"$NODE" host --data H --name Hal --listen 127.0.0.1 --port 0 --log host.log < host.in > host.out 2>&1 &
HOST=$!
exec 7>host.in
waitfor host.out "Listening on port"

check() { # name official
    local f="H/Games/$1.Game" chk size
    chk=$(head -c $(( $(grep -boi messagesection "$f" | head -1 | cut -d: -f1) + 1 )) "$f" | md5sum | cut -c1-32)
    size=$(stat -c %s "$f")
    echo "=DEALER;SP=0;DC=LOADGAME;GAMENAME=$1;FILESIZE=$size;CHK=$chk" >&7
    echo "/dump $1.dump" >&7
    for _ in $(seq 100); do [ -s "$1.dump" ] && break; sleep 0.1; done
    grep -q "^dealer lock=.* checksum=\"$chk\" name=\"$1\"" "$1.dump" || fail "$1: checksum $chk not in the dump"
    grep -q "^dealer state=.* owner=0 active=1 .*unofficial=$(( 1 - $2 )) " "$1.dump" \
        || fail "$1: not active or official=$2: $(grep '^dealer state' "$1.dump")"
    [ "$2" = 1 ] || grep -q '^dealer panel .* color=192 ' "$1.dump" || fail "$1: panel colour is not 192"
}
check "Sample Duel" 1
check "Sample Draft" 1
check "Script Lab" 0
# Tavik Core without its dragon; Ember Reach and All-Basic-Land without the Ember titles.
grep -q '^dealer setcounts \[31,10[],]' "Sample Duel.dump" || fail "set counts: $(grep setcounts "Sample Duel.dump")"
exec 7>&-
kill "$HOST"; wait "$HOST" 2>/dev/null
echo "shipped games: ok"
