#!/bin/bash
# Saved games across processes: a remote save and load by an administrator seated at the table,
# a load by the host's own user after that player gave her seat up, a changed file, and remote
# names with folder parts. Hal hosts, Ann plays (visit), Sam watches (join --spectator); the
# shell drives the phases with flag files that the clients' scripts await.
# Usage: saved_test.sh NODE WORKDIR (the host listens on a port the system picks)
set -u
NODE=$1; WORK=$2
rm -rf "$WORK"; mkdir -p "$WORK/H" "$WORK/A" "$WORK/S"; cd "$WORK" || exit 1
WORK=$(pwd -P)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; }
fail() { echo "FAIL: $*"; cleanup; exit 1; }
# waitfor SECONDS COMMAND...: until the command succeeds.
waitfor() {
    local n=$(($1 * 10)); shift
    for _ in $(seq "$n"); do "$@" && return 0; sleep 0.1; done
    return 1
}
# count FILE TEXT: lines holding the text.
count() { grep -cF -- "$2" "$1" 2>/dev/null || true; }
atleast() { [ "$(count "$1" "$2")" -ge "$3" ]; }
shared() { sed -n '/^\[shared\]/,/^\[local\]/p' "$1" | grep -v '^\[local\]'; }
same() { diff <(shared "$1") <(shared "$2") > "$WORK/diff.out" || fail "$3: $(head -c 600 "$WORK/diff.out")"; }
hostdo() { echo "$1" >&7; }
hostdump() { rm -f "$1"; hostdo "/dump $1"; waitfor 5 test -s "$1" || fail "no host dump $1"; }
# phase NAME CLIENT...: the host dumps its table as NAME, then the clients' scripts go on to theirs.
phase() {
    local name=$1; shift
    sleep 0.5
    hostdump "host.$name.dump"
    touch "go.$name"
    for who in "$@"; do waitfor 10 test -s "$who.$name.dump" || fail "no dump of $who: $name"; done
}
# logged LINE...: the host's and Ann's table logs hold every line.
logged() {
    for l in "$@"; do
        grep -qF "$l" host.log || fail "host did not log: $l"
        waitfor 5 grep -qF "$l" ann.log || fail "Ann did not log: $l"
    done
}
md5() { md5sum | cut -c1-32; }
SAV="H/Saved Games/e2e.sav"
sav_text() { tail -c +3 "$SAV" | iconv -f UTF-16LE -t ISO-8859-1; }

mkfifo host.in
"$NODE" host --data H --name Hal --listen 127.0.0.1 --port 0 --password Sesame-71 --serverpass Adm-93 \
    --allow-commands --numbered-texts --wire-log host.wire --log host.log < host.in > host.out 2>&1 &
pids+=($!)
exec 7>host.in
waitfor 5 grep -q "Listening on port" host.out || fail "host does not listen"
PORT=$(sed -n 's/.*Listening on port \([0-9][0-9]*\).*/\1/p' host.out | head -n 1)
# The host knows the card records, so the file lists them.
for r in '1001;TITLE=Moss Warden;COLOR=G' '1002;TITLE=Ember Kite;COLOR=R' '1003;TITLE=Quiet Marsh;COLOR=L'; do
    hostdo "=D;ID=$r;SETNAME=Sample Set"
done

cat > ann.script <<'EOF'
expect COMBAT I=0 5000
wait-file go.start 20000
send =C;ID=1001;I=1;P=1
send =C;ID=1002;I=2;P=1
send =C;ID=1003;I=3;P=1
send =LIBRARY;P=1;CONTENTS=1,2,3
send =M;SP=1;F=LIBRARY;T=HAND;P=1;S=1;C=2
send =M;SP=1;F=HAND;T=PLAY;P=1;S=1;I=1;X=3000;Y=3000;B=1
send =T;I=2
send =SETCOUNTER;I=2;TEXT=a%0D%0Ab
send =SETLIFE;I=1;VALUE=17
idle 300
type /admin:Adm-93
await 5000 ·9084:
type /save:e2e
wait-file go.saved 30000
dump ann.saved.dump
wait-file go.change 30000
send =M;SP=1;F=PLAY;T=GRAVEYARD;P=1;S=2
send =SETLIFE;I=1;VALUE=5
send =SETACTIVEPLAYER;I=1
idle 500
dump ann.changed.dump
wait-file go.load 30000
type /load:e2e
wait-file go.loaded 30000
dump ann.loaded.dump
wait-file go.leave 30000
leave
idle 300
EOF
cat > sam.script <<'EOF'
expect COMBAT I=0 5000
wait-file go.saved 30000
dump sam.saved.dump
wait-file go.changed 30000
dump sam.changed.dump
wait-file go.loaded 30000
dump sam.loaded.dump
wait-file go.reloaded 60000
dump sam.reloaded.dump
wait-file go.failed 30000
dump sam.failed.dump
idle 200
EOF

timeout 150 "$NODE" visit --host 127.0.0.1 --port "$PORT" --data A --name Ann --password Sesame-71 \
    --disconnect-setting 3 --script ann.script --wire-log ann.wire --log ann.log > ann.out 2>&1 &
ANN=$!; pids+=($ANN)
waitfor 10 grep -qs '=COMBAT;I=0' ann.wire || fail "Ann was not seated"
timeout 150 "$NODE" join --host 127.0.0.1 --port "$PORT" --data S --name Sam --password Sesame-71 --spectator \
    --script sam.script --wire-log sam.wire --log sam.log > sam.out 2>&1 &
SAM=$!; pids+=($SAM)
waitfor 10 grep -qs '=COMBAT;I=0' sam.wire || fail "Sam was not seated"
touch go.start

# Ann is accepted as administrator and saves.
waitfor 10 grep -qF 'Saved e2e' host.log || fail "no save: $(tail -3 host.log)"
grep -q "^> 0 =SRVCOMMAND;VALUE=$(printf ADMIN | md5):\*\*\*$" ann.wire || fail "no masked ADMIN on Ann's wire"
grep -qE '^< 0 =H;T=·9084:[0-9]+$' ann.wire || fail "Ann was not answered with 9084"
[ "$(grep -c '=H;T=·9084:' host.wire)" = 1 ] || fail "the answer went to more than Ann"
grep -q '·9084' sam.wire && fail "Sam got Ann's answer"
logged 'Admin Saving e2e' 'Saving e2e' 'Saved e2e'
phase saved ann sam
# Ann changes the table only once everyone has dumped the saved one.
touch go.change
grep -qF 'counter="a\r\nb"' host.saved.dump || fail "no counter with a line break"

# The file: UTF-16LE with a BOM, the ownership digest, the comment, the content digest.
[ "$(head -c 2 "$SAV" | od -An -tx1)" = " ff fe" ] || fail "no byte-order mark"
[ "$(sav_text | head -n -1 | md5)" = "$(sav_text | tail -n 1 | tr -d '\r')" ] || fail "content digest"
[ "$(sav_text | head -n 1 | tr -d '\r')" = "$(printf '%s' "13533$WORK/HHal" | md5)" ] || fail "ownership digest"
sav_text | sed -n 2p | grep -q '^COMMENT=Remote Save Game - ' || fail "no comment line"
sav_text | grep -q '^=L;DATA=<A>CD=' || fail "no card record line"
sav_text | grep -q ';CNT=a%0D%0Ab' || fail "counter not kept on one line"
[ "$(sav_text | wc -l)" -gt 20 ] || fail "short file"

# Ann changes the table and takes the turn.
waitfor 10 test -s ann.changed.dump || fail "Ann did not change the table"
phase changed sam
diff -q <(shared host.saved.dump) <(shared host.changed.dump) > /dev/null && fail "the change did not reach the host"

# Ann loads: every table is the saved one again and nobody passes the turn.
marks=(); for w in host.wire ann.wire sam.wire; do marks+=("$(wc -l < $w)"); done
touch go.load
waitfor 10 grep -qF 'Loaded e2e' host.log || fail "no load: $(tail -3 host.log)"
logged 'Admin Loading e2e' 'Loading e2e' 'Loaded e2e'
phase loaded ann sam
for who in host ann sam; do same "$who.saved.dump" "$who.loaded.dump" "$who's table after the load"; done
same host.loaded.dump ann.loaded.dump "Ann's table differs from the host's"
same host.loaded.dump sam.loaded.dump "Sam's table differs from the host's"
tail -n +"$((marks[0] + 1))" host.wire | grep -E '^(< [0-9]+ =(UNSTATEALL|PHASE)|> [0-9]+ =UNSTATEALL)' \
    && fail "the load passed the turn on the host"
[ "$(tail -n +"$((marks[0] + 1))" host.wire | grep -c '^> 1 =PHASE')" = 1 ] || fail "more than the saved phase"
tail -n +"$((marks[1] + 1))" ann.wire | grep -E '^> 0 =(UNSTATEALL|PHASE)' && fail "Ann passed the turn"
tail -n +"$((marks[2] + 1))" sam.wire | grep -E '^> 0 =(UNSTATEALL|PHASE)' && fail "Sam passed the turn"
grep -q '^< 0 =SETACTIVEPLAYER;I=0;LOAD=1$' sam.wire || fail "no marked active seat"
touch go.leave

# Ann gives her seat up and goes; the host's own user loads again.
wait "$ANN" || fail "Ann's run failed: $(tail -3 ann.log)"
waitfor 10 grep -q '^> 0 =GETSPECTATORINDEXSWITCH;NAME=Ann;' ann.wire || fail "Ann did not give her seat up"
hostdump host.left.dump
grep -q '^player 1 ' host.left.dump && fail "seat 1 still loaded after Ann left"
hostdo "/load:e2e"
waitfor 10 atleast host.log 'Loaded e2e' 2 || fail "no second load"
phase reloaded sam
grep -q '^player 1 name="Ann"' sam.reloaded.dump || fail "Sam has no seat 1"
same host.reloaded.dump sam.reloaded.dump "Sam's table differs from the host's after the second load"

# One byte changed: refused, nothing changes.
python3 - "$SAV" <<'EOF' || fail "cannot change the file"
import sys
data = bytearray(open(sys.argv[1], 'rb').read())
at = data.find('VALUE=17'.encode('utf-16-le'))
assert at > 0
data[at + 14] = ord('8')
open(sys.argv[1], 'wb').write(data)
EOF
hostdo "/load:e2e"
waitfor 10 grep -qF 'Failed Loading e2e' host.log || fail "the changed file was not refused"
waitfor 5 grep -q '^< 0 =H;T=Failed Loading e2e$' sam.wire || fail "Sam was not told"
phase failed sam
same host.reloaded.dump host.failed.dump "the refused load changed the host"
same sam.reloaded.dump sam.failed.dump "the refused load changed Sam"

# Remote names keep to "Saved Games".
touch names.mark
# (one line at a time: the host reads a line each time its input wakes it)
for name in '../x' '/tmp/x' 'C:\x'; do
    hostdo "/save:$name"
    waitfor 10 grep -qxF "Table: Saved $name" host.log || fail "$name was not saved: $(tail -3 host.log)"
done
test -s "H/Saved Games/x.sav" || fail "no x.sav in Saved Games"
found=$({ find "$WORK" -name '*x.sav' -newer names.mark; find "$(dirname "$WORK")" -maxdepth 1 -name '*x.sav'; } | sort -u)
[ "$found" = "$WORK/H/Saved Games/x.sav" ] || fail "files outside Saved Games: $found"
[ -n "$(find /tmp -maxdepth 1 -name x.sav -newer names.mark)" ] && fail "/tmp/x.sav written"

wait "$SAM" || fail "Sam's run failed: $(tail -3 sam.log)"
for f in ./*.log; do
    grep -E '\[806[01]\]|Invalid command' "$f" && fail "unknown command in $f"
done
if grep -lE "Sesame-71|Adm-93|$(printf Adm-93 | md5)" ./*.wire ./*.log; then fail "a password in a log"; fi
cleanup
echo "saved games: ok"
