#!/bin/bash
# Administration of a host and refused joins, with separate tavik-node processes on loopback.
# Usage: admin.sh SCENARIO NODE WORKDIR
set -u
scenario=$1
node=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../lib/scenario.sh"
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
fail() { echo "FAIL: $*"; for f in ./*.log; do [ -f "$f" ] && { echo "== $f"; tail -15 "$f"; }; done; exit 1; }
md5() { printf '%s' "$1" | md5sum | cut -c1-32; }
tab=$'\t'

# Starts a host on a port the system picks, with stdin from host.in (fd 7 writes it); waits until
# it listens and sets $port.
serve() {
  mkdir -p H
  mkfifo host.in
  "$node" host --data H --name Hal --port 0 --wire-log host.wire --log host.log "$@" \
      <host.in 2>/dev/null &
  hostpid=$!; pids+=($hostpid)
  exec 7>host.in
  for _ in $(seq 200); do grep -q "Listening on port" host.log 2>/dev/null && break; sleep 0.05; done
  port=$(host_port host.log)
  [ -n "$port" ] || fail "host does not listen"
}
stop_host() { kill -TERM "$hostpid"; wait "$hostpid" 2>/dev/null; exec 7>&-; }
# A client in its own data folder: join NAME ARGS...; its log and wire log are NAME.log and NAME.wire.
join() {
  local name=$1; shift
  mkdir -p "d-$name"
  timeout 60 "$node" join --host 127.0.0.1 --data "d-$name" --name "$name" --log "$name.log" --wire-log "$name.wire" \
      "$@" 2>/dev/null
}
# Waits until FILE holds TEXT (fixed string).
wait_for() {
  for _ in $(seq 400); do grep -qF -- "$2" "$1" 2>/dev/null && return 0; sleep 0.05; done
  return 1
}
# The host's line for a refused connection and the client's own log both carry the reason.
refused_line() { # client-log reason
  grep -F -- "reason=$2" host.log | grep -qE 'Connect failed: ip=127\.0\.0\.1 port=[0-9]+ reason=' \
    || fail "host did not log: $2"
  [ -z "$1" ] || grep -qF -- "$2" "$1" || fail "$1 does not hold: $2"
}
no_secrets() {
  local found
  found=$(grep -lE "Sesame-71|Adm-93|Nu-Pass-4|$(md5 Adm-93)" ./*.log ./*.wire)
  [ -z "$found" ] || fail "a secret in: $found"
}

case $scenario in
link)
  # The host listens on every IPv4 address: a seat keeps no address when its peer comes from the
  # host's own listening address, and these lines show the addresses. Clients use loopback.
  serve --password Sesame-71 --serverpass Adm-93 --allow-commands --max-player 5 --max-spectator 15
  printf 'expect COMBAT I=0 5000\nawait 40000 Kicked\nidle 300\n' >ann.script
  join Ann --port $port --password Sesame-71 --script ann.script &
  ann=$!; pids+=($ann)
  wait_for Ann.wire '=COMBAT;I=0' || fail "Ann was not seated"
  printf 'expect COMBAT I=0 5000\nexpect-close 40000\nidle 200\n' >sam.script
  join Sam --port $port --password Sesame-71 --spectator --script sam.script &
  sam=$!; pids+=($sam)
  wait_for Sam.wire '=COMBAT;I=0' || fail "Sam was not seated"

  cat >bob.script <<S
await 5000 Please send Admin password
type /admin:Adm-93
await 5000 Admin Password Accepted
type /listusers+showbanlist
await 5000 Banned IPs:
type /banip:10.9.8.7
await 5000 Saved 1 banned IP
wait-file $work/go1 20000
type /unbanip:10.9.8.7
await 5000 Saved 0 banned IPs
type /kick:Sam
await 5000 Kicked
wait-file $work/go2 30000
type /setpassword:Nu-Pass-4
await 5000 Password Set:Nu-Pass-4
type /disconnect
await 5000 Goodbye!
expect-close 5000
S
  join Bob --port $port --admin-only --script bob.script &
  bob=$!; pids+=($bob)
  for _ in $(seq 400); do [ -f H/db/BannedIps.txt ] && break; sleep 0.05; done
  printf '10.9.8.7\r\n' | cmp -s - H/db/BannedIps.txt || fail "ban file after BANIP: $(od -c H/db/BannedIps.txt | head -3)"
  touch go1
  wait "$sam" || fail "Sam's run failed"
  grep -q '\[9011\]' Sam.log || fail "Sam did not log 9011"
  wait "$ann" || fail "Ann's run failed"
  [ -f H/db/BannedIps.txt ] && fail "ban file left after UNBANIP"

  # A second command-only administrator is refused while Bob is connected.
  printf 'await 5000 Admin already Connected!\nexpect-close 5000\n' >eve.script
  join Eve --port $port --admin-only --script eve.script || fail "Eve's run failed"
  refused_line "" "Admin already Connected!"
  touch go2
  wait "$bob" || fail "Bob's run failed"

  # Bob's side of the wire, in order.
  grep -q '^> 0 =AUTHENTICATE;I=1;' Bob.wire || fail "Bob did not answer the challenge"
  grep -q 'INDEX' Bob.wire && fail "Bob asked for a seat"
  grep -q '^> 0 =SRVCOMMAND;VER=1\.3\.533$' Bob.wire || fail "no SRVCOMMAND;VER"
  grep -q '^< 0 =H;T=Server Ready to receive commands;VER=1\.3\.533$' Bob.wire || fail "no greeting"
  grep -q '^< 0 =H;T=Please send Admin password$' Bob.wire || fail "no password request"
  grep -q "^> 0 =SRVCOMMAND;VALUE=$(md5 ADMIN):" Bob.wire || fail "no ADMIN"
  grep -q '^< 0 =H;T=Admin Password Accepted$' Bob.wire || fail "ADMIN not accepted"
  for line in "Players:" "Hal ${tab}#" "Ann ${tab}#127.0.0.1" "Spectators:" "Sam${tab}# 127.0.0.1" "Banned IPs:" \
              "Saved 1 banned IP" "Saved 0 banned IPs" "Kicked ${tab}#Sam" "Goodbye!"; do
    grep -qF -- "$line" Bob.wire || fail "Bob missed: $line"
  done
  grep -q '^< 0 =SRVCOMMAND;VALUE=DISCONNECTED;T=Goodbye!$' Bob.wire || fail "no Goodbye"
  grep -q '^< 0 =H;T=Password Set:' Bob.wire || fail "no Password Set"
  # The kick as Ann saw it.
  grep -q '^< 0 =UNLOADSPECTATOR;I=0$' Ann.wire || fail "Ann got no UNLOADSPECTATOR"
  grep -qF "< 0 =H;T=Kicked ${tab}#Sam" Ann.wire || fail "Ann got no kick line"
  grep -qF "reason=Kicked" host.log || fail "host did not close Sam's connection"
  grep -q '\[9012\]' host.log || fail "host did not log the administrator's close"

  # The game password is now Nu-Pass-4.
  join Old --port $port --password Sesame-71 && fail "the old password still joins"
  refused_line Old.log "Wrong password"
  printf 'expect COMBAT I=0 5000\n' >pat.script
  join Pat --port $port --password Nu-Pass-4 --script pat.script || fail "the new password does not join"

  # A banned address is closed before anything is sent.
  echo "/banip:127.0.0.1" >&7
  for _ in $(seq 200); do grep -q 127.0.0.1 H/db/BannedIps.txt 2>/dev/null && break; sleep 0.05; done
  [ "$(python3 "$here/bot.py" silent $port)" = 0 ] || fail "the banned address received bytes"
  stop_host
  no_secrets
  ;;
numbered)
  # Feature 4: the greeting and the replies to the administrator are numbered texts.
  serve --listen 127.0.0.1 --password Sesame-71 --serverpass Adm-93 --allow-commands --numbered-texts
  cat >bob.script <<'S'
await 5000 ·9122:
type /admin:Adm-93
await 5000 ·9084:
type /disconnect
await 5000 Goodbye!
expect-close 5000
S
  join Bob --port $port --admin-only --script bob.script || fail "Bob's run failed"
  grep -qE '^< 0 =H;T=·9121:[0-9]+:1\.3\.533$' Bob.wire || fail "no numbered greeting 9121"
  grep -qE '^< 0 =H;T=·9122:[0-9]+$' Bob.wire || fail "no numbered 9122"
  grep -qE '^< 0 =H;T=·9084:[0-9]+$' Bob.wire || fail "no numbered 9084"
  grep -q 'Server Ready' Bob.wire && fail "a literal greeting with feature 4"
  grep -q '^< 0 =SRVCOMMAND;VALUE=DISCONNECTED;T=Goodbye!$' Bob.wire || fail "no Goodbye"
  stop_host
  no_secrets
  ;;
refusals)
  # Full seat tables, a banned client version, a forbidden word before authentication, a wrong CC.
  mkdir -p H/db
  printf '1 3 533 7FFFC|Tavik 1.3.533\r\n1 2 0 70000|Tavik 1.2.0\r\n1 1 0 80000|Tavik 1.1.0 (banned)\r\n' >H/db/Version.dat
  printf '0 True|Banned Client\r\n1 True|Giving up and switching seats\r\n2 True|Seat replies\r\n' >H/db/Feature.dat
  serve --listen 127.0.0.1 --password Sesame-71 --max-player 1 --max-spectator 0 --version-list
  printf 'expect COMBAT I=0 5000\nwait-file %s 60000\n' "$work/done" >stay.script
  join Ann --port $port --password Sesame-71 --script stay.script &
  ann=$!; pids+=($ann)
  wait_for Ann.wire '=COMBAT;I=0' || fail "Ann was not seated"
  join Sam --port $port --password Sesame-71 --spectator --script stay.script &
  sam=$!; pids+=($sam)
  wait_for Sam.wire '=COMBAT;I=0' || fail "Sam was not seated"

  join Bob --port $port --password Sesame-71 && fail "a second player joined"
  refused_line Bob.log "Too many players"
  join Tom --port $port --password Sesame-71 --spectator && fail "a second spectator joined"
  refused_line Tom.log "Too many spectators"
  join Vic --port $port --password Sesame-71 --ver 1.1.0 && fail "a banned version joined"
  refused_line Vic.log "1.1.0 is a Banned Client, Check https://tavik.example.org/download for the most recient Version"

  printf 'send =authenticate;I=1\nexpect-close 5000\n' >bot.script
  join Bot --port $port --raw --script bot.script || fail "the raw bot was not closed"
  refused_line "" "Invalid command: authenticate"
  [ "$(grep -c '^< ' Bot.wire)" = 1 ] || fail "the raw bot got more than the challenge"
  [ "$(python3 "$here/bot.py" badcc $port)" = 0 ] || fail "the wrong CC was answered"
  refused_line "" "Authentication failed"

  touch done
  wait "$ann" || fail "Ann's run failed"
  wait "$sam" || fail "Sam's run failed"
  stop_host
  no_secrets
  ;;
*)
  fail "unknown scenario $scenario"
  ;;
esac
echo "PASS $scenario"
