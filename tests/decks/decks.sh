#!/bin/bash
# A deck of 60 + 15 cards loaded into Ann's seat: Ann's database holds the deck's cards, Hal's (the
# host) and Eve's do not. Hal asks Ann for the records before he creates the cards and passes the
# A on; Eve asks Hal. Every machine ends with the same cards under the same numbers, and each
# writes the legality report into its own log; nothing of the report goes over the wire.
# Usage: decks.sh NODE CARDDB-GEN DATA-DB-DIR WORKDIR (the host listens on a port the system picks)
set -u
node=$1
gen=$2
dbsrc=$3
work=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../lib/scenario.sh"
rm -rf "$work" && mkdir -p "$work/n"
fail() {
  echo "FAIL: $*"
  for f in "$work"/*.log "$work"/*.wire; do [ -f "$f" ] && { echo "== $f"; tail -25 "$f"; }; done
  exit 1
}

makedb() { # folder, seeds...
  local folder=$1; shift
  mkdir -p "$folder/db"
  local seeds=()
  for s in "$@"; do seeds+=(--seed "$s"); done
  "$gen" db --out "$folder/db/Cards.mdb" --password 'k5?z27wq_?' --schema "$dbsrc/schema.sql" \
      "${seeds[@]}" || fail "carddb-gen for $folder"
}
makedb "$work/n/ann" "$here/../data/db/decks.sql"
makedb "$work/n/hal"
makedb "$work/n/eve"

# The deck's rows as a load reads them: the main deck, then the sideboard, each by card id.
read -r lib side < <(python3 - "$work/n/ann/db/Cards.mdb" <<'PY'
import sqlite3, sys
rows = sqlite3.connect(sys.argv[1]).execute(
    "SELECT CardID, Sideboard FROM trelDecks_Cards WHERE DeckID = 1 ORDER BY Sideboard, CardID").fetchall()
print(",".join(str(c) for c, s in rows if s == 0), ",".join(str(c) for c, s in rows if s != 0))
PY
)
[ "$(tr ',' '\n' <<<"$lib" | wc -l)" = 60 ] || fail "the fixture deck's library"
[ "$(tr ',' '\n' <<<"$side" | wc -l)" = 15 ] || fail "the fixture deck's sideboard"
a="=A;P=1;I=1;L=$lib;S=$side"

mkfifo "$work/hal.in"
"$node" host --name Hal --data "$work/n/hal" --listen 127.0.0.1 --port 0 --exchange-wait-ms 5000 \
    --log "$work/hal.log" --wire-log "$work/hal.wire" <"$work/hal.in" 2>/dev/null &
pids+=($!)
exec 3>"$work/hal.in"
wait_line "$work/hal.log" "Listening on port"
port=$(host_port "$work/hal.log")
client() { # name, script
  "$node" join --name "${1^}" --host 127.0.0.1 --port "$port" --data "$work/n/$1" --exchange-wait-ms 5000 \
      --log "$work/$1.log" --wire-log "$work/$1.wire" --script "$2" 2>/dev/null &
  pids+=($!)
}

# Ann takes seat 1 and loads once Eve sits at the table too.
cat >"$work/ann.script" <<EOF
expect LOADPLAYER NAME=Eve 30000
idle 500
numbers 75
local $a
idle 2500
dump $work/ann.dump
idle 120000
EOF
client ann "$work/ann.script"
wait_line "$work/ann.wire" "=GOTPLAYERINDEX;I=1;"
cat >"$work/eve.script" <<EOF
expect A P=1 30000
idle 1500
dump $work/eve.dump
idle 120000
EOF
client eve "$work/eve.script"
wait_file "$work/ann.dump"
wait_file "$work/eve.dump"
echo "/dump $work/hal.dump" >&3
wait_file "$work/hal.dump"

grep -qxF "card numbers 75: 1" "$work/ann.log" || fail "Ann's block of 75 numbers"
grep -qE '^> 0 =GETCARDINFO' "$work/ann.wire" && fail "Ann asked for records her database holds"
grep -qE '^< 0 =GETCARDINFO;DATA=' "$work/ann.wire" || fail "Hal did not ask Ann for the records"
grep -qE '^> 0 =GETCARDINFO;DATA=' "$work/eve.wire" || fail "Eve did not ask Hal for the records"
[ "$(grep -cxF "< 0 $a" "$work/eve.wire")" = 1 ] || fail "Eve did not get the A once, as Ann sent it"
grep -q '^< 0 =L;' "$work/eve.wire" && fail "Eve got an L in place of the A"
for who in hal ann eve; do
  grep -qF "Table: Ann's Legality:" "$work/$who.log" || fail "no legality report in $who's log"
  [ "$(grep -cE 'Table: (5103|5100|5139|5101|5102): (True|False)$' "$work/$who.log")" = 5 ] \
      || fail "not five format lines in $who's log"
  grep -q "Legality" "$work/$who.wire" && fail "the report went over $who's wire"
done
# Ann's own database knows the sets: no title above four copies, a card banned in Legacy and
# Old Core cards outside the deck's block.
for line in "5103: True" "5100: True" "5139: False" "5101: True" "5102: False"; do
  grep -qxF "Table: $line" "$work/ann.log" || fail "Ann's line $line"
done
grep -qF "[9006]" "$work/ann.log" && fail "Ann's deck counted as breaking the four-copies rule"
shared "$work/hal.dump" >"$work/hal.shared"
shared "$work/ann.dump" >"$work/ann.shared"
shared "$work/eve.dump" >"$work/eve.shared"
cmp -s "$work/hal.shared" "$work/ann.shared" || fail "Ann's shared dump differs: $(diff "$work/hal.shared" "$work/ann.shared")"
cmp -s "$work/hal.shared" "$work/eve.shared" || fail "Eve's shared dump differs: $(diff "$work/hal.shared" "$work/eve.shared")"
# Seat 1: the library from number 60 (the last id) on top down to 1, the sideboard 61..75.
expected_lib=$(seq -s, 60 -1 1)
grep -qE "^zone 1 LIBRARY .* cards=\[$expected_lib\]$" "$work/hal.shared" || fail "seat 1's library order: $(grep 'zone 1 LIBRARY' "$work/hal.shared")"
[ "$(grep -E '^zone 1 SIDEBOARD ' "$work/hal.shared" | sed 's/.*cards=\[\(.*\)\]/\1/' | tr ',' '\n' | sort -n | tr '\n' ',')" = "$(seq -s, 61 75)," ] \
    || fail "seat 1's sideboard: $(grep 'zone 1 SIDEBOARD' "$work/hal.shared")"
echo "decks scenario passed"
