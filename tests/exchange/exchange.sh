#!/bin/bash
# Card records, card numbers, pictures and avatars between separate tavik-node processes.
# Usage: exchange.sh NODE CARDDB-GEN DATA-DB-DIR WORKDIR (the host listens on a port the system picks)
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
count() { grep -cxF -- "$2" "$1"; }

# Fixture card databases: the lookup rows of the installed sample, and the cards 1001 to 1003
# (Bob's lacks 1003).
grep '^INSERT INTO tlkp' "$dbsrc/seed.sql" >"$work/lookups.sql"
makedb() { # folder, seeds...
  local folder=$1; shift
  mkdir -p "$folder/db" "$folder/Avatars"
  local seeds=()
  for s in "$@"; do seeds+=(--seed "$s"); done
  "$gen" db --out "$folder/db/Cards.mdb" --password 'k5?z27wq_?' --schema "$dbsrc/schema.sql" \
      --seed "$work/lookups.sql" "${seeds[@]}" || fail "carddb-gen for $folder"
}
for who in hal ann sam eve; do makedb "$work/n/$who" "$here/../data/db/cards.sql" "$here/../data/db/card1003.sql"; done
makedb "$work/n/bob" "$here/../data/db/cards.sql"

# Pictures on Hal: 1002 holds the bytes 0..255, 1001 is 60000 bytes, 1003 is 60001 bytes.
pics=$work/n/hal/db/largejpg/01XXX
mkdir -p "$pics"
python3 - "$pics" <<'PY'
import sys, os
d = sys.argv[1]
open(os.path.join(d, "01002.jpg"), "wb").write(bytes(range(256)))
open(os.path.join(d, "01001.jpg"), "wb").write(bytes((i * 7 + 3) % 256 for i in range(60000)))
open(os.path.join(d, "01003.jpg"), "wb").write(b"\x42" * 60001)
PY
# Avatars: Hal's and Ann's own; a canary that no answer may carry.
printf 'HAL-AVATAR\0\x01\x80\xff;=%%#' >"$work/n/hal/Avatars/Avatar.jpg"
printf 'ANN-AVATAR\0\x02\x81\xfe;=%%#' >"$work/n/ann/Avatars/Avatar.jpg"
echo "CANARY-CONTENT-7f3a" >"$work/canary.txt"
dbsum=$(sha256sum <"$work/n/hal/db/Cards.mdb")

# Hal hosts; his stdin takes "/dump FILE" lines.
mkfifo "$work/hal.in"
"$node" host --name Hal --data "$work/n/hal" --listen 127.0.0.1 --port 0 --exchange-wait-ms 1500 \
    --log "$work/hal.log" --wire-log "$work/hal.wire" <"$work/hal.in" 2>/dev/null &
pids+=($!)
exec 3>"$work/hal.in"
wait_line "$work/hal.log" "Listening on port"
port=$(host_port "$work/hal.log")

client() { # name, script, options...
  local name=$1 script=$2; shift 2
  "$node" join --name "${name^}" --host 127.0.0.1 --port "$port" --data "$work/n/$name" --exchange-wait-ms 1500 \
      --log "$work/$name.log" --wire-log "$work/$name.wire" --script "$script" "$@" 2>/dev/null &
  pids+=($!)
}

# Phase 3: Ann plays, Sam watches.
cat >"$work/sam.script" <<EOS
expect SETLIFE I=1 VALUE=17 30000
expect H 5000
idle 800
dump $work/sam.dump
idle 120000
EOS
client sam "$work/sam.script" --spectator
wait_line "$work/hal.wire" "GETSPECTATORINDEX"
cat >"$work/ann.script" <<EOS
numbers 3
local =C;ID=1001;I=1;P=1
local =C;ID=1002;I=2;P=1
local =C;ID=1003;I=3;P=1
local =LIBRARY;P=1;CONTENTS=1,2,3
local =M;SP=1;F=LIBRARY;T=HAND;P=1;S=1;C=2
local =M;SP=1;F=HAND;T=PLAY;P=1;S=1;I=1;X=3000;Y=3000
local =T;I=2
local =SETCOUNTER;I=2;TEXT=2
local =SETLIFE;I=1;VALUE=17
local =H;T=@Ann: hello
idle 1500
dump $work/ann.dump
expect LOADPLAYER NAME=Bob 60000
idle 1500
picture 1002 large 5000
picture 1001 large 5000
picture 1003 large 3000
cardinfo 987654
numbers 1
idle 120000
EOS
client ann "$work/ann.script" --download-missing
wait_file "$work/ann.dump"
wait_file "$work/sam.dump"
echo "/dump $work/hal.dump" >&3
wait_file "$work/hal.dump"

grep -qxF "card numbers 3: 1" "$work/ann.log" || fail "Ann's card numbers"
[ "$(count "$work/ann.wire" "> 0 =GETCARDNUMBERS;N=3")" = 1 ] || fail "Ann's GETCARDNUMBERS"
[ "$(count "$work/ann.wire" "< 0 =GOTCARDNUMBERS;TEXT=1")" = 1 ] || fail "Ann's GOTCARDNUMBERS"
grep -q "GOTCARDNUMBERS" "$work/sam.wire" && fail "Sam saw GOTCARDNUMBERS"
for m in "=C;ID=1001;I=1;P=1" "=C;ID=1002;I=2;P=1" "=C;ID=1003;I=3;P=1" "=LIBRARY;P=1;CONTENTS=1,2,3" \
         "=M;SP=1;F=LIBRARY;T=HAND;P=1;S=1;C=2" "=M;SP=1;F=HAND;T=PLAY;P=1;S=1;I=1;X=3000;Y=3000" "=T;I=2" \
         "=SETCOUNTER;I=2;TEXT=2" "=SETLIFE;I=1;VALUE=17" "=H;T=@Ann: hello"; do
  [ "$(count "$work/sam.wire" "< 0 $m")" = 1 ] || fail "Sam got \"$m\" $(count "$work/sam.wire" "< 0 $m") times"
  [ "$(count "$work/ann.wire" "< 0 $m")" = 0 ] || fail "\"$m\" came back to Ann"
done
shared "$work/hal.dump" >"$work/hal.shared"
shared "$work/ann.dump" >"$work/ann.shared"
shared "$work/sam.dump" >"$work/sam.shared"
cmp -s "$work/hal.shared" "$work/ann.shared" || fail "Ann's shared dump differs: $(diff "$work/hal.shared" "$work/ann.shared")"
cmp -s "$work/hal.shared" "$work/sam.shared" || fail "Sam's shared dump differs: $(diff "$work/hal.shared" "$work/sam.shared")"
python3 "$here/check_dump.py" phase3 "$work/hal.dump" || fail "the shared state of phase 3"

# Bob joins late; his database lacks 1003.
cat >"$work/bob.script" <<EOS
idle 2500
dump $work/bob.dump
cardinfo 1003
idle 120000
EOS
client bob "$work/bob.script"
wait_file "$work/bob.dump"
echo "/dump $work/hal2.dump" >&3
wait_file "$work/hal2.dump"
grep -qE "^< 0 =L;DATA=([0-9]+,)*1003(,[0-9]+)*$" "$work/bob.wire" || fail "Bob got no L with 1003"
[ "$(count "$work/bob.wire" "> 0 =GETCARDINFO;DATA=1003")" = 1 ] || fail "Bob's GETCARDINFO"
grep -q "^< 0 =D;ID=1003;TITLE=Tide Golem" "$work/bob.wire" || fail "the D of 1003 for Bob"
python3 "$here/check_dump.py" order "$work/bob.wire" || fail "Bob's L, GETCARDINFO and D out of order"
shared "$work/hal2.dump" >"$work/hal2.shared"
shared "$work/bob.dump" >"$work/bob.shared"
cmp -s "$work/hal2.shared" "$work/bob.shared" || fail "Bob's shared dump differs: $(diff "$work/hal2.shared" "$work/bob.shared")"
grep -qE "^cached \[(.*,)?1003(,.*)?\]$" "$work/bob.dump" || fail "Bob's cached ids lack 1003"
wait_line "$work/bob.log" 'cardinfo 1003: "Tide Golem; the =Deep="'
# Pictures, asked by Ann's script after Bob's join.
wait_line "$work/ann.log" "picture 1003 large:"
grep -qF "picture 1002 large: fetched db/largejpg/01XXX/01002.jpg" "$work/ann.log" || fail "1002 not fetched"
cmp "$pics/01002.jpg" "$work/n/ann/db/largejpg/01XXX/01002.jpg" || fail "1002 differs"
cmp "$pics/01001.jpg" "$work/n/ann/db/largejpg/01XXX/01001.jpg" || fail "the 60000-byte picture differs"
grep -qxF "< 0 =IMAGE;I=0;ID=1003;LARGE=-1;DATA=" "$work/ann.wire" || fail "no empty answer for 60001 bytes"
grep -qF "picture 1003 large goes to its next source" "$work/ann.log" || fail "1003 not handed on"
[ -e "$work/n/ann/db/largejpg/01XXX/01003.jpg" ] && fail "a 60001-byte picture was written"
# An id nobody knows: the wait ends at its limit and Ann goes on.
wait_line "$work/ann.log" "cardinfo 987654: none"
grep -qF "Card records not received in time: 987654" "$work/ann.log" || fail "no limit line"
wait_line "$work/ann.log" "card numbers 1: 4"

# A seated bot with hostile records and requests (the "=" inside DATA travels escaped, as every
# field value does, so the whole item reaches the host's applier).
cat >"$work/eve.script" <<EOS
send =D;ID=5555;TITLE=x;SMALLIMAGE=../../../canary.txt;LARGEIMAGE=$work/canary.txt
send =SENDIMAGE;I=3;ID=5555;LARGE=-1
send =SENDIMAGE;I=3;ID=5555;LARGE=0
idle 1500
send =GETCARDINFO;DATA=1001,1) OR (1%3D1,1002
expect D ID=1002 5000
idle 800
EOS
"$node" join --name Eve --host 127.0.0.1 --port "$port" --data "$work/n/eve" --log "$work/eve.log" \
    --wire-log "$work/eve.wire" --script "$work/eve.script" 2>/dev/null
rc=$?
[ $rc = 0 ] || fail "Eve's run ended with $rc"
grep -q "CANARY" "$work/eve.wire" && fail "canary content went out"
grep -q "CANARY" "$work"/*.wire && fail "canary content on a wire"
[ "$(grep -c "^< 0 =IMAGE;I=[0-9]*;ID=5555;" "$work/eve.wire")" -ge 2 ] || fail "Eve got no picture answers"
grep "^< 0 =IMAGE;I=[0-9]*;ID=5555;" "$work/eve.wire" | grep -qv ";DATA=$" && fail "an answer with data"
python3 "$here/check_dump.py" getcardinfo "$work/eve.wire" || fail "the GETCARDINFO answer"
grep -qF "Card ids skipped, not numbers: 1, first: 1) OR (1=1" "$work/hal.log" || fail "the skipped item is not logged"
[ "$(sha256sum <"$work/n/hal/db/Cards.mdb")" = "$dbsum" ] || fail "Hal's card database changed"
# Avatars: Ann's went to Hal when she was seated; Bob got both after his batch.
wait_file "$work/n/bob/Avatars/AV_Ann.jpg"
wait_file "$work/n/bob/Avatars/AV_Hal.jpg"
cmp "$work/n/ann/Avatars/Avatar.jpg" "$work/n/bob/Avatars/AV_Ann.jpg" || fail "Ann's avatar at Bob"
cmp "$work/n/hal/Avatars/Avatar.jpg" "$work/n/bob/Avatars/AV_Hal.jpg" || fail "Hal's avatar at Bob"
cmp "$work/n/ann/Avatars/Avatar.jpg" "$work/n/hal/Avatars/AV_Ann.jpg" || fail "Ann's avatar at Hal"

echo "exchange scenario passed"
